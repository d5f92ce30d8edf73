#include "features/one_shot/party_row_delegate.h"

#include "theme/theme_controller.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace rurevuru {

int PartyRowDelegate::contentHeight(const QModelIndex& index, int width) const
{
    return std::max(kBox, titleHeight(index.data(Qt::DisplayRole).toString(), width - kBox - kGap));
}

void PartyRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                    const RowColors& colors) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    const AppTokens& t = view ? tokensFor(view) : AppTokens::light();
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect.left() + 0.75, rect.top() + (std::min(rect.height(), 22) - kBox) / 2.0 + 0.75,
                     kBox - 1.5, kBox - 1.5);
    painter.setPen(QPen(ticked ? t.primary : t.input, 1.5));
    painter.setBrush(ticked ? t.primary : Qt::transparent);
    painter.drawRoundedRect(box, 4, 4);
    if (ticked) {
        painter.setPen(QPen(t.primaryForeground, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = box.center();
        const QPointF tick[3] = {c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4.5, -3.5)};
        painter.drawPolyline(tick, 3);
    }
    painter.restore();
    ListRowDelegate::paintContent(painter, rect.adjusted(kBox + kGap, 0, 0, 0), index, colors);
}

} // namespace rurevuru

#include "moc_party_row_delegate.cpp"
