/*
 * Builds the profile menu as a column: a header with name and e-mail, a divider, the listed rows,
 * a second divider and the log-out row. A click on a row runs the closure the panel gave it, which
 * passes the row's id to onSelect; the panel itself neither acts on the id nor closes. Rows and
 * dividers are found again by object name, so the names set while building must match those looked
 * up in item() and paintEvent.
 */
#include "features/shell/profile_dropdown_panel.h"

#include "features/shell/popover_frame.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/rounded_outline.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// clang-format off
const std::vector<ProfileMenuItem> kItems = {
    {"settings", "Settings",        0xE154},
    {"language", "Language",        0xE0E8},
    {"apps",     "Apps",            0xE426},
    {"docs",     "Docs",            0xE3F1},
    {"pledge",   "Pledge",          0xE2D7},
    {"help",     "Help & feedback", 0xE101},
    {"theme",    "Toggle theme",    0xE2B2},
};
// clang-format on

QWidget* divider()
{
    // The line draws nothing itself; it only reserves one pixel of height in the column, and the
    // panel fills its geometry in paintEvent.
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("profileMenuDivider"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, false);
    return line;
}

} // namespace

const std::vector<ProfileMenuItem>& profileMenuItems()
{
    return kItems;
}

const ProfileMenuItem& profileLogoutItem()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ProfileMenuItem logout{"logout", "Log out", 0xE10E};
    return logout;
}

ProfileDropdownItem::ProfileDropdownItem(IconId icon, const QString& label, std::function<void()> onTap,
                                         QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    // The button's own text holds the label; paintEvent reads it back from there.
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The callback is moved into the connection and lives as long as the row; an empty one makes
    // the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize ProfileDropdownItem::sizeHint() const
{
    // The width is only a preference, since the row expands with its column. The height is fixed
    // and counts towards the panel's size hint, from which the footer places the menu.
    return {180, kHeight};
}

void ProfileDropdownItem::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Keyboard focus gets the same fill as hover, so a row reached with Tab is as visible as one
    // under the mouse.
    const bool lit = underMouse() || showsKeyboardFocus(this);
    if (lit) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, tokens.accent);
    }
    const QColor color = lit ? tokens.accentForeground : tokens.popoverForeground;
    Icons::paint(painter, QRectF(8, 0, 16, height()), m_icon, color, 16);
    const QFont font = roleFont(TypeRole::Body);
    painter.setFont(font);
    painter.setPen(color);
    // The text starts after 8 of padding, the 16 wide icon and a gap of 8, and stops 8 before the
    // right edge: a row 216 wide leaves 176 for it. The label is elided to that width with the
    // font it is drawn in.
    const QRectF box(32, 0, width() - 40, height());
    drawTextKept(painter, box, Qt::AlignVCenter | Qt::AlignLeft, elidedKept(font, text(), box.width()));
}

ProfileDropdownPanel::ProfileDropdownPanel(const QString& name, const QString& email,
                                           std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileMenu"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xs, space::xs, space::xs, space::xs);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(space::md, space::sm, space::md, space::sm);
    header->setSpacing(space::xxs);
    auto* nameLabel = new TextLabel(name, TextRole::TitleSmall);
    nameLabel->setObjectName(QStringLiteral("profileMenuName"));
    nameLabel->setTextFont(roleFont(TypeRole::Strong));
    nameLabel->setColorToken(&AppTokens::popoverForeground);
    header->addWidget(nameLabel);
    // Without an e-mail no label is added, so the header is one line high instead of keeping an
    // empty second line.
    if (!email.isEmpty()) {
        auto* emailLabel = new TextLabel(email, TextRole::BodySmall);
        emailLabel->setObjectName(QStringLiteral("profileMenuEmail"));
        emailLabel->setTextFont(roleFont(TypeRole::Caption));
        emailLabel->setColorToken(&AppTokens::mutedForeground);
        header->addWidget(emailLabel);
    }
    column->addLayout(header);

    auto addRow = [&](const ProfileMenuItem& item) {
        // Each row's closure holds its own copies of onSelect and the id, because it runs long
        // after this constructor's arguments are gone.
        auto* row = new ProfileDropdownItem(IconId(item.icon), item.label, [onSelect, id = item.id] {
            if (onSelect)
                onSelect(id);
        });
        row->setObjectName(QStringLiteral("profileMenu:") + item.id);
        column->addWidget(row);
    };
    // The space around a divider is layout spacing and not part of the divider, whose whole
    // rectangle gets filled.
    column->addSpacing(space::xs);
    column->addWidget(divider());
    column->addSpacing(space::xs);
    for (const ProfileMenuItem& item : profileMenuItems())
        addRow(item);
    column->addSpacing(space::xs);
    column->addWidget(divider());
    column->addSpacing(space::xs);
    addRow(profileLogoutItem());
}

ProfileDropdownItem* ProfileDropdownPanel::item(const QString& id) const
{
    // Gives null for an id that has no row; "logout" is found like the others.
    return findChild<ProfileDropdownItem*>(QStringLiteral("profileMenu:") + id);
}

void ProfileDropdownPanel::paintEvent(QPaintEvent*)
{
    // Looked up on every paint, so the lines are drawn where the layout has currently put the
    // dividers.
    paintPopoverFrame(this, kRadius, findChildren<QWidget*>(QStringLiteral("profileMenuDivider")));
}

} // namespace rurevuru

#include "moc_profile_dropdown_panel.cpp"
