/*
 * Shows the current user at the foot of the sidebar, opens the profile menu above or beside itself
 * and carries out the chosen row. A click goes to toggleMenu, which opens a ProfileDropdownPanel
 * as an overlay layer; the chosen id comes back to onSelect, which closes the menu before it
 * navigates, switches the theme or asks about logging out. m_open and m_overlay describe the same
 * menu, so they are set and cleared together, whichever side ends it. Callbacks handed to the
 * panel, the layer and the dialog may run after the footer is gone and therefore hold a QPointer
 * to it.
 */
#include "features/shell/profile_footer.h"

#include "data/catalog/kept_catalog.h"
#include "data/store/outbox.h"
#include "features/shell/profile_dropdown_panel.h"
#include "state/auth_controller.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/unsent_changes_backup.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/app_confirm.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace rurevuru {

ProfileFooter::ProfileFooter(StateContainer& container, bool collapsed, QWidget* parent)
    : QAbstractButton(parent), m_container(container), m_collapsed(collapsed),
      m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("profileFooter"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_turn->setDuration(kChevronMs);
    // Both ends begin at 0, the closed position of the chevron; setOpen sets the real ones before
    // it starts a turn.
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(0.0);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // A login or logout changes the name, which is also the tooltip and the accessible name, so a
    // repaint alone would not be enough.
    container.watch(authProvider, this, [this] { refresh(); });
    connect(this, &QAbstractButton::clicked, this, &ProfileFooter::toggleMenu);
    refresh();
}

ProfileFooter::~ProfileFooter()
{
    // Closes the menu without setOpen, so that no animation or repaint is started on a widget
    // being destroyed.
    removeOverlay(false);
}

void ProfileFooter::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // The size hint depends on m_collapsed, so the layout has to ask for it again.
    updateGeometry();
    refresh();
}

QString ProfileFooter::name() const
{
    const std::optional<LocalUser> user = m_container.read(authProvider).user();
    return user ? user->displayName() : QStringLiteral("Local");
}

QString ProfileFooter::email() const
{
    const std::optional<LocalUser> user = m_container.read(authProvider).user();
    return user ? user->email : QString();
}

QString ProfileFooter::initialOf(const QString& name)
{
    // Counted in code points, not QChars, so a first character stored as a surrogate pair stays
    // whole. " ada" gives "A"; an empty or blank name gives "?".
    const QList<uint> codePoints = name.trimmed().toUcs4();
    if (codePoints.isEmpty())
        return QStringLiteral("?");
    const auto first = char32_t(codePoints.front());
    return QString::fromUcs4(&first, 1).toUpper();
}

void ProfileFooter::refresh()
{
    setToolTip(name());
    setAccessibleName(name());
    update();
}

QSize ProfileFooter::sizeHint() const
{
    // The vertical policy is fixed, so the hint's height is the footer's height. Collapsed, 48
    // leaves 8 on each side of the 32 wide avatar.
    return {m_collapsed ? 48 : 240, m_collapsed ? 48 : 56};
}

bool ProfileFooter::event(QEvent* event)
{
    // The fill in paintEvent depends on underMouse(), so entering and leaving both need a repaint.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void ProfileFooter::hideEvent(QHideEvent* event)
{
    // The menu is a layer of the window and would otherwise stay on screen without the footer it
    // is anchored to.
    removeOverlay();
    QAbstractButton::hideEvent(event);
}

QRect ProfileFooter::menuRect(int height) const
{
    const QWidget* top = window();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1 below. Collapsed, a 48
    // x 48 footer at (0, 752) puts a menu 300 high at x = 47 + 1 + 8 = 56 and y = 799 + 1 - 300 =
    // 500, so the bottoms line up. Expanded, a footer at y = 744 puts it at y = 744 - 8 - 300 =
    // 436, as wide as the footer.
    const QRect footer(mapTo(top, QPoint(0, 0)), size());
    if (m_collapsed)
        return {footer.right() + 1 + kMenuGap, footer.bottom() + 1 - height, kMenuWidthCollapsed, height};
    return {footer.left(), footer.top() - kMenuGap - height, footer.width(), height};
}

ProfileDropdownPanel* ProfileFooter::panel() const
{
    // The cast relies on toggleMenu being the one place that sets m_overlay to a layer, with a
    // ProfileDropdownPanel inside. Null while no menu is open.
    return m_overlay ? static_cast<ProfileDropdownPanel*>(m_overlay->panel()) : nullptr;
}

void ProfileFooter::toggleMenu()
{
    if (m_open) {
        removeOverlay();
        return;
    }
    // A hidden or empty footer gives the menu nothing to be anchored to.
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    QPointer<ProfileFooter> self(this);
    auto* panel = new ProfileDropdownPanel(name(), email(), [self](const QString& id) {
        if (self)
            self->onSelect(id);
    });
    const OverlayElevation elevation = appOverlayElevation(this);
    OverlayOptions options;
    options.scrim = Qt::transparent;
    options.radius = ProfileDropdownPanel::kRadius;
    options.elevation = elevation.elevation;
    options.shadowColor = elevation.shadowColor;
    options.owner = this;
    // The place is worked out from the footer's current geometry when asked for, not fixed at
    // opening. A footer that is gone or hidden yields an empty rectangle.
    options.place = [self, panel](const QSize&) {
        if (!self || !self->isVisible())
            return QRect();
        return self->menuRect(panel->sizeHint().height());
    };
    m_overlay = OverlayHost::of(this)->open(panel, options);
    // The barrier, Escape and the footer's end close the layer from outside.
    OverlayLayer* layer = m_overlay;
    // The layer is compared because its end may be reported late: if a newer menu has been opened
    // by then, m_overlay differs and the newer one stays open.
    connect(layer, &OverlayLayer::finished, this, [self, layer](bool) {
        if (self && self->m_overlay == layer)
            self->removeOverlay();
    });
    setOpen(true);
}

void ProfileFooter::removeOverlay(bool updateState)
{
    // The layer is moved to a local first. If close() leads back here through finished, m_overlay
    // is already null and m_open false, so the inner call has nothing to do. isClosing() covers
    // the other direction, where the layer began its own end.
    QPointer<OverlayLayer> layer = m_overlay;
    m_overlay = nullptr;
    const bool wasOpen = m_open;
    // Closed first, so that the layer's own end finds nothing left to do.
    m_open = false;
    if (layer && !layer->isClosing())
        layer->close();
    // wasOpen keeps a call without an open menu, such as an ordinary hide, from starting the
    // chevron animation.
    if (updateState && wasOpen)
        setOpen(false);
}

void ProfileFooter::setOpen(bool open)
{
    m_open = open;
    // The turn starts from where the chevron stands, so closing halfway through opening runs from
    // about 0.5 back to 0 without a jump.
    const qreal now = m_turn->currentValue().toReal();
    m_turn->stop();
    m_turn->setStartValue(now);
    m_turn->setEndValue(open ? 1.0 : 0.0);
    m_turn->start();
    update();
}

QString ProfileFooter::unsentChangesSentence(int waiting, const QString& backupFolder)
{
    // The sentence is put together from two parts that must fit: both openings end in "is" or
    // "are", and this part begins with a space and "kept". The folder is filled in here and the
    // count in its own part, so a "%1" in a folder name is not taken for a placeholder. A count of
    // 1234 reads "1,234 changes".
    const QString kept =
        QStringLiteral(" kept in a backup in %1, offered when you log in to this account again.")
            .arg(QDir::toNativeSeparators(backupFolder));
    return (waiting == 1 ? QStringLiteral("1 change has not reached the server yet. It is sent now if the "
                                          "server can be reached; if not, it is")
                         : QStringLiteral("%1 changes have not reached the server yet. They are sent now if "
                                          "the server can be reached; any that are not are")
                               .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(waiting))) +
           kept;
}

void ProfileFooter::onSelect(const QString& id)
{
    QPointer<ProfileFooter> self(this);
    // The menu goes first, so that it does not lie over the new page or the question. The guard is
    // tested afterwards because closing runs code outside this class, and the lines below use
    // `this`. An unknown id only closes the menu.
    removeOverlay();
    if (!self)
        return;
    auto go = [this](const char* path) { m_container.read(routerProvider).go(QString::fromLatin1(path)); };
    if (id == QLatin1String("settings"))
        go("/settings");
    else if (id == QLatin1String("language"))
        go("/settings/language");
    else if (id == QLatin1String("apps"))
        go("/apps");
    else if (id == QLatin1String("docs"))
        go("/docs");
    else if (id == QLatin1String("pledge"))
        go("/pledge");
    else if (id == QLatin1String("help"))
        go("/help");
    else if (id == QLatin1String("theme")) {
        // The brightness on screen, not the stored mode: with the system's mode in force
        // this switches to the opposite of what the user sees.
        ThemeModeController& mode = m_container.read(themeModeProvider);
        const bool dark = isDarkTheme(this);
        runWrite(this, WriteFailure::snackBar(),
                 [&mode, dark] { mode.setMode(dark ? ThemeMode::light : ThemeMode::dark); });
    } else if (id == QLatin1String("logout")) {
        confirmLogOut();
    }
}

// Logging out clears the account's data from this computer; what exists only here is
// kept aside, and the user is told what and where before deciding.
void ProfileFooter::confirmLogOut()
{
    QString message = QStringLiteral("Your homebrew entries and catalog favorites stay on this computer and "
                                     "come back when you log in to this account again.");
    try {
        // The message is replaced only by a completed assignment, so a throw leaves the last whole
        // sentence: if counting the waiting changes fails, the one naming the folder stays.
        AppDatabase& db = m_container.read(databaseProvider).get();
        const std::optional<LocalUser> user = m_container.read(authProvider).user();
        const QString kept = user ? kept_catalog::pathFor(db, user->uuid) : QString();
        if (!kept.isEmpty())
            message =
                QStringLiteral("Your homebrew entries and catalog favorites stay on this computer, in %1, "
                               "and come back when you log in to this account again.")
                    .arg(QDir::toNativeSeparators(QFileInfo(kept).path()));
        // The warning about unsent changes goes in front of the sentence about what is kept, and
        // is left out when nothing is waiting.
        if (const int waiting = store::pendingOutboxCount(db); waiting > 0)
            message = unsentChangesSentence(waiting, unsent_changes_backup::folderOf(db)) + QLatin1Char(' ') +
                      message;
    } catch (...) {
        // Without a store the general sentence still holds.
    }
    QPointer<ProfileFooter> self(this);
    showAppActionConfirm(this, QStringLiteral("Log out?"), message, QStringLiteral("Log out"),
                         [self](bool confirmed) {
                             // The answer may come after the footer is gone; then nobody is logged
                             // out.
                             if (!confirmed || !self)
                                 return;
                             AuthController& auth = self->m_container.read(authProvider);
                             runWrite(self, WriteFailure::snackBar(), [&auth] { auth.logOut(); });
                         });
}

void ProfileFooter::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box =
        m_collapsed ? QRectF(rect()).adjusted(4, 4, -4, -4) : QRectF(rect()).adjusted(8, 4, -8, -4);
    // Open takes the full accent and hover 85 % of its alpha, so the two states can be told apart.
    if (m_open || underMouse()) {
        QColor fill = tokens.sidebarAccent;
        if (!m_open)
            fill.setAlphaF(fill.alphaF() * 0.85);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, fill);
    }
    const QString shownName = name();
    // Collapsed, the avatar is centred: at a width of 48 it starts at 8. Expanded, it starts 8
    // inside the box, which is 16 from the footer's edge.
    const qreal avatarX = m_collapsed ? (width() - kAvatar) / 2.0 : box.left() + 8;
    const QRectF avatar(avatarX, (height() - kAvatar) / 2.0, kAvatar, kAvatar);
    QPainterPath square;
    square.addRoundedRect(avatar, 8, 8);
    painter.fillPath(square, tokens.sidebarPrimary);
    painter.setPen(tokens.sidebarPrimaryForeground);
    painter.setFont(roleFont(TypeRole::Strong));
    drawTextKept(painter, avatar, Qt::AlignCenter, initialOf(shownName));
    if (m_collapsed)
        return;

    const QRectF chevron(box.right() - 8 - 14, (height() - 14) / 2.0, 14, 14);
    painter.save();
    // The icon is drawn around the origin, so the rotation turns it about its own centre: up at 0,
    // down at 1. The save and restore keep the text below from being rotated too.
    painter.translate(chevron.center());
    painter.rotate(180 * m_turn->currentValue().toReal());
    Icons::paint(painter, QRectF(-7, -7, 14, 14), IconId(IconName::chevronUp), tokens.mutedForeground, 14);
    painter.restore();

    const qreal left = avatar.right() + 10;
    // At a width of 240 the text runs from 58 to 202, 8 before the chevron at 210, so it gets 144.
    // A footer too narrow for any text gets 0 rather than a negative width.
    const qreal textWidth = qMax<qreal>(0, chevron.left() - 8 - left);
    const QString mail = email();
    const QFont nameFont = roleFont(TypeRole::Strong);
    const QFont mailFont = roleFont(TypeRole::Caption);
    const qreal nameHeight = QFontMetricsF(nameFont).height();
    const qreal mailHeight = mail.isEmpty() ? 0 : QFontMetricsF(mailFont).height();
    // Name and e-mail are centred as one block; without an e-mail its height is 0 and the name
    // alone sits in the middle.
    qreal y = (height() - nameHeight - mailHeight) / 2;
    painter.setFont(nameFont);
    painter.setPen(m_open ? tokens.sidebarAccentForeground : tokens.sidebarForeground);
    drawTextKept(painter, QRectF(left, y, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKept(nameFont, shownName, textWidth));
    if (!mail.isEmpty()) {
        y += nameHeight;
        painter.setFont(mailFont);
        painter.setPen(tokens.mutedForeground);
        drawTextKept(painter, QRectF(left, y, textWidth, mailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     elidedKept(mailFont, mail, textWidth));
    }
}

} // namespace rurevuru

#include "moc_profile_footer.cpp"
