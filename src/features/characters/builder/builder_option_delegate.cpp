#include "features/characters/builder/builder_option_delegate.h"

#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "ui/list_row_roles.h"

#include <QPainter>
#include <QPainterPath>

namespace rurevuru::builder {

void BuilderOptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    const bool picked = m_pick && index.data(Qt::DisplayRole).toString() == *m_pick;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box =
        QRectF(option.rect).adjusted(kInsetX + 0.5, kInsetY + 0.5, -kInsetX - 0.5, -kInsetY - 0.5);
    QPainterPath surface;
    surface.addRoundedRect(box, kRadius, kRadius);
    QColor fill = picked ? withOpacity(tokens.primary, kPickedOpacity) : tokens.background;
    if (hovered && !picked)
        fill = tokens.accent;
    painter->fillPath(surface, fill);
    painter->setPen(QPen(picked ? tokens.primary : tokens.border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(surface);
    const QRect content = option.rect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY,
                                               -(kInsetX + kPaddingX), -(kInsetY + kPaddingY));
    paintContent(
        *painter, content, index,
        RowColors{hovered && !picked ? tokens.accentForeground : tokens.foreground, tokens.mutedForeground});
    painter->restore();
}

void BuilderOptionDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                         const RowColors& colors) const
{
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    QFont title = AppTheme::textFont(TextRole::BodyMedium);
    title.setWeight(QFont::Bold);
    painter.setFont(title);
    painter.setPen(colors.text);
    QRect used;
    painter.drawText(rect, flags, index.data(Qt::DisplayRole).toString(), &used);
    const QString detail = index.data(ListRowDetailRole).toString();
    if (detail.isEmpty())
        return;
    const int top = used.bottom() + 1 + kDetailGap;
    painter.setFont(AppTheme::textFont(TextRole::BodySmall));
    painter.setPen(colors.muted);
    painter.drawText(QRect(rect.left(), top, rect.width(), std::max(0, rect.bottom() - top + 1)), flags,
                     detail);
}

} // namespace rurevuru::builder

#include "moc_builder_option_delegate.cpp"
