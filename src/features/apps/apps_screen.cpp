/*
 * Builds the downloads page and fills in which packages can be had. The constructor lays out the
 * fixed content with all packages still unavailable, and applySession() adds the header and picks
 * the buttons that suit the session, then and at each change of authProvider. The first showing
 * schedules load(), which probes the desktop group, then the mobile group, and hands both results
 * to the grids together.
 */
#include "features/apps/apps_screen.h"

#include "data/remote/app_update.h"
#include "data/store/futures.h"
#include "features/apps/apps_grid.h"
#include "features/public/public_page_header.h"
#include "features/public/public_site_nav.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Makes a new label at each call, because applySession() builds a new header whenever the
// signed-in state flips.
TextLabel* buildNote()
{
    auto* note = new TextLabel(QStringLiteral("Build ") + AppVersion::current, TextRole::BodyMedium);
    note->setObjectName(QStringLiteral("apps-build-note"));
    note->setTextFont(roleFont(TypeRole::CaptionStrong));
    note->setColorToken(&AppTokens::mutedForeground);
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note->setMinimumHeight(32);
    return note;
}

// Wraps the child in a box with equal margins on all sides. The layout makes the child belong to
// the box, so the caller only has to place the box.
QWidget* padded(QWidget* child)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    layout->addWidget(child);
    return box;
}

} // namespace

AppsScreen::AppsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("AppsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    m_column->setSpacing(space::xl);
    // No header is added here: applySession() inserts it at index 0, above this navigation.
    m_column->addWidget(new PublicSiteNav(QStringLiteral("apps")));
    // Filled from the fixed list, so the cards read "Coming soon" until load() delivers its
    // results.
    m_desktopGrid = new AppsGrid(container, desktopDownloads());
    m_desktopGrid->setObjectName(QStringLiteral("apps-desktop-grid"));
    m_column->addWidget(new SectionCard(QStringLiteral("Desktop"),
                                        QStringLiteral("Windows, macOS, and Linux installers."),
                                        padded(m_desktopGrid)));
    m_mobileGrid = new AppsGrid(container, mobileDownloads());
    m_mobileGrid->setObjectName(QStringLiteral("apps-mobile-grid"));
    m_column->addWidget(new SectionCard(QStringLiteral("Mobile"),
                                        QStringLiteral("Android APK for phones and tablets."),
                                        padded(m_mobileGrid)));
    m_column->addWidget(new SectionCard(
        QStringLiteral("Already in the browser?"),
        QStringLiteral(
            "The web app works on any device — use these downloads when you want a native package."),
        padded(buildBrowserCard())));
    // Takes up the spare height on a tall window, so the sections stay together at the top.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    // Has to follow setWidget(), which turns the background filling on for the widget it is given.
    content->setAutoFillBackground(false);

    container.watch(authProvider, this, [this] { applySession(); });
    // Sets the initial state, since the page needs a header before any change of session. It must
    // run after buildBrowserCard(), whose buttons it shows and hides, and after m_column is
    // filled, so that the header lands on top.
    applySession();
}

// Makes all three buttons whatever the session; applySession() then shows either Dashboard or
// Login, while Docs stays in both cases. It fills the members applySession() relies on, so it has
// to be called exactly once, before that.
QWidget* AppsScreen::buildBrowserCard()
{
    auto* row = new QWidget;
    auto* wrap = new WrapLayout(row, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_dashboardButton =
        appButton(QStringLiteral("Dashboard"), {.size = ButtonSize::Small,
                                                .icon = IconId("layout-dashboard"),
                                                .name = QStringLiteral("apps-dashboard-button")});
    m_docsButton = appButton(
        QStringLiteral("Docs"),
        {.size = ButtonSize::Small, .icon = IconId("book-open"), .name = QStringLiteral("apps-docs-button")});
    m_loginButton = appButton(
        QStringLiteral("Login"),
        {.size = ButtonSize::Small, .icon = IconId("log-in"), .name = QStringLiteral("apps-login-button")});
    wrap->addWidget(m_dashboardButton);
    wrap->addWidget(m_docsButton);
    wrap->addWidget(m_loginButton);
    connect(m_dashboardButton, &QPushButton::clicked, this, [this] { go(QStringLiteral("/")); });
    connect(m_docsButton, &QPushButton::clicked, this, [this] { go(QStringLiteral("/docs")); });
    connect(m_loginButton, &QPushButton::clicked, this, [this] { go(QStringLiteral("/login")); });
    return row;
}

// applySession() keeps one of the two headers in place, the public one while signed out and the
// shell one while signed in, so the caller gets the one now on the page.
QWidget* AppsScreen::header() const
{
    if (m_publicHeader)
        return m_publicHeader;
    return m_shellHeader;
}

// Signing in or out swaps the header and the browser buttons; everything else, the
// probes' results included, stays as it is.
void AppsScreen::applySession()
{
    const bool signedIn = container().read(authProvider).isSignedIn();
    // The test for an existing header makes repeated calls harmless: a change in authProvider that
    // leaves the user signed in builds nothing new.
    if (signedIn && !m_shellHeader) {
        // Deleting a widget also takes it out of its layout, so the new header can go in at index
        // 0 without leaving a gap.
        delete m_publicHeader;
        m_shellHeader = new PageHeader(kDescription, buildNote());
        m_shellHeader->setObjectName(QStringLiteral("apps-page-header"));
        m_column->insertWidget(0, m_shellHeader);
    } else if (!signedIn && !m_publicHeader) {
        delete m_shellHeader;
        m_publicHeader = publicPageHeader(QStringLiteral("Apps"), kDescription, {buildNote()});
        m_column->insertWidget(0, m_publicHeader);
    }
    m_dashboardButton->setVisible(signedIn);
    m_loginButton->setVisible(!signedIn);
}

void AppsScreen::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    // A page can be shown many times, but the site is asked once for each page object. The flag is
    // set before the timer fires, so a second showing in between does not queue another load.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // After the first drawing, so the page shows its packages while it asks.
    QTimer::singleShot(0, this, [this] { load(); });
}

// Reads the server choice, then runs the two groups one after the other.
void AppsScreen::load()
{
    QString root;
    RemoteTimeouts timeouts;
    TimerSource* timers = nullptr;
    // Reading the environment can throw. Nothing has been sent or changed by then, so leaving
    // early keeps the cards as they were built.
    try {
        const ApiEnv env = container().read(apiEnvProvider).get();
        const SessionSeams& seams = container().read(sessionSeamsProvider);
        root = seams.siteRoots().of(env);
        timeouts = seams.remoteOptions().probe;
        timers = seams.remoteOptions().timers;
    } catch (...) {
        return; // without a server choice every package stays "Coming soon"
    }
    // probeOne() adds its own slash, so a root that ends in one would give a double slash in the
    // address. The loop also removes several; a root of nothing but slashes becomes empty, which
    // probeOne() turns away without a request.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QList<AppDownload> mobile = mobileDownloads();
    // The mobile probe starts inside the desktop handler, so the two groups never ask the site at
    // the same time. The values it needs are captured by copy, as load() has returned by then.
    futures::whenSettled(
        probeGroup(root, desktopDownloads(), timeouts, timers), this,
        [this, root, mobile, timeouts, timers](const QList<AppDownload>& desktop) {
            futures::whenSettled(
                probeGroup(root, mobile, timeouts, timers), this,
                [this, desktop](const QList<AppDownload>& probedMobile) {
                    // Both grids change in one step once the mobile group is done, so desktop
                    // results wait for it. An error in either group ends in an empty handler and
                    // leaves the cards of both as they are.
                    m_desktop = desktop;
                    m_mobile = probedMobile;
                    m_desktopGrid->setDownloads(desktop);
                    m_mobileGrid->setDownloads(probedMobile);
                },
                [](const std::exception_ptr&) {});
        },
        [](const std::exception_ptr&) {});
}

} // namespace rurevuru

#include "moc_apps_screen.cpp"
