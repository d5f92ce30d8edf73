/*
 * Shows one clickable row and runs its entry's action. The entry is the row's whole state:
 * setEntry stores it and asks for a repaint, paintEvent draws straight from it, and a click looks
 * up the action at that moment, so a reused row acts for its newest entry. Height depends on the
 * two text roles alone, which lets HubCard::heightFor multiply rowHeight() by the number of links.
 */
#include "features/reference/hub_link.h"

#include "features/reference/catalog_star_button.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/page_helpers.h"

#include <QFontMetrics>
#include <QPainter>

namespace rurevuru {

HubLink::HubLink(const HubLinkEntry& entry, QWidget* parent) : PaintedButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row, but a click doesn't move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copied: the action may navigate and so replace this row's entry.
        const auto action = m_entry.action;
        // An entry may come without an action, and calling an empty std::function would throw.
        if (action)
            action();
    });
    setEntry(entry);
}

void HubLink::setEntry(const HubLinkEntry& entry)
{
    m_entry = entry;
    if (!entry.name.isEmpty())
        setObjectName(entry.name);
    // Painting uses the entry, not the button's text; this and the accessible strings describe the
    // row to the rest of Qt.
    setText(entry.title);
    setAccessibleName(entry.title);
    setAccessibleDescription(entry.detail);
    update();
}

int HubLink::rowHeight()
{
    // Two lines, the gap between them and space::md above and below. paintEvent insets its box by
    // the same space::md, so both have to change together.
    return QFontMetrics(roleFont(TypeRole::Label)).height() + space::xxs +
           QFontMetrics(roleFont(TypeRole::Caption)).height() + 2 * space::md;
}

QSize HubLink::sizeHint() const
{
    return {240, rowHeight()};
}

QSize HubLink::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void HubLink::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    const QRect box = rect().adjusted(space::md, space::md, -space::md, -space::md);
    const QRectF iconBox(box.left(), box.top(), kIconSize, box.height());
    if (m_entry.favoriteIcon)
        CatalogStarButton::paintStar(painter, iconBox, kIconSize, true, favoriteTone(this));
    else
        Icons::paint(painter, iconBox, m_entry.icon, tokens.mutedForeground, kIconSize);
    const int chevron = kIconSize;
    const int left = box.left() + kIconSize + space::lg;
    // The texts end space::md before the chevron. In a very narrow row the difference turns
    // negative, so it stops at 0.
    const int room = std::max(0, box.right() - chevron - space::md - left);
    const QFont titleFont = roleFont(TypeRole::Label);
    const QFont detailFont = roleFont(TypeRole::Caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics detailMetrics(detailFont);
    const QColor text = isActive() ? tokens.accentForeground : tokens.foreground;
    painter.setFont(titleFont);
    painter.setPen(text);
    // Text is elided to the same room it is drawn in, so a long title ends in an ellipsis before
    // the chevron.
    painter.drawText(QRect(left, box.top(), room, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_entry.title, Qt::ElideRight, room));
    painter.setFont(detailFont);
    painter.setPen(tokens.mutedForeground);
    painter.drawText(
        QRect(left, box.top() + titleMetrics.height() + space::xxs, room, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(m_entry.detail, Qt::ElideRight, room));
    Icons::paint(painter, QRectF(box.right() - chevron, box.top(), chevron, box.height()),
                 IconId(IconName::chevronRight), tokens.mutedForeground, kIconSize);
}

} // namespace rurevuru

#include "moc_hub_link.cpp"
