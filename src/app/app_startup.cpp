#include "app/app_startup.h"

#include "app/app_window.h"
#include "app/router_host.h"
#include "app/rurevuru_app.h"
#include "app/system_url_opener.h"
#include "app/widget_file_dialogs.h"
#include "app/widget_printing.h"
#include "features/auth/login_screen.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/url_opener_provider.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtNetwork/qtnetworkglobal.h>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

namespace rurevuru {

AppStartup::AppStartup(StateContainer& container, QString workingDir, QString executableDir)
    : m_container(container), m_workingDir(std::move(workingDir)), m_executableDir(std::move(executableDir))
{}

AppStartup::~AppStartup()
{
    // The pages go before the values they watch.
    m_root.reset();
    // The workers use the application object, which goes after this.
    waitForAppFontsLoad();
    m_tlsReady.waitForFinished();
    m_imagePlugins.waitForFinished();
}

void AppStartup::start()
{
    prepareWindow(&m_window);
    // The start is spread over the turns before the window shows, each well within a frame
    // where together they took several: the typefaces are registered on a worker while this
    // thread opens the store, reads the icon table and readies the window, and the root,
    // whose theme asks for the typefaces, is made once they are in. The window shows in the
    // turn after.
    startLoadingAppFonts();
#if QT_CONFIG(ssl)
    // The session's first request reads the default TLS set-up, which loads and seeds the
    // TLS library: a worker does that meanwhile (Qt guards it for threads).
    m_tlsReady = QtConcurrent::run([] { (void)QSslConfiguration::defaultConfiguration(); });
#endif
    // On the first start the theme draws the style sheet's pictures and writes them as PNG,
    // and finding the PNG writer loads every image plugin with the libraries they need: a
    // worker loads them meanwhile (the loader is guarded for threads, and hands the plugins
    // to this thread). Later starts find the pictures and load no plugin.
    if (!QDir(RurevuruApp::themeImageFolder(m_container)).exists())
        m_imagePlugins = QtConcurrent::run([] { (void)QImageWriter::supportedImageFormats(); });
    prepareLater(0);
}

bool AppStartup::prepare(int step)
{
    switch (step) {
    case 0:
        // The store, opened for the theme's stored choices.
        m_container.read(themeModeProvider);
        m_container.read(themeColorProvider);
        return true;
    case 1:
        // The icon font's name table, which the root's first icons look up.
        Icons::codepoint(QStringLiteral("sun"));
        return true;
    case 2:
        setWindowIcon(&m_window, m_workingDir, m_executableDir);
        return true;
    case 3:
        m_window.winId();
        return true;
    default:
        if (step - 4 < kBackingStoreParts) {
            prepareBackingStore(&m_window, step - 4, kBackingStoreParts);
            return true;
        }
        return false;
    }
}

void AppStartup::prepareLater(int step)
{
    QTimer::singleShot(0, &m_window, [this, step] {
        if (prepare(step))
            prepareLater(step + 1);
        else
            whenAppFontsRegistered(&m_window, [this] { loadFaceLater(0); });
    });
}

namespace {

// The faces the sign-in page and the dashboard both draw with: the icons, the text in its
// four weights and the brand's serif. The first use of a face reads and sets it up, a
// millisecond or two each; the engines of other sizes share it. The bold and the serif are
// loaded at the sizes of the sign-in page's wordmark, which its card measures as it is made.
QList<QFont> firstPageFaces()
{
    return {Icons::font(16),  appFont(14, 400), appFont(14, 500),
            appFont(14, 600), appFont(28, 700), appFont(37.6, 700, 0, kPlayfairFamily)};
}

} // namespace

void AppStartup::loadFaceLater(int face)
{
    QTimer::singleShot(0, &m_window, [this, face] {
        const QList<QFont> faces = firstPageFaces();
        if (face >= faces.size()) {
            makeRoot();
            return;
        }
        (void)QFontMetricsF(faces[face]).height();
        loadFaceLater(face + 1);
    });
}

void AppStartup::makeRoot()
{
    // The sign-in page the window shows first is made a part a turn before it shows; any
    // page made once the window shows is made at once.
    PageMaker maker = [this](PageComponent component, StateContainer& container, const PageRoute& route,
                             QWidget* parent) -> RoutePage* {
        if (component == PageComponent::LoginScreen && !m_shown)
            return new LoginScreen(container, route, parent, LoginScreen::Making::inParts);
        return createPage(component, container, route, parent);
    };
    m_root = std::make_unique<RurevuruApp>(m_container, m_window, std::move(maker));
    finishLater();
}

bool AppStartup::finish()
{
    // Whatever page shows by now: the router may have replaced the one made with the root.
    if (auto* login = qobject_cast<LoginScreen*>(m_root->routerHost()->currentPage());
        login != nullptr && login->makeNextPart()) {
        m_pageInParts = true;
        return true;
    }
    if (!m_pageInParts)
        return false;
    // A page made in parts was laid out at the sizes it was made with: the window is laid
    // out at its own twice, the second time for what the first changed (the card's split);
    // then it is painted ahead a band a turn, and its first paint, all of it at once, only
    // draws.
    const int step = m_afterParts++;
    if (step < 2) {
        layOutBeforeShow(&m_window);
        return true;
    }
    if (step - 2 < kPaintAheadBands) {
        paintBandAhead(&m_window, step - 2, kPaintAheadBands);
        return true;
    }
    return false;
}

void AppStartup::finishLater()
{
    QTimer::singleShot(0, &m_window, [this] {
        if (finish()) {
            finishLater();
            return;
        }
        m_shown = true;
        showAndFocus(&m_window);
    });
}

void useSystemSeams(StateContainer& container)
{
    container.override(platformProvider, [](StateContainer&) { return Platform::system(); });
    container.override(fileDialogsProvider, [](StateContainer& c) {
        // Read first, so the store outlives the pickers that remember folders in it.
        AppDatabase& db = c.read(databaseProvider).get();
        return std::make_unique<ObjectValue<FileDialogs>>(
            std::make_unique<WidgetFileDialogs>(FileDialogFolder(db)));
    });
    container.override(printingProvider, [](StateContainer&) {
        return std::make_unique<ObjectValue<Printing>>(std::make_unique<WidgetPrinting>());
    });
    container.override(urlOpenerProvider, [](StateContainer&) {
        return std::make_unique<ObjectValue<UrlOpener>>(std::make_unique<SystemUrlOpener>());
    });
}

} // namespace rurevuru
