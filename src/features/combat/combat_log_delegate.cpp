#include "features/combat/combat_log_delegate.h"

#include "theme/kept_text.h"
#include "theme/spacing.h"
#include "theme/tabular_text.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr qreal kTextLineHeight = 1.4;

qreal pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

// The height of `lines` lines of a font in boxes of `box`: the first is at least as tall
// as the font, so no accent or descender is cut.
int blockHeight(const QFont& font, qreal box, int lines)
{
    return int(std::ceil((lines - 1) * box + std::max(box, QFontMetricsF(font).height())));
}

int viewWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        if (view->viewport()->width() > 0)
            return view->viewport()->width();
    }
    return option.rect.width();
}

// Draws lines from the rectangle's top left, each centred in its box, as a TextLabel does.
void drawLines(QPainter& painter, const QFont& font, qreal box, const QPointF& origin,
               const QList<QString>& lines, bool tabular)
{
    const QFontMetricsF metrics(font);
    const qreal lead = std::max<qreal>(0, (metrics.height() - box) / 2);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const qreal baseline = origin.y() + lead + i * box + (box - metrics.height()) / 2 + metrics.ascent();
        if (tabular) {
            const QRectF at(origin.x(), baseline - metrics.ascent(), tabularTextWidth(font, lines[i]),
                            metrics.height());
            paintTabularText(painter, font, at, lines[i], Qt::AlignLeft);
        } else {
            // Shaped once and kept: the box repaints its lines whenever the sidebar moves.
            drawTextKept(painter, QPointF(origin.x(), baseline), lines[i]);
        }
    }
}

} // namespace

CombatLogDelegate::CombatLogDelegate(int side, int end, QObject* parent)
    : ListRowDelegate(parent), m_side(side), m_end(end), m_labelFont(roleFont(TypeRole::DetailStrong)),
      m_textFont(roleFont(TypeRole::Detail)),
      m_labelBox(pixelSizeOf(m_labelFont) * typeStyle(TypeRole::DetailStrong).lineHeight),
      m_textBox(pixelSizeOf(m_textFont) * kTextLineHeight)
{}

int CombatLogDelegate::textWidth(int rowWidth) const
{
    return std::max(1, rowWidth - 2 * m_side - kLabelWidth - space::sm);
}

int CombatLogDelegate::lineHeight(const QString& text, int rowWidth) const
{
    const int lines = int(breakTextLines(text, m_textFont, textWidth(rowWidth)).size());
    return std::max(blockHeight(m_labelFont, m_labelBox, 1), blockHeight(m_textFont, m_textBox, lines)) +
           2 * kRowGap;
}

int CombatLogDelegate::contentHeight(const QModelIndex& index, int width) const
{
    // The base keeps row heights per width and adds its own padding around what this gives
    // back; a log line has its own spacing instead, so the padding is taken off here.
    const int rowWidth = width + 2 * (kInsetX + kPaddingX);
    return lineHeight(index.data(Qt::DisplayRole).toString(), rowWidth) - 2 * (kInsetY + kPaddingY);
}

QSize CombatLogDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = ListRowDelegate::sizeHint(option, index);
    if (index.row() == 0)
        size.rheight() += m_end;
    if (index.row() == index.model()->rowCount() - 1)
        size.rheight() += m_end;
    return size;
}

void CombatLogDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    const int rowWidth = viewWidth(option);
    const int top = option.rect.top() + (index.row() == 0 ? m_end : 0) + kRowGap;
    const int left = option.rect.left() + m_side;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setClipRect(option.rect);
    painter->setPen(tokens.mutedForeground);
    drawLines(*painter, m_labelFont, m_labelBox, QPointF(left, top), {index.data(kRoundLabelRole).toString()},
              true);
    painter->setPen(tokens.foreground);
    const QList<QString> lines =
        breakTextLines(index.data(Qt::DisplayRole).toString(), m_textFont, textWidth(rowWidth));
    drawLines(*painter, m_textFont, m_textBox, QPointF(left + kLabelWidth + space::sm, top), lines, false);
    painter->restore();
    paintFocusRing(*painter, option);
}

bool CombatLogDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                    const QModelIndex&)
{
    // Log lines are read, not pressed.
    return false;
}

} // namespace rurevuru

#include "moc_combat_log_delegate.cpp"
