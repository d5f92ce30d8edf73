#include "app/rurevuru_app.h"

#include "app/list_pages_warmup.h"
#include "app/list_summaries_warmup.h"
#include "app/router_host.h"
#include "data/documents/sidebar_nav_item.h"
#include "platform/app_support_folder.h"
#include "state/platform.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/theme_hex.h"
#include "theme/text_warmup.h"
#include "ui/app_navigation.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QMainWindow>
#include <QPalette>

#include <functional>

namespace rurevuru {

namespace {

// Read before our own palette is applied, so it is the platform's.
Brightness platformBrightness()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Brightness::Dark
                                                                                : Brightness::Light;
}

// The icons a signed-in window's first frame draws: the navigation's entries and the bars'
// buttons.
QList<IconId> firstFrameIcons()
{
    QList<IconId> icons;
    for (const SidebarNavItem& item : sidebarNavItems()) {
        if (!item.parentId)
            icons.append(IconId(item.icon));
    }
    for (const char* name : {"chevrons-up-down", "panel-left", "bell", "calculator", "maximize", "sun",
                             "moon", "ellipsis", "panel-right-close", "play", "pause"})
        icons.append(IconId(name));
    return icons;
}

// Runs `shown` once, when the window first shows, unless `owner` has gone by then.
class ShownWatch final : public QObject
{
public:
    ShownWatch(QWidget* window, QObject* owner, std::function<void()> shown)
        : QObject(owner), m_window(window), m_shown(std::move(shown))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            const std::function<void()> shown = std::move(m_shown);
            deleteLater();
            shown();
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_shown;
};

} // namespace

RurevuruApp::RurevuruApp(StateContainer& container, QMainWindow& window, PageMaker maker, QObject* parent)
    : QObject(parent), m_container(container), m_systemBrightness(platformBrightness()),
      m_theme(container.read(platformProvider).clock(), container.read(sessionSeamsProvider).timers())
{
    // The toolkit's own texts and formats are US English whatever language the user picks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    attachStateContainer(&window, container);
    OverlayHost::of(&window)->setTimers(container.read(sessionSeamsProvider).timers());
    // The style sheet's pictures are drawn once per look, not on every start.
    if (const QString folder = themeImageFolder(container); !folder.isEmpty())
        m_theme.setImageFolder(folder);

    m_mode = &container.watch(themeModeProvider, this, [this] { applyTheme(true); });
    m_color = &container.watch(themeColorProvider, this, [this] { applyTheme(true); });
    applyTheme(false);
    // Before the first page's first paint, whichever page it is: that turn then draws
    // without loading fonts or rasterising glyphs. In steps once the window shows, while
    // the session is restored or the user signs in, not in the turns before it shows, which
    // make the window's first page.
    if (window.isVisible())
        warmTextCachesInSteps(this, firstFrameIcons());
    else
        new ShownWatch(&window, this, [this] { warmTextCachesInSteps(this, firstFrameIcons()); });

    // Inside the window from the start: the first route is shown while the host is made, and
    // the shell picks its frame by the window's width, so a host outside it would first build
    // the narrow frame and then throw it away.
    m_host = new RouterHost(container, std::move(maker), &window);
    window.setCentralWidget(m_host);
    TimerSource& timers = container.read(sessionSeamsProvider).timers();
    new ListSummariesWarmup(container, timers, this);
    new ListPagesWarmup(container, *m_host, timers, this);

    m_resume = resumeActionsOf(container);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &RurevuruApp::applicationStateChanged);
}

RurevuruApp::~RurevuruApp() = default;

QString RurevuruApp::themeImageFolder(StateContainer& container)
{
    const QString base = container.read(platformProvider).folder().path();
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("rurevuru/cache/theme"));
}

ThemeData RurevuruApp::wantedTheme() const
{
    std::optional<QColor> accent;
    if (const auto argb = parseThemeHex(m_color->get()))
        accent = QColor::fromRgba(*argb);
    Brightness brightness = m_systemBrightness;
    if (m_mode->get() == ThemeMode::light)
        brightness = Brightness::Light;
    else if (m_mode->get() == ThemeMode::dark)
        brightness = Brightness::Dark;
    return brightness == Brightness::Dark ? AppTheme::dark(accent) : AppTheme::light(accent);
}

void RurevuruApp::applyTheme(bool animate)
{
    m_theme.setTheme(wantedTheme(), animate);
}

void RurevuruApp::applicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    // Only a return to the foreground counts, not the first activation at start.
    const bool resumed = active && !m_active && m_wasActive;
    m_active = active;
    if (active)
        m_wasActive = true;
    if (!resumed)
        return;
    ++m_resumes;
    if (m_resume.checkConnectivity)
        m_resume.checkConnectivity();
    if (m_resume.flushWhenOnline)
        m_resume.flushWhenOnline();
}

} // namespace rurevuru

#include "moc_rurevuru_app.cpp"
