#pragma once

#include "data/json/json_util.h"
#include "data/session/session_token_store.h"
#include "data/store/live_query.h"
#include "data/store/models.h"
#include "state/live_query_source.h"
#include "state/preference_controllers.h"
#include "state/provider.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/stream_value.h"
#include "support/fake_dev_log.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_seams.h"
#include "support/fake_server.h"
#include "support/fake_system_locale.h"
#include "support/fake_timer_source.h"
#include "support/fake_url_opener.h"
#include "support/ui/fake_printing.h"
#include "support/ui/window_store.h"
#include "support/ui/widget_driver.h"

#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace rurevuru {

class AppDatabase;
class AppSelect;
class AppStartup;
class AuthController;
class OverlayLayer;
class RoutePage;
class RouterHost;
class RurevuruApp;

namespace test {

// The program's real window, built as start-up builds it, on fakes: a temporary
// application-support folder, a clock and timers that move only when the test says so,
// scripted UUIDs and random numbers, a token store in memory, a developer log, scripted
// file dialogs, a recording browser hand-over, and the test server on 127.0.0.1 as the service. A test starts
// it signed out or signed in (through the real sign-in), then drives the screens by objectName.
//
//     class LoginScreenTest : public test::ScreenFixture {};
//     TEST_F(LoginScreenTest, ...) { startSignedOut(); type("email", "gm@example.com"); ... }
class ScreenFixture : public ::testing::Test
{
public:
    static constexpr const char* kEmail = "gm@example.com";
    static constexpr const char* kUsername = "gamemaster";
    static constexpr const char* kPassword = "correct horse";

protected:
    ScreenFixture();
    ~ScreenFixture() override;
    void TearDown() override;

    // Builds the window and waits until the session's restore has ended; the sign-in page
    // is then on screen.
    void startSignedOut();
    // Adds the account to the service (the one of kEmail unless given), builds the window
    // and signs in as the user would, waiting until the first sync has ended and the
    // program has left the sign-in page.
    void startSignedIn();
    void startSignedIn(const FakeUser& user);
    // Closes the window and lets go of every value, then starts again over the same folder,
    // token store, clock and server, as the program's next start does, and waits until the
    // session's restore and its sync have ended.
    void restart();

    StateContainer& state() const { return *m_container; }
    AuthController& auth() const;
    // The window's store (the calls tests make on it; it turns into the store itself).
    WindowStore db() const;
    // Its open connection, for reading the tables directly.
    sqlite3* connection() const;

    // A campaign's row as the campaign list holds it once the events in flight have run;
    // none when there is no such campaign.
    std::optional<Campaign> storedCampaign(const QString& uuid);
    // That campaign's document as stored (data_json read as written); null when there is
    // no such campaign or its text is not JSON.
    Json stored(const QString& campaignUuid);

    // Makes the store's live query behind a stream value fail on its first run with
    // `message`, as a store that cannot be read does: the value then holds that error and
    // the screen showing it its error face. Name the value by its provider (or family),
    // before anything reads it.
    template <typename T> void failQuery(const Provider<StreamValue<T>>& provider, const QString& message)
    {
        m_container->override(provider,
                              [message](StateContainer& c) { return failingStream<T>(c, message); });
    }
    template <typename T, typename Key>
    void failQuery(const Family<StreamValue<T>, Key>& family, const QString& message)
    {
        m_container->override(
            family, [message](StateContainer& c, const Key&) { return failingStream<T>(c, message); });
    }
    QMainWindow& window() const;
    RurevuruApp& root() const;
    RouterHost& routerHost() const;

    // Navigation, as a page's own go() does it.
    void go(const QString& location);
    QString currentPath() const;
    RoutePage* currentPage() const;
    QString currentPageName() const;

    // The widget of this type and objectName in the window (overlays included), a visible
    // one first; null when there is none.
    template <typename T = QWidget> T* find(const QString& objectName) const
    {
        T* hidden = nullptr;
        for (T* widget : window().findChildren<T*>(objectName)) {
            if (widget->isVisible())
                return widget;
            if (!hidden)
                hidden = widget;
        }
        return hidden;
    }
    // As find, and a failure of the test when there is none.
    template <typename T = QWidget> T* get(const QString& objectName) const
    {
        T* widget = find<T>(objectName);
        if (!widget)
            ADD_FAILURE() << "No widget named " << objectName.toStdString();
        return widget;
    }

    bool click(const QString& objectName) { return test::click(get(objectName)); }
    bool type(const QString& objectName, const QString& text) { return typeText(get(objectName), text); }
    bool clear(const QString& objectName) { return clearText(get(objectName)); }
    bool waitUntil(const std::function<bool()>& condition, int limitMs = 5000)
    {
        return test::waitUntil(condition, limitMs);
    }
    void settle() { settleEvents(); }

    // The overlay on top and the answers to it.
    OverlayLayer* overlay() const { return topOverlay(&window()); }
    // The text of the snack bar on screen; empty when none is.
    QString snackBarText() const;
    bool confirm() { return answerConfirm(&window(), true); }
    bool cancelConfirm() { return answerConfirm(&window(), false); }
    bool pickMenu(const QString& label) { return pickMenuEntry(&window(), label); }
    bool choose(const QString& selectName, const QString& label);

    // Moves the fake clock and every timer of the program on, then lets the events run.
    void advance(std::chrono::milliseconds by);
    // Switches to the light or dark theme and lets the change finish.
    void setTheme(ThemeMode mode);
    void resizeWindow(int width, int height);
    // Writes the window to <build>/screenshots/<name>.png once every animation has ended;
    // the written path, empty when it could not be written.
    QString grab(const QString& name);
    // Grabs the window in the light and the dark theme, as <name>_light and <name>_dark,
    // and goes back to the theme it was in.
    void grabThemes(const QString& name);

    // Whether the window is on a real X display (the ctest <area>_real_window runs the tests
    // named "...RealWindow..." on a virtual X server); offscreen such a test skips.
    static bool onRealDisplay();
    // Resizes the window on the display and waits until the display has given it that size.
    void resizeRealWindow(int width, int height);
    // What the display shows of the window now (not a fresh painting of its widgets).
    QImage screenImage() const;

    // The seams, for a test to script or inspect. File dialogs answer what is set here.
    TempAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    FakeRandomSource random;
    FakeSystemLocale systemLocale;
    MemoryTokenStore tokens;
    FakeDevLog log;
    FakeTimerSource timers;
    FakeFileDialogs fileDialogs;
    // Prints every job at once into a PDF it keeps.
    FakePrinting printing;
    // Records every address handed to the browser.
    FakeUrlOpener urlOpener;
    FakeServer server;

private:
    void endRunningRequests();
    // A container whose seams are the fixture's.
    void makeContainer();
    void startWindow();
    // Waits, when signed in, for the shell and its first page, which come over a few turns.
    void waitForTheShell();
    // A stream over a real live query of the store whose every run throws `message`.
    template <typename T>
    static std::unique_ptr<StreamValue<T>> failingStream(StateContainer& c, const QString& message);

    std::unique_ptr<StateContainer> m_container;
    std::unique_ptr<AppStartup> m_startup; // last: the window goes before the values it shows
};

template <typename T>
std::unique_ptr<StreamValue<T>> ScreenFixture::failingStream(StateContainer& c, const QString& message)
{
    AppDatabase* db = &c.read(databaseProvider).get();
    const std::string what = message.toStdString();
    return std::make_unique<StreamValue<T>>(liveQuerySource([db, what] {
        // Fails on its first run, so the tables it would read do not matter.
        return std::make_unique<LiveQuery<T>>(*db, StoreTables::anything(),
                                              [what]() -> T { throw std::runtime_error(what); });
    }));
}

} // namespace test
} // namespace rurevuru
