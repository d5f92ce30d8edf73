#include "support/ui/screen_fixture.h"

#include "app/app_startup.h"
#include "app/app_window.h"
#include "app/navigation_shell.h"
#include "app/router_host.h"
#include "app/rurevuru_app.h"
#include "data/remote/remote_request.h"
#include "data/store/app_database.h"
#include "features/shell/app_shell.h"
#include "state/auth_controller.h"
#include "state/campaign_providers.h"
#include "state/object_value.h"
#include "state/platform.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/url_opener_provider.h"
#include "support/ui/screenshot.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "ui/route_page.h"
#include "widgets/app_select.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace rurevuru::test {

namespace {

// Hands the container the fixture's own file dialogs, which outlive it.
class BorrowedFileDialogs final : public FileDialogs
{
public:
    explicit BorrowedFileDialogs(FileDialogs& dialogs) : m_dialogs(dialogs) {}
    std::optional<QString> saveFile(const QString& title, const QString& suggestedName,
                                    const QStringList& extensions) override
    {
        return m_dialogs.saveFile(title, suggestedName, extensions);
    }
    std::optional<QString> openFile(const QString& title, const QStringList& extensions) override
    {
        return m_dialogs.openFile(title, extensions);
    }

private:
    FileDialogs& m_dialogs;
};

class BorrowedPrinting final : public Printing
{
public:
    explicit BorrowedPrinting(Printing& printing) : m_printing(printing) {}
    void print(const QString& jobName, PaintPages paint, std::function<void()> done) override
    {
        m_printing.print(jobName, std::move(paint), std::move(done));
    }

private:
    Printing& m_printing;
};

class BorrowedUrlOpener final : public UrlOpener
{
public:
    explicit BorrowedUrlOpener(UrlOpener& opener) : m_opener(opener) {}
    bool open(const QUrl& url) override { return m_opener.open(url); }

private:
    UrlOpener& m_opener;
};

} // namespace

ScreenFixture::ScreenFixture()
{
    timers.moveAlong(clock);
    EXPECT_TRUE(folder.isValid());
    EXPECT_TRUE(server.start());

    makeContainer();
}

void ScreenFixture::makeContainer()
{
    m_container = std::make_unique<StateContainer>();
    m_container->override(platformProvider, [this](StateContainer&) {
        return std::make_unique<Platform>(folder, clock, uuids, random, systemLocale);
    });
    m_container->override(sessionSeamsProvider, [this](StateContainer&) {
        RemoteOptions remote;
        remote.standard =
            RemoteTimeouts{std::chrono::seconds(3), std::chrono::seconds(5), std::chrono::seconds(5)};
        remote.catalog = remote.standard;
        // The limits run on the test's timers: a request that hangs ends when the test
        // advances them, never by waiting out a real time-out.
        remote.timers = &timers;
        return std::make_unique<SessionSeams>(tokens, log, timers, server.siteRoots(), remote);
    });
    m_container->override(fileDialogsProvider, [this](StateContainer&) {
        return std::make_unique<ObjectValue<FileDialogs>>(std::make_unique<BorrowedFileDialogs>(fileDialogs));
    });
    m_container->override(printingProvider, [this](StateContainer&) {
        return std::make_unique<ObjectValue<Printing>>(std::make_unique<BorrowedPrinting>(printing));
    });
    m_container->override(urlOpenerProvider, [this](StateContainer&) {
        return std::make_unique<ObjectValue<UrlOpener>>(std::make_unique<BorrowedUrlOpener>(urlOpener));
    });
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::TearDown()
{
    // The window and its pages go first, then the values they watched, as at exit.
    m_startup.reset();
    settleEvents();
    endRunningRequests();
    if (m_container)
        m_container->teardown();
    settleEvents();
    endRunningRequests();
}

// A request still running belongs to the application, which outlives the test, but it runs
// on the test's timers and talks to the test's server, both gone with the test: left alone,
// a late reply restarted a timer in freed memory during the next test or at exit. It ends
// here, as the end of a session ends its own.
void ScreenFixture::endRunningRequests()
{
    for (RemoteRequest* request :
         QCoreApplication::instance()->findChildren<RemoteRequest*>(Qt::FindDirectChildrenOnly))
        request->cancel();
    settleEvents();
}

void ScreenFixture::startWindow()
{
    ASSERT_FALSE(m_startup) << "The window is already built";
    m_startup = std::make_unique<AppStartup>(*m_container, folder.path(), folder.path());
    m_startup->start();
    // The window fits the screen it starts on, and the offscreen screen is smaller than a
    // desktop's: every test starts at the program's start size instead.
    window().resize(kStartWindowSize);
    // The root is made a few turns into the start, once the typefaces are registered.
    ASSERT_TRUE(test::waitUntil([this] { return m_startup->root() != nullptr; }, 10000));
    // Its first page (the sign-in page is made in parts) is whole once the window shows.
    ASSERT_TRUE(test::waitUntil([this] { return window().isVisible(); }, 10000));
    settleEvents();
    AuthController& session = auth();
    ASSERT_TRUE(test::waitUntil([&session] { return !session.isRestoring(); }, 10000));
    waitForTheShell();
}

void ScreenFixture::waitForTheShell()
{
    // Signed in, the shell and its first page are made over a few turns.
    if (auth().isSignedIn()) {
        ASSERT_TRUE(
            test::waitUntil([this] { return routerHost().currentView() == routerHost().shell(); }, 5000));
    }
    settleEvents();
}

void ScreenFixture::restart()
{
    m_startup.reset();
    settleEvents();
    m_container->teardown();
    settleEvents();
    makeContainer();
    startWindow();
    if (HasFatalFailure())
        return;
    AuthController& session = auth();
    ASSERT_TRUE(test::waitUntil([&session] { return !session.syncing(); }, 15000));
    settleEvents();
}

void ScreenFixture::startSignedOut()
{
    startWindow();
    ASSERT_FALSE(auth().isSignedIn());
}

void ScreenFixture::startSignedIn()
{
    startSignedIn(server.service().addUser(QString::fromLatin1(kEmail), QString::fromLatin1(kUsername),
                                           QString::fromLatin1(kPassword)));
}

void ScreenFixture::startSignedIn(const FakeUser& user)
{
    startWindow();
    if (HasFatalFailure())
        return;
    AuthController& session = auth();
    const QFuture<void> signIn = session.logIn(user.email, user.password);
    ASSERT_TRUE(test::waitUntil([&signIn] { return signIn.isFinished(); }, 15000));
    ASSERT_TRUE(session.isSignedIn()) << "The sign-in was refused";
    ASSERT_TRUE(test::waitUntil([&session] { return !session.syncing(); }, 15000));
    ASSERT_TRUE(test::waitUntil([this] { return currentPath() != QStringLiteral("/login"); }, 5000));
    waitForTheShell();
}

WindowStore ScreenFixture::db() const
{
    return WindowStore(m_container->read(databaseProvider).get());
}

sqlite3* ScreenFixture::connection() const
{
    return db().ready();
}

std::optional<Campaign> ScreenFixture::storedCampaign(const QString& uuid)
{
    // Held while the events run, so that the list is read once and kept up to date.
    StreamValue<std::vector<Campaign>>& list = m_container->read(campaignsProvider);
    settle();
    for (const Campaign& row : list.state().latestOr({}))
        if (row.uuid == uuid)
            return row;
    return std::nullopt;
}

Json ScreenFixture::stored(const QString& campaignUuid)
{
    const std::optional<Campaign> row = storedCampaign(campaignUuid);
    return row ? json::tryParse(row->dataJson).value_or(Json()) : Json();
}

AuthController& ScreenFixture::auth() const
{
    return m_container->read(authProvider);
}

QMainWindow& ScreenFixture::window() const
{
    return m_startup->window();
}

RurevuruApp& ScreenFixture::root() const
{
    return *m_startup->root();
}

RouterHost& ScreenFixture::routerHost() const
{
    return *root().routerHost();
}

void ScreenFixture::go(const QString& location)
{
    m_container->read(routerProvider).go(location);
    settleEvents();
    // A page that opens in steps shows a few turns after the visit.
    waitUntil([this] {
        const NavigationShell* shell = routerHost().navigationShell();
        return shell == nullptr || !shell->openingInSteps();
    });
}

QString ScreenFixture::currentPath() const
{
    return m_container->read(routerProvider).location().path;
}

RoutePage* ScreenFixture::currentPage() const
{
    return routerHost().currentPage();
}

QString ScreenFixture::currentPageName() const
{
    RoutePage* page = currentPage();
    return page ? page->objectName() : QString();
}

bool ScreenFixture::choose(const QString& selectName, const QString& label)
{
    return chooseInSelect(get<AppSelect>(selectName), label);
}

void ScreenFixture::advance(std::chrono::milliseconds by)
{
    timers.advance(by);
    settleEvents();
}

void ScreenFixture::setTheme(ThemeMode mode)
{
    m_container->read(themeModeProvider).setMode(mode);
    settleEvents();
    advance(std::chrono::milliseconds(ThemeController::kTransitionMs + ThemeController::kFrameMs));
    EXPECT_FALSE(root().themeController().isAnimating());
}

void ScreenFixture::resizeWindow(int width, int height)
{
    window().resize(width, height);
    settleEvents();
}

void ScreenFixture::grabThemes(const QString& name)
{
    const ThemeMode before = m_container->read(themeModeProvider).get();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(name + (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
    }
    setTheme(before);
}

QString ScreenFixture::grab(const QString& name)
{
    finishAnimations(&window());
    const QString path = saveScreenshot(&window(), name);
    EXPECT_FALSE(path.isEmpty()) << "Could not write the screenshot " << name.toStdString();
    return path;
}

bool ScreenFixture::onRealDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ScreenFixture::resizeRealWindow(int width, int height)
{
    window().resize(width, height);
    const QSize wanted(width, height);
    EXPECT_TRUE(waitUntil([this, wanted] { return window().size() == wanted; }, 5000))
        << "the display kept the window at " << window().width() << " x " << window().height();
    settleEvents();
}

QImage ScreenFixture::screenImage() const
{
    QScreen* screen = window().screen();
    return screen != nullptr ? screen->grabWindow(window().winId()).toImage() : QImage();
}

QString ScreenFixture::snackBarText() const
{
    OverlayLayer* layer = currentSnackBar(&window());
    if (layer == nullptr)
        return {};
    QStringList texts;
    for (const TextLabel* label : layer->panel()->findChildren<TextLabel*>())
        texts << label->text();
    return texts.join(QLatin1Char(' '));
}

} // namespace rurevuru::test
