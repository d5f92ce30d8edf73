#include "widgets/sort_head.h"

#include "theme/icons.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace rurevuru {

SortHead::SortHead(const QString& label, const QString& key, QWidget* parent)
    : QAbstractButton(parent), m_key(key)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSort(false, true);
}

void SortHead::setSort(bool active, bool ascending)
{
    m_active = active;
    m_ascending = ascending;
    setAccessibleName(text() + (active ? (ascending ? QStringLiteral(", sorted ascending")
                                                    : QStringLiteral(", sorted descending"))
                                       : QString()));
    update();
}

QSize SortHead::sizeHint() const
{
    const QFontMetrics metrics(roleFont(TypeRole::Label));
    // A pixel to spare: the advance is rounded, the elision measures exactly.
    return {metrics.horizontalAdvance(text()) + 2 + kIconGap + kIconSize,
            std::max(metrics.height(), kIconSize)};
}

QSize SortHead::minimumSizeHint() const
{
    return {kIconSize, sizeHint().height()};
}

void SortHead::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    const QFont font = roleFont(TypeRole::Label);
    const QFontMetrics metrics(font);
    const int room = std::max(0, width() - kIconGap - kIconSize);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, room);
    const int textWidth = metrics.horizontalAdvance(shown);
    painter.setFont(font);
    painter.setPen(m_active ? tokens.foreground : tokens.mutedForeground);
    drawTextKept(painter, QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    const char* icon = !m_active ? "arrow-up-down" : (m_ascending ? "arrow-up" : "arrow-down");
    const QRectF box(textWidth + kIconGap, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    // No ring of its own: the application's focus ring marks it when the keyboard brought the
    // focus, and focus handed on after a click (a dialog closed, a button hidden) shows none.
    Icons::paint(painter, box, IconId(icon), tokens.mutedForeground, kIconSize);
}

} // namespace rurevuru

#include "moc_sort_head.cpp"
