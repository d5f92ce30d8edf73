/*
 * Lays out the application's top bar and fits it to its mode and width. State and room are handled
 * apart: most watched providers lead to refresh, which rewrites icons, tooltips and the badge,
 * while a resize leads to applyWidth, which decides what is shown and whether the bar is compact.
 * Both pass the trail its location along with that compact flag. Clicks go to the toggles, to the
 * command palette or to chooseMore, which also serves the rows of the "More" menu, so an action
 * runs the same way from either place. Both update methods use the widgets unchecked, so the
 * constructor builds everything first.
 */
#include "features/shell/top_bar.h"

#include "features/shell/app_shell_state.h"
#include "features/shell/breadcrumbs.h"
#include "features/shell/calculator_dialog.h"
#include "features/shell/online_pill.h"
#include "features/shell/sync_status_panel.h"
#include "features/shell/top_bar_icon_button.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/kept_text.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/app_popup_menu.h"

#include <QHBoxLayout>
#include <QPainter>

namespace rurevuru {

// The gap between the menu button and the breadcrumbs: a 1-wide rule with 8 on each side,
// or a plain 12 when the bar is compact, so that a focus ring around the button or the
// title clears the other.
class TopBarRule : public QWidget
{
public:
    // Going through setCompact gives the widget its size from the start, not just the flag.
    explicit TopBarRule(QWidget* parent = nullptr) : QWidget(parent) { setCompact(false); }

    void setCompact(bool compact)
    {
        m_compact = compact;
        // The full gap is 8 + 1 + 8 = 17 wide, and the rule is painted at x 8. When compact, the
        // widget is an empty spacer 12 wide, and paintEvent leaves without drawing.
        setFixedSize(compact ? space::lg : 2 * space::md + 1, 16);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_compact)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(space::md, 0, 1, 16), tokensFor(this).border);
    }

private:
    bool m_compact = false;
};

namespace {

constexpr int kSearchHeight = 32;
// applyWidth picks one of these two widths while the field is shown; the constructor starts with
// the wide one.
constexpr int kSearchWide = 200;
constexpr int kSearchNarrow = 168;

TopBarIconButton* iconButton(const char* name, IconId icon, const QString& tooltip)
{
    // The button has no parent until the caller adds it to the bar's layout.
    auto* button = new TopBarIconButton(icon, tooltip);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TopBarSearchField::TopBarSearchField(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("topBarSearchField"));
    setText(QStringLiteral("Search"));
    setToolTip(QStringLiteral("Search"));
    setCursor(Qt::PointingHandCursor);
    // The field can be reached with Tab, but a click doesn't move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Hover tracking repaints the field when the pointer enters or leaves; the fill chosen in
    // paintEvent depends on it.
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSearchWide, kSearchHeight);
}

void TopBarSearchField::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QColor fill = underMouse() || isDown() ? tokens.accent : tokens.background;
    paintRoundedBox(painter, box, 8, fill, tokens.input);
    Icons::paint(painter, QRectF(10, 0, 16, box.height()), IconId("search"), tokens.mutedForeground, 16);

    const QString chip = QStringLiteral("Ctrl K");
    const QFont chipFont = roleFont(TypeRole::Small);
    // The chip is measured before the label is drawn, since the label gets what the chip leaves.
    // With chip text 34 wide, the chip is 44 wide and, in a field of 200, starts at 200 - 6 - 44 =
    // 150.
    const qreal chipWidth = QFontMetricsF(chipFont).horizontalAdvance(chip) + 10;
    const QRectF chipBox(box.right() - 6 - chipWidth, (box.height() - 20) / 2, chipWidth, 20);
    paintRoundedBox(painter, chipBox, 4, tokens.muted, tokens.border);
    painter.setFont(chipFont);
    painter.setPen(tokens.mutedForeground);
    drawTextKept(painter, chipBox, Qt::AlignCenter, chip);

    const QFont font = roleFont(TypeRole::Detail);
    painter.setFont(font);
    // The label starts at 34, which is the icon's 10 + 16 and a gap of 8, and ends 8 before the
    // chip: 150 - 8 - 34 = 108 wide in that case, and 76 in a field of 168. Longer text is elided
    // to that width.
    const QRectF textBox(34, 0, chipBox.left() - 8 - 34, box.height());
    drawTextKept(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKept(font, text(), textBox.width()));
}

TopBar::TopBar(StateContainer& container, AppShellState& shell, bool mobile, QWidget* parent)
    : QWidget(parent), m_container(container), m_shell(shell), m_mobile(mobile)
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the buttons off the border line that paintEvent draws in the
    // last pixel row.
    row->setContentsMargins(mobile ? space::lg : space::xl, 0, mobile ? space::lg : space::xl, 1);
    row->setSpacing(0);
    buildLeft(row);
    buildRight(row);

    container.watch(themeModeProvider, this, [this] { refresh(); });
    container.watch(pinsRailCollapsedProvider, this, [this] { refresh(); });
    container.watch(pinsProvider, this, [this] { refresh(); });
    container.watch(mobileSidebarOpenProvider, this, [this] { refresh(); });
    container.watch(mobilePinsOpenProvider, this, [this] { refresh(); });
    // A change of page changes the trail alone.
    container.watch(routerProvider, this, [this] {
        m_breadcrumbs->setLocation(m_container.read(routerProvider).location(), m_compact);
    });
    // refresh fills in what depends on state, the theme button's tooltip among it. applyWidth then
    // sets the trail once more only if the compact flag changes.
    refresh();
    applyWidth();
}

void TopBar::buildLeft(QHBoxLayout* row)
{
    m_sidebar = iconButton("topBarSidebar", IconId("panel-left"), QStringLiteral("Toggle sidebar"));
    m_rule = new TopBarRule;
    m_breadcrumbs = new Breadcrumbs(m_container);
    connect(m_sidebar, &QAbstractButton::clicked, this, &TopBar::toggleSidebar);
    row->addWidget(m_sidebar, 0, Qt::AlignVCenter);
    row->addWidget(m_rule, 0, Qt::AlignVCenter);
    // The trail takes all the spare width, which pushes the buttons of buildRight to the right
    // edge.
    row->addWidget(m_breadcrumbs, 1);
    row->addSpacing(space::md);
}

void TopBar::buildRight(QHBoxLayout* row)
{
    m_pill = new OnlinePill(m_container);
    m_pins = iconButton("topBarPins", IconId(IconName::pin), QStringLiteral("Pinned items"));
    m_notifications = iconButton("topBarNotifications", IconId("bell"), QStringLiteral("Notifications"));
    m_searchIcon = iconButton("topBarSearch", IconId("search"), QStringLiteral("Search"));
    // Both forms of the search are built and kept; applyWidth shows one at a time. A hidden widget
    // takes no room in the layout, so no gap is left behind.
    m_searchField = new TopBarSearchField;
    m_calculator = iconButton("topBarCalculator", IconId("calculator"), QStringLiteral("Calculator"));
    m_fullScreen = iconButton("topBarFullScreen", IconId("maximize"), QStringLiteral("Full screen"));
    // Its tooltip is empty because it depends on the theme; refresh sets it along with the icon.
    m_theme = iconButton("topBarTheme", IconId("sun"), QString());
    m_more = iconButton("topBarMore", IconId("ellipsis"), QStringLiteral("More"));

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(space::md);
    // The order of this list is the order on screen.
    for (QWidget* item :
         std::initializer_list<QWidget*>{m_pill, m_pins, m_notifications, m_searchIcon, m_searchField,
                                         m_calculator, m_fullScreen, m_theme, m_more})
        actions->addWidget(item, 0, Qt::AlignVCenter);
    row->addLayout(actions);

    connect(m_pins, &QAbstractButton::clicked, this, &TopBar::togglePins);
    connect(m_notifications, &QAbstractButton::clicked, this,
            [this] { chooseMore(QStringLiteral("notifications")); });
    // The icon and the field do the same thing, so the search works alike in a compact and in a
    // wide bar.
    connect(m_searchIcon, &QAbstractButton::clicked, this, [this] { m_shell.openCommandPalette(); });
    connect(m_searchField, &QAbstractButton::clicked, this, [this] { m_shell.openCommandPalette(); });
    connect(m_calculator, &QAbstractButton::clicked, this, [this] { chooseMore(QStringLiteral("calc")); });
    connect(m_fullScreen, &QAbstractButton::clicked, this, &TopBar::toggleFullScreen);
    connect(m_theme, &QAbstractButton::clicked, this, &TopBar::toggleTheme);
    connect(m_more, &QAbstractButton::clicked, this, &TopBar::showMore);
}

int TopBar::innerWidth() const
{
    // The width limits are compared with the room between the margins, not with the whole bar: a
    // mobile bar 400 wide has 400 - 12 - 12 = 376.
    const QMargins margins = layout()->contentsMargins();
    return width() - margins.left() - margins.right();
}

void TopBar::refresh()
{
    const bool dark = m_container.read(themeModeProvider).get() == ThemeMode::dark;
    // Kept for togglePins, which sets the opposite of the state last seen here.
    m_pinsCollapsedAtBuild = m_container.read(pinsRailCollapsedProvider).get();
    // Null until the pins are first loaded; the badge then gets a count of 0.
    const auto& pins = m_container.read(pinsProvider).state().latest();
    const bool sidebarOpen = m_container.read(mobileSidebarOpenProvider).get();
    const bool pinsOpen = m_container.read(mobilePinsOpenProvider).get();

    // The open states matter to the icons in mobile mode alone, where a button turns into a close
    // button while its panel is open.
    m_sidebar->setIcon(IconId(m_mobile ? (sidebarOpen ? IconName::close : IconName::menu) : "panel-left"));
    const QString sidebarTip = !m_mobile     ? QStringLiteral("Toggle sidebar")
                               : sidebarOpen ? QStringLiteral("Close menu")
                                             : QStringLiteral("Open menu");
    m_sidebar->setToolTip(sidebarTip);
    // The button has no text, so a screen reader needs the same words as the tooltip; both change
    // together.
    m_sidebar->setAccessibleName(sidebarTip);
    m_pins->setBadge(pinsBadgeText(pins ? int(pins->size()) : 0));
    m_pins->setIcon(IconId(m_mobile && pinsOpen ? IconName::close : IconName::pin));
    const QString themeTip =
        dark ? QStringLiteral("Switch to light mode") : QStringLiteral("Switch to dark mode");
    // Icon and tooltip show the mode that a click leads to, not the present one: a sun while the
    // theme is dark.
    m_theme->setIcon(IconId(dark ? "sun" : "moon"));
    m_theme->setToolTip(themeTip);
    m_theme->setAccessibleName(themeTip);
    m_breadcrumbs->setLocation(m_container.read(routerProvider).location(), m_compact);
}

void TopBar::applyWidth()
{
    const int inner = innerWidth();
    // A mobile bar is compact at any width, while narrow depends on the width alone.
    const bool compact = m_mobile || inner < kCompactBelow;
    const bool narrow = inner < kNarrowBelow;
    m_searchField->setFixedWidth(inner >= kWideSearchFrom ? kSearchWide : kSearchNarrow);
    // Compared before m_compact is overwritten; after that the change could no longer be seen.
    const bool compactChanged = compact != m_compact;
    m_compact = compact;
    m_narrow = narrow;
    m_rule->setCompact(compact);
    // The pill, the calculator and full screen give way to the "More" button, and the search field
    // to its icon. What is hidden here needs a row in moreRows, or it can't be reached from the
    // bar.
    m_pill->setVisible(!compact);
    m_notifications->setVisible(!narrow);
    m_searchIcon->setVisible(compact);
    m_searchField->setVisible(!compact);
    m_calculator->setVisible(!compact);
    m_fullScreen->setVisible(!compact);
    m_more->setVisible(compact);
    // Resizing a window calls this many times in a row, so the trail is set again only when it has
    // to switch between its two forms.
    if (compactChanged)
        m_breadcrumbs->setLocation(m_container.read(routerProvider).location(), m_compact);
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void TopBar::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), tokens.background);
    // The border lies in the last pixel row, inside the fixed height, so the bar needs no extra
    // pixel for it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

void TopBar::toggleSidebar()
{
    // Outside mobile mode the click changes the stored collapsed setting. That is a write, so it
    // runs through runWrite, which reports a failure in a snack bar.
    if (!m_mobile) {
        runWrite(this, WriteFailure::snackBar(),
                 [this] { m_container.read(sidebarCollapsedProvider).toggle(); });
        return;
    }
    // In mobile mode the sidebar and the pins are opened over one another, so opening one here
    // closes the other; closing one leaves the other as it is. togglePins does the same the other
    // way round.
    Switch& sidebar = m_container.read(mobileSidebarOpenProvider);
    const bool open = !sidebar.get();
    sidebar.set(open);
    if (open)
        m_container.read(mobilePinsOpenProvider).set(false);
}

void TopBar::togglePins()
{
    if (!m_mobile) {
        // The new value is derived from what refresh last read, so a click reverses the state that
        // the bar was last updated for.
        m_container.read(pinsRailCollapsedProvider).set(!m_pinsCollapsedAtBuild);
        return;
    }
    Switch& pins = m_container.read(mobilePinsOpenProvider);
    const bool open = !pins.get();
    pins.set(open);
    if (open)
        m_container.read(mobileSidebarOpenProvider).set(false);
}

void TopBar::toggleTheme()
{
    ThemeModeController& mode = m_container.read(themeModeProvider);
    // Any mode other than dark switches to dark. The mode is read inside the write, so the choice
    // follows the value at that moment.
    runWrite(this, WriteFailure::snackBar(),
             [&mode] { mode.setMode(mode.get() == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark); });
}

void TopBar::toggleFullScreen()
{
    QWidget* top = window();
    // The window is asked for its state and no flag is kept here, so the toggle is also right
    // after full screen was entered or left by other means.
    if (top->isFullScreen())
        top->showNormal();
    else
        top->showFullScreen();
}

QList<QPair<QString, QString>> TopBar::moreRows() const
{
    // Each row pairs the text shown with the value that chooseMore compares; a new row needs a
    // branch there, because an unknown value does nothing.
    QList<QPair<QString, QString>> rows;
    // The bar has no room for the online pill: what it opens is found here.
    rows.append({QStringLiteral("Sync status"), QStringLiteral("sync")});
    // Wider compact bars still show the bell itself, so the row appears only when applyWidth has
    // hidden it.
    if (m_narrow)
        rows.append({QStringLiteral("Notifications"), QStringLiteral("notifications")});
    rows.append({QStringLiteral("Calculator"), QStringLiteral("calc")});
    rows.append({QStringLiteral("Full screen"), QStringLiteral("fullscreen")});
    rows.append({QStringLiteral("Settings"), QStringLiteral("settings")});
    return rows;
}

void TopBar::showMore()
{
    const QList<QPair<QString, QString>> rows = moreRows();
    QList<AppMenuEntry> entries;
    for (const auto& row : rows)
        entries.append(AppMenuEntry::plain(row.first, {}, false, 48));
    AppPopupMenuOptions options;
    options.minWidth = 180;
    // The bar can be destroyed while the menu is open; the guarded pointer is then null and the
    // choice is dropped.
    QPointer<TopBar> self(this);
    // The rows are copied into the callback because the index counts the rows as they were shown.
    // Index 1 is the calculator in a wider compact bar but the notifications in a narrow one, so
    // building the list again after a resize could run the wrong action. An index outside the list
    // is ignored.
    AppPopupMenu::open(m_more, entries, options, [self, rows](int index) {
        if (self && index >= 0 && index < rows.size())
            self->chooseMore(rows[index].second);
    });
}

void TopBar::chooseMore(const QString& value)
{
    // The values are those of moreRows; the bell and the calculator button pass theirs directly.
    // The sync panel is anchored to the "More" button, since the pill is hidden whenever that
    // button is shown.
    if (value == QLatin1String("notifications"))
        m_container.read(routerProvider).go(QStringLiteral("/notifications"));
    else if (value == QLatin1String("calc"))
        showCalculatorDialog(this);
    else if (value == QLatin1String("fullscreen"))
        toggleFullScreen();
    else if (value == QLatin1String("sync"))
        openSyncStatusPanel(m_container, m_more);
    else if (value == QLatin1String("settings"))
        m_container.read(routerProvider).go(QStringLiteral("/settings/account"));
}

} // namespace rurevuru

#include "moc_top_bar.cpp"
