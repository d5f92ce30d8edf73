/*
 * Paints a party row as a hand-drawn check box followed by a single line of label. The row height
 * comes from a line measured once at construction, and painting reads the tick and the label from
 * the model's roles, so the delegate holds no state of any row.
 */
#include "features/one_shot/party_row_delegate.h"

#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace rurevuru {
namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

} // namespace

// The font is declared before the line height in the class, so it is ready when the sample text is
// measured; the huge rectangle keeps the bounds from limiting the result.
PartyRowDelegate::PartyRowDelegate(QObject* parent)
    : ListRowDelegate(parent), m_font(AppTheme::textFont(TextRole::BodyMedium)),
      m_lineHeight(QFontMetrics(m_font)
                       .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), kTextFlags, QStringLiteral("Xg"))
                       .height())
{}

int PartyRowDelegate::contentHeight(const QModelIndex&, int) const
{
    return std::max(kBox, m_lineHeight);
}

void PartyRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                    const RowColors& colors) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    // Colours come from the view that owns the delegate; with any other parent, or none, the light
    // tokens are used.
    const AppTokens& t = view ? tokensFor(view) : AppTokens::light();
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1.5 wide pen straddles the outline, so insetting by 0.75 keeps the stroke within the 18
    // pixels of kBox. In taller rows the box is centred in the top 22 pixels at most, 2 pixels
    // down, which keeps it beside the top-aligned label.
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
    // Only the rows in view are shaped, to be cut where the row ends; the whole label is the
    // row's tool tip and what assistive technology reads.
    const QRect text = rect.adjusted(kBox + kGap, 0, 0, 0);
    painter.setFont(m_font);
    painter.setPen(colors.text);
    painter.drawText(text, kTextFlags,
                     QFontMetrics(m_font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                     text.width()));
}

} // namespace rurevuru

#include "moc_party_row_delegate.cpp"
