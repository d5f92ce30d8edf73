#include "app_test_support.h"

#include "app/app_startup.h"
#include "app/app_window.h"
#include "app/router_host.h"
#include "features/auth/auth_split_page.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/login_screen.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/store_providers.h"
#include "support/ui/screenshot.h"
#include "ui/route_page.h"
#include "widgets/tab_chain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace rurevuru {
namespace {

class AppRootTest : public test::AppFixture
{
};

bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(WindowIcon, FirstCandidateThatExistsWins)
{
    QTemporaryDir working;
    QTemporaryDir executable;
    ASSERT_TRUE(working.isValid() && executable.isValid());
    const QString runner = working.filePath(QStringLiteral("windows/runner/resources/app_icon.ico"));
    const QString assets = working.filePath(QStringLiteral("assets/icons/app_icon.ico"));
    const QString bundled = executable.filePath(QStringLiteral("data/assets/icons/app_icon.ico"));

    EXPECT_EQ(findWindowIcon(working.path(), executable.path()), QString());
    QWidget window;
    EXPECT_EQ(setWindowIcon(&window, working.path(), executable.path()), QString());

    ASSERT_TRUE(touch(bundled));
    EXPECT_EQ(findWindowIcon(working.path(), executable.path()), bundled);
    // A folder with the icon's name is not an icon.
    ASSERT_TRUE(QDir().mkpath(assets));
    EXPECT_EQ(findWindowIcon(working.path(), executable.path()), bundled);
    ASSERT_TRUE(QDir(assets).removeRecursively());
    ASSERT_TRUE(touch(assets));
    EXPECT_EQ(findWindowIcon(working.path(), executable.path()), assets);
    ASSERT_TRUE(touch(runner));
    EXPECT_EQ(findWindowIcon(working.path(), executable.path()), runner);
}

// The icon in the source tree. __FILE__ would not do: ccache makes it relative to the
// build folder so that clones share their compiled objects.
QString shippedIcon()
{
    return QStringLiteral(RUREVURU_ASSETS_DIR "/icons/app_icon.ico");
}

TEST(WindowIcon, TheShippedIconIsReadable)
{
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    const QString target = working.filePath(QStringLiteral("assets/icons/app_icon.ico"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(shippedIcon(), target));
    QWidget window;
    EXPECT_EQ(setWindowIcon(&window, working.path(), QStringLiteral("/nonexistent")), target);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

TEST(WindowOptions, CentredSizedAndTitled)
{
    EXPECT_EQ(centredGeometry(QRect(0, 0, 1920, 1080), QSize(1440, 900)), QRect(240, 90, 1440, 900));
    EXPECT_EQ(centredGeometry(QRect(1920, 24, 2560, 1416), QSize(1440, 900)), QRect(2480, 282, 1440, 900));
    QWidget window;
    prepareWindow(&window);
    EXPECT_EQ(window.minimumSize(), QSize(360, 640));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rurevuru"));
    // The screen here is smaller than the start size: the window takes what it offers.
    const QRect available = screenUnderPointer()->availableGeometry();
    const QRect start = fittedGeometry(available, QMargins());
    EXPECT_EQ(window.size(), start.size());
    EXPECT_EQ(window.pos(), start.topLeft());
}

TEST(WindowOptions, ShownFramedTheWindowFitsTheScreenFrameIncluded)
{
    // The offscreen platform frames a window as a window manager would, on a screen smaller
    // than the start size: once framed, the frame fits the screen too.
    QWidget window;
    prepareWindow(&window);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(window.frameGeometry()); }))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    EXPECT_GE(window.frameGeometry().top(), available.top()) << "the title bar stays on the screen";
}

TEST(WindowOptions, TheStartFitsTheAvailableAreaWithItsFrame)
{
    struct Case
    {
        QRect available;
        QMargins frame;
        QRect inside;
    };
    const Case cases[] = {
        // Room to spare: the start size, centred with its frame.
        {QRect(0, 0, 1920, 1080), QMargins(), QRect(240, 90, 1440, 900)},
        {QRect(0, 0, 1920, 1080), QMargins(1, 24, 1, 1), QRect(240, 101, 1440, 900)},
        // A 900-pixel screen whose panel takes 22: the frame's title bar and the window
        // both fit, the window shorter by what they take.
        {QRect(0, 22, 1440, 878), QMargins(1, 24, 1, 1), QRect(1, 46, 1438, 853)},
        {QRect(0, 0, 1440, 900), QMargins(0, 20, 0, 0), QRect(0, 20, 1440, 880)},
        // A second screen to the right: placed on it.
        {QRect(1920, 0, 1366, 768), QMargins(4, 30, 4, 4), QRect(1924, 30, 1358, 734)},
        // Smaller than the minimum: the minimum, its title bar kept on the screen.
        {QRect(0, 0, 300, 500), QMargins(2, 20, 2, 2), QRect(2, 20, 360, 640)},
    };
    for (const Case& c : cases) {
        const QRect inside = fittedGeometry(c.available, c.frame);
        EXPECT_EQ(inside, c.inside) << c.available.width() << "x" << c.available.height();
        const QSize framedMinimum = QSize(360, 640).grownBy(c.frame);
        if (c.available.width() >= framedMinimum.width() && c.available.height() >= framedMinimum.height()) {
            EXPECT_TRUE(c.available.contains(inside.marginsAdded(c.frame))) << "the frame fits too";
        }
    }
}

TEST_F(AppRootTest, StartupShowsTheSignInPageAndTheStoreOpensWithTheThemeMode)
{
    EXPECT_FALSE(container->contains(databaseProvider));
    {
        AppStartup startup(*container, QDir::currentPath(), QStringLiteral("/nonexistent"));
        startup.start();
        // Made over a few turns, one at a time: the root is built before the window is shown.
        QDeadlineTimer deadline(10000);
        while (startup.root() == nullptr && !deadline.hasExpired()) {
            EXPECT_FALSE(startup.window().isVisible());
            QCoreApplication::processEvents();
        }
        ASSERT_NE(startup.root(), nullptr);
        EXPECT_FALSE(startup.window().isVisible());
        EXPECT_TRUE(container->contains(themeModeProvider));
        EXPECT_TRUE(container->contains(databaseProvider));
        EXPECT_TRUE(container->contains(routerProvider));
        // Its first page is made in the turns after it.
        EXPECT_TRUE(QTest::qWaitFor([&startup] { return startup.window().isVisible(); }, 10000));
        EXPECT_EQ(startup.window().windowTitle(), QStringLiteral("Rurevuru"));
        ASSERT_NE(startup.root(), nullptr);
        EXPECT_EQ(startup.root()->routerHost()->router().location().path, QStringLiteral("/login"));
        EXPECT_EQ(startup.root()->routerHost()->currentPage()->objectName(), QStringLiteral("LoginScreen"));
    }
    settle();
}

// The program may end in any turn of its start (a window closed at once): whatever step is
// on its way is dropped with the window, and nothing of it runs later.
TEST_F(AppRootTest, StartupEndedInAnyTurnLeavesNothingToRun)
{
    for (const int turns : {0, 1, 3, 6}) {
        SCOPED_TRACE(turns);
        auto startup =
            std::make_unique<AppStartup>(*container, QDir::currentPath(), QStringLiteral("/nonexistent"));
        startup->start();
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(startup->root(), nullptr);
        startup.reset();
        settle();
    }
    // And in any turn after the root, while its sign-in page is made: no part of the page is
    // left behind as a window of its own.
    const int windows = int(QApplication::topLevelWidgets().size());
    for (int turns = 0;; ++turns) {
        SCOPED_TRACE(turns);
        auto startup =
            std::make_unique<AppStartup>(*container, QDir::currentPath(), QStringLiteral("/nonexistent"));
        startup->start();
        ASSERT_TRUE(QTest::qWaitFor([&startup] { return startup->root() != nullptr; }, 10000));
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
        const bool shown = startup->window().isVisible();
        startup.reset();
        settle();
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
        if (shown)
            break;
    }
}

QString nameOf(const QWidget* widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') + widget->objectName();
}

// What Tab reaches in a window, by name, in order.
QStringList tabOrderOf(QWidget* root)
{
    QStringList names;
    for (QWidget* stop : tabStopsWithin(root))
        names.append(nameOf(stop));
    return names;
}

// The sign-in page the start shows is made in parts, a turn each, before the window shows:
// shown, it is whole, laid out as it stays, in the tab order of the page made at once and
// with the focus where that page has it, ready for typing.
TEST_F(AppRootTest, StartupMakesTheSignInPageInPartsAndShowsItWhole)
{
    QStringList atOnce;
    QString focusAtOnce;
    {
        startRoot(1440, 900);
        auto* page = qobject_cast<LoginScreen*>(root->routerHost()->currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->opening());
        atOnce = tabOrderOf(window.get());
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() != nullptr; }, 10000));
        focusAtOnce = nameOf(QApplication::focusWidget());
        root.reset();
        window.reset();
        settle();
    }
    // The page's scroll areas, the form, the links under the card, then the corner controls.
    const QStringList names = {QString(),
                               QStringLiteral("auth-form-pane"),
                               QStringLiteral("login-field"),
                               QStringLiteral("login-forgot-link"),
                               QStringLiteral("password-field"),
                               QStringLiteral("login-button"),
                               QStringLiteral("login-waitlist-link"),
                               QStringLiteral("auth-link-apps"),
                               QStringLiteral("auth-link-docs"),
                               QStringLiteral("auth-link-terms"),
                               QStringLiteral("auth-link-privacy"),
                               QStringLiteral("locale-switcher"),
                               QStringLiteral("theme-toggle")};
    ASSERT_EQ(atOnce.size(), names.size()) << atOnce.join(QLatin1Char(' ')).toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(atOnce[i].endsWith(QLatin1Char('/') + names[i])) << atOnce[i].toStdString();

    AppStartup startup(*container, QDir::currentPath(), QStringLiteral("/nonexistent"));
    startup.start();
    // The offscreen screen is smaller than a desktop's.
    startup.window().resize(1440, 900);
    ASSERT_TRUE(QTest::qWaitFor([&startup] { return startup.root() != nullptr; }, 10000));
    auto* page = qobject_cast<LoginScreen*>(startup.root()->routerHost()->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->opening());
    EXPECT_EQ(page->loginField(), nullptr);
    int turns = 0;
    while (!startup.window().isVisible() && turns < 100) {
        QCoreApplication::processEvents();
        ++turns;
    }
    ASSERT_TRUE(startup.window().isVisible());
    EXPECT_GT(turns, 4) << "a part a turn";
    ASSERT_EQ(startup.root()->routerHost()->currentPage(), page);
    EXPECT_FALSE(page->opening());
    ASSERT_NE(page->loginField(), nullptr);
    EXPECT_TRUE(page->loginField()->isVisible());
    // Its first frame is the page as it stays: the card split beside the brand at its height,
    // the form in it at its place.
    AuthSplitPage* split = page->splitPage();
    EXPECT_TRUE(split->isSplit());
    EXPECT_EQ(split->cardBox().height(), AuthSplitPage::kCardHeight);
    const QRect card = split->cardBox();
    const QPoint field = page->loginField()->mapTo(&startup.window(), QPoint());
    settle();
    EXPECT_EQ(split->cardBox(), card);
    EXPECT_EQ(page->loginField()->mapTo(&startup.window(), QPoint()), field);
    EXPECT_EQ(tabOrderOf(&startup.window()), atOnce);
    // The focus goes where it goes on the page made at once (typing into the shown page is
    // the sign-in pages' tests' own).
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000));
    EXPECT_EQ(nameOf(QApplication::focusWidget()), focusAtOnce);
}

TEST_F(AppRootTest, ThemeFollowsModeAndAccentWithTheTwoHundredMillisecondChange)
{
    startRoot();
    // Dark unless something else is stored.
    EXPECT_TRUE(root->themeController().theme().isDark());
    EXPECT_FALSE(root->themeController().isAnimating());

    container->read(themeModeProvider).setMode(ThemeMode::light);
    EXPECT_FALSE(root->themeController().theme().isDark());
    EXPECT_TRUE(root->themeController().isAnimating());
    timers.advance(std::chrono::milliseconds(ThemeController::kTransitionMs - 1));
    EXPECT_TRUE(root->themeController().isAnimating());
    timers.advance(std::chrono::milliseconds(ThemeController::kFrameMs));
    EXPECT_FALSE(root->themeController().isAnimating());

    container->read(themeColorProvider).setHex(QStringLiteral("#3366cc"));
    EXPECT_EQ(root->themeController().tokens().primary, QColor(0x33, 0x66, 0xcc));
    EXPECT_EQ(root->wantedTheme(), AppTheme::light(QColor(0x33, 0x66, 0xcc)));
    container->read(themeColorProvider).reset();
    EXPECT_EQ(root->wantedTheme(), AppTheme::light());
}

TEST_F(AppRootTest, ReturningToTheForegroundChecksAndFlushesOnce)
{
    startRoot();
    ConnectivityController& connectivity = container->read(connectivityProvider).controller();
    SyncController& sync = container->read(syncControllerProvider).get();
    // The check the controller makes when it is created ends first (nothing answers).
    ASSERT_TRUE(QTest::qWaitFor([&connectivity] { return !connectivity.isChecking(); }, 10000));
    ASSERT_FALSE(sync.flushPending());

    const int start = root->resumeCount();
    // The first activation at start is no return.
    root->applicationStateChanged(Qt::ApplicationActive);
    root->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(root->resumeCount(), start);
    EXPECT_FALSE(connectivity.isChecking());
    EXPECT_FALSE(sync.flushPending());

    root->applicationStateChanged(Qt::ApplicationInactive);
    root->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(root->resumeCount(), start + 1);
    EXPECT_TRUE(connectivity.isChecking());
    EXPECT_TRUE(sync.flushPending());

    root->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(root->resumeCount(), start + 1);
    root->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(root->resumeCount(), start + 2);
    ASSERT_TRUE(QTest::qWaitFor([&connectivity] { return !connectivity.isChecking(); }, 10000));
}

TEST_F(AppRootTest, ScreenshotsMatchTheirReferences)
{
    setSession(SessionStatus::signedIn);
    startRoot(1100, 640);
    RouterState& router = container->read(routerProvider);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        container->read(themeModeProvider).setMode(mode);
        timers.advance(std::chrono::milliseconds(ThemeController::kTransitionMs + ThemeController::kFrameMs));
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        // A page whose content does not depend on stored data, inside the whole shell.
        router.go(QStringLiteral("/settings/about"));
        // The settings frame shows first; its panel comes a few turns after it paints.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                const QList<QWidget*> panels = window->findChildren<QWidget*>(QStringLiteral("AboutPage"));
                return std::any_of(panels.cbegin(), panels.cend(),
                                   [](QWidget* panel) { return panel->isVisible(); });
            },
            10000));
        settle();
        EXPECT_TRUE(test::matchesReference(window.get(), QStringLiteral("app"),
                                           QStringLiteral("app_shell_") + suffix));
        router.go(QStringLiteral("/characters/abc/more"));
        settle();
        EXPECT_TRUE(test::matchesReference(window.get(), QStringLiteral("app"),
                                           QStringLiteral("app_error_page_") + suffix));
    }
}

} // namespace
} // namespace rurevuru
