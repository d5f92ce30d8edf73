#include "app/web_music_players.h"

#include "app/web/web_player_engine.h"
#include "state/state_container.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPointer>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#ifndef RUREVURU_WEB_PLUGIN_FILE
#error "the build names the web engine's plugin file"
#endif

QT_BEGIN_NAMESPACE
// Qt's own modules set the application's shared GL context through this exported function;
// there is no public setter, as Qt expects the context to be made when the application is.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace rurevuru {

namespace {

// The engine draws its pages with GL contexts that share their textures with the window's.
// Qt makes that shared context at start when asked before the application exists, which
// would load the GL libraries in every start; made here, it is ready before the engine
// loads and before the first view makes the window switch to GL, which is all it needs.
void prepareSharedGlContext()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->create(); // an invalid context makes the engine draw in software, as it would anyway
    qt_gl_set_global_share_context(context);
    // Keeps a player's scene when its view moves to another window. Qt warns that the
    // attribute comes late, as it does when the engine sets it itself after start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
}

class WebMusicPlayer final : public MusicPlayer
{
public:
    WebMusicPlayer(WebPlayerEngine& engine, std::shared_ptr<int> refusedWindows) : m_engine(engine)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        QPointer<WebMusicPlayer> self(this);
        m_view = engine.createView(
            [self](bool ok) {
                // Later navigations inside the player are its own business.
                if (!self || self->m_reported)
                    return;
                self->m_reported = true;
                emit self->loaded(ok);
            },
            [refusedWindows = std::move(refusedWindows)] { ++*refusedWindows; });
        column->addWidget(m_view);
    }

    void load(const QUrl& url) override { m_engine.load(m_view, url); }

private:
    WebPlayerEngine& m_engine;
    QWidget* m_view = nullptr;
    bool m_reported = false;
};

} // namespace

bool webEngineSandboxBlocksRoot()
{
#ifdef Q_OS_UNIX
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    return !flags.contains(QByteArrayLiteral("--no-sandbox"));
#else
    return false;
#endif
}

WebMusicPlayers::WebMusicPlayers(QString pluginFolder)
    : m_pluginFolder(std::move(pluginFolder)), m_refusedWindows(std::make_shared<int>(0))
{}

// The plugin stays loaded to the end of the process: the engine cannot be unloaded.
WebMusicPlayers::~WebMusicPlayers() = default;

QString WebMusicPlayers::pluginPath() const
{
    return QDir(m_pluginFolder).filePath(QStringLiteral(RUREVURU_WEB_PLUGIN_FILE));
}

std::unique_ptr<MusicPlayer> WebMusicPlayers::create()
{
    if (webEngineSandboxBlocksRoot())
        return nullptr;
    WebPlayerEngine* engine = loadEngine();
    if (!engine)
        return nullptr;
    return std::make_unique<WebMusicPlayer>(*engine, m_refusedWindows);
}

WebPlayerEngine* WebMusicPlayers::loadEngine()
{
    if (m_engine || m_loadFailed)
        return m_engine;
    prepareSharedGlContext();
    m_loader = std::make_unique<QPluginLoader>(pluginPath());
    m_engine = qobject_cast<WebPlayerEngine*>(m_loader->instance());
    if (!m_engine) {
        // Tried once: every player then falls back to the browser.
        m_loadFailed = true;
        qWarning("The web engine's players are not available: %s", qPrintable(m_loader->errorString()));
    }
    return m_engine;
}

void useWebMusicPlayers(StateContainer& container)
{
    container.override(musicPlayerFactoryProvider, [](StateContainer&) {
        return std::make_unique<ObjectValue<MusicPlayerFactory>>(
            std::make_unique<WebMusicPlayers>(QCoreApplication::applicationDirPath()));
    });
}

} // namespace rurevuru
