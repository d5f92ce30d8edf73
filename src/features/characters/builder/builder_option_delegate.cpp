/*
 * Paints one option row in two steps: paint draws the rounded surface, outline and focus ring, and
 * calls paintContent for the two text lines inside the padding. The pick is held by the delegate
 * and compared with the row's display text, so changing it alters no model data and the view has
 * to be repainted by the caller. Row height comes from contentHeight and uses the same title and
 * detail measures as paintContent, so the two must change together.
 */
#include "features/characters/builder/builder_option_delegate.h"

#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "ui/list_row_roles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace rurevuru::builder {

void BuilderOptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    const bool isPicked = picked(index);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The extra half pixel centres the 1-wide outline on whole pixels, which keeps its straight
    // sides sharp under antialiasing.
    const QRectF box =
        QRectF(option.rect).adjusted(kInsetX + 0.5, kInsetY + 0.5, -kInsetX - 0.5, -kInsetY - 0.5);
    QPainterPath surface;
    surface.addRoundedRect(box, kRadius, kRadius);
    QColor fill = isPicked ? withOpacity(tokens.primary, kPickedOpacity) : tokens.background;
    // The pick wins over hover: a picked row keeps its tint and its normal text colour under the
    // mouse.
    if (hovered && !isPicked)
        fill = tokens.accent;
    painter->fillPath(surface, fill);
    painter->setPen(QPen(isPicked ? tokens.primary : tokens.border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(surface);
    const QRect content = option.rect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY,
                                               -(kInsetX + kPaddingX), -(kInsetY + kPaddingY));
    paintContent(*painter, content, index,
                 RowColors{hovered && !isPicked ? tokens.accentForeground : tokens.foreground,
                           tokens.mutedForeground});
    painter->restore();
    // Drawn after restore, so the pen, brush and render hint set above do not reach it.
    paintFocusRing(*painter, option);
}

bool BuilderOptionDelegate::picked(const QModelIndex& index) const
{
    // Matching is by name, so rows that share the picked name are all highlighted. Without a pick
    // no row is.
    return m_pick && index.data(Qt::DisplayRole).toString() == *m_pick;
}

int BuilderOptionDelegate::contentHeight(const QModelIndex&, int width) const
{
    // Measured on a fixed letter instead of the row's text, which makes the height independent of
    // the index. The list's uniform item sizes rely on this.
    return titleHeight(QStringLiteral("X"), width) + kDetailGap + detailHeight(QStringLiteral("X"), width);
}

void BuilderOptionDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                         const RowColors& colors) const
{
    QFont title = AppTheme::textFont(TextRole::BodyMedium);
    title.setWeight(QFont::Bold);
    painter.setFont(title);
    painter.setPen(colors.text);
    const QRect titleBox(rect.left(), rect.top(), rect.width(),
                         titleHeight(QStringLiteral("X"), rect.width()));
    drawTextKept(painter, titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKeptWhole(title, index.data(Qt::DisplayRole).toString(), rect.width()));
    const QFont detail = AppTheme::textFont(TextRole::BodySmall);
    painter.setFont(detail);
    painter.setPen(colors.muted);
    // QRect::bottom() is top + height - 1, hence the + 1: a title box at top 10 with height 20 has
    // bottom 29, and the gap starts at 30.
    const QRect detailBox(rect.left(), titleBox.bottom() + 1 + kDetailGap, rect.width(),
                          detailHeight(QStringLiteral("X"), rect.width()));
    drawTextKept(painter, detailBox, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKeptWhole(detail, index.data(ListRowDetailRole).toString(), rect.width()));
}

} // namespace rurevuru::builder

#include "moc_builder_option_delegate.cpp"
