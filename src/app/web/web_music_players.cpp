/*
 * Builds music players as widgets that each hold one web view, unless the process could not run
 * the engine. The factory and the pages it makes share one counter of refused windows, so a page
 * can still count after the factory is gone. A player passes on the result of its first finished
 * load and stays silent about later ones.
 */
#include "app/web/web_music_players.h"

#include "state/state_container.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace rurevuru {

namespace {

class PlayerPage final : public QWebEnginePage
{
public:
    PlayerPage(std::shared_ptr<int> refusedWindows, QObject* parent)
        : QWebEnginePage(parent), m_refusedWindows(std::move(refusedWindows))
    {}

protected:
    // A player opens no windows: no pop-ups, no new tabs.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        ++*m_refusedWindows;
        return nullptr;
    }

private:
    std::shared_ptr<int> m_refusedWindows;
};

class WebMusicPlayer final : public MusicPlayer
{
public:
    explicit WebMusicPlayer(std::shared_ptr<int> refusedWindows)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        auto* page = new PlayerPage(std::move(refusedWindows), m_view);
        page->setBackgroundColor(Qt::transparent);
        m_view->setPage(page);
        column->addWidget(m_view);
        connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            // Later navigations inside the player are its own business.
            if (m_reported)
                return;
            // Set before the signal goes out, so a slot that leads to another finished load cannot
            // cause a second report.
            m_reported = true;
            emit loaded(ok);
        });
    }

    void load(const QUrl& url) override { m_view->load(url); }

private:
    QWebEngineView* m_view;
    bool m_reported = false;
};

} // namespace

bool webEngineSandboxBlocksRoot()
{
#ifdef Q_OS_UNIX
    // The variable only has to be set: any value, even "0", counts as the sandbox being off here.
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    // Flags are compared as whole entries: "--disable-gpu --no-sandbox" splits into two and gives
    // false, while an unset variable gives one empty entry and so true for root.
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    return !flags.contains(QByteArrayLiteral("--no-sandbox"));
#else
    return false;
#endif
}

WebMusicPlayers::WebMusicPlayers() : m_refusedWindows(std::make_shared<int>(0)) {}

std::unique_ptr<MusicPlayer> WebMusicPlayers::create()
{
    if (webEngineSandboxBlocksRoot())
        return nullptr;
    return std::make_unique<WebMusicPlayer>(m_refusedWindows);
}

void useWebMusicPlayers(StateContainer& container)
{
    container.override(musicPlayerFactoryProvider, [](StateContainer&) {
        return std::make_unique<ObjectValue<MusicPlayerFactory>>(std::make_unique<WebMusicPlayers>());
    });
}

} // namespace rurevuru
