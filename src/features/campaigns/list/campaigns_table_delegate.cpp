#include "features/campaigns/list/campaigns_table_delegate.h"

#include "theme/theme_controller.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rurevuru {

namespace {

using W = AdminColumnWidth;
using Cells = TableColumn::Cells;

QList<ItemTableDelegate<CampaignTableRow>::ItemColumn> campaignColumns()
{
    using Row = CampaignTableRow;
    return {
        {{QStringLiteral("#"), W::fixed(48), false, 40, Cells::position}},
        // The name is what a row is found by.
        {{QStringLiteral("Name"), W::flex(2).keeping(120), false, 0, Cells::emphasized}, &Row::name},
        // The type is a badge painted over its cell: the cell itself reads nothing.
        {{QStringLiteral("Type"), W::intrinsic()}},
        // Too narrow for every column, the row leaves out first the role (always "Owner"),
        // then the owner (the same on every row), the date of the last change, the
        // characters and the members.
        {{QStringLiteral("Owner"), W::flex(1.2).droppedAt(2)}, &Row::owner},
        {{QStringLiteral("Role"), W::fixed(88).droppedAt(1), false, 56}, &Row::role},
        {{QStringLiteral("Members"), W::fixed(88).droppedAt(5), false, 72}, &Row::members},
        {{QStringLiteral("Characters"), W::fixed(104).droppedAt(4), false, 88}, &Row::characters},
        // As wide as its dates: a date cut short reads wrong.
        {{QStringLiteral("Updated"), W::intrinsic().droppedAt(3), false, 0, Cells::date}, &Row::updated},
        {{QStringLiteral("Actions"), W::intrinsic()}},
    };
}

} // namespace

CampaignsTableDelegate::CampaignsTableDelegate(const LiveListModel<CampaignTableRow>& model, QObject* parent)
    : ItemTableDelegate(model, campaignColumns(), parent)
{
    const int widest =
        std::max(AppBadge::sizeFor(typeText(true)).width(), AppBadge::sizeFor(typeText(false)).width());
    setContentWidth(type, widest + 2 * kCellPadding);
}

QString CampaignsTableDelegate::typeText(bool oneShot)
{
    return oneShot ? QStringLiteral("One shot") : QStringLiteral("Full campaign");
}

AppBadgeVariant CampaignsTableDelegate::typeVariant(bool oneShot)
{
    return oneShot ? AppBadgeVariant::primary : AppBadgeVariant::secondary;
}

QList<TableButton> CampaignsTableDelegate::buttons(const QModelIndex& index) const
{
    const CampaignTableRow* row = rowAt(index);
    // A campaign's row has no star: Space pins it.
    return {TableButton::pinToggle(pin, row != nullptr && row->pinned, RowAction::toggle),
            TableButton::outlined(open, QStringLiteral("Open"), RowAction::open)};
}

const QPixmap& CampaignsTableDelegate::badge(bool oneShot, const AppTokens& tokens, qreal ratio) const
{
    const QColor colors[4] = {tokens.primary, tokens.primaryForeground, tokens.secondary,
                              tokens.secondaryForeground};
    if (m_badgeRatio != ratio ||
        !std::equal(std::begin(colors), std::end(colors), std::begin(m_badgeColors))) {
        m_badges[0] = m_badges[1] = QPixmap();
        std::copy(std::begin(colors), std::end(colors), std::begin(m_badgeColors));
        m_badgeRatio = ratio;
    }
    QPixmap& drawn = m_badges[oneShot ? 1 : 0];
    QSize& drawnSize = m_badgeSizes[oneShot ? 1 : 0];
    const QString text = typeText(oneShot);
    const QSize size = AppBadge::sizeFor(text);
    // A badge of another size was drawn in another font.
    if (drawn.isNull() || drawnSize != size) {
        drawnSize = size;
        drawn = QPixmap(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onBadge(&drawn);
        onBadge.setRenderHint(QPainter::Antialiasing);
        AppBadge::paintBadge(onBadge, QRectF(QPointF(0, 0), QSizeF(size)), text, typeVariant(oneShot),
                             tokens);
    }
    return drawn;
}

void CampaignsTableDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                          const RowColors& colors) const
{
    ItemTableDelegate::paintContent(painter, rect, index, colors);
    const CampaignTableRow* row = rowAt(index);
    const TableGeometry g = geometry(rect.width());
    if (row == nullptr || g.widths.size() <= type || g.widths[type] <= 2 * kCellPadding)
        return;
    const QWidget* widget = qobject_cast<const QWidget*>(parent());
    const AppTokens& tokens = tokensFor(widget);
    const QString text = typeText(row->oneShot);
    const QSize size = AppBadge::sizeFor(text);
    const int room = g.widths[type] - 2 * kCellPadding;
    const QPoint at(rect.left() + g.starts[type] + kCellPadding,
                    rect.top() + (rect.height() - size.height()) / 2);
    // A column narrower than the badge shows it cut as the widget badge cuts its text.
    if (size.width() > room) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        AppBadge::paintBadge(painter, QRectF(at, QSizeF(room, size.height())), text,
                             typeVariant(row->oneShot), tokens);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(at, badge(row->oneShot, tokens, ratio));
}

} // namespace rurevuru

#include "moc_campaigns_table_delegate.cpp"
