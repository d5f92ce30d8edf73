#include "app/app_startup.h"

#include "app/app_window.h"
#include "app/rurevuru_app.h"
#include "app/system_url_opener.h"
#include "app/widget_file_dialogs.h"
#include "app/widget_printing.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/url_opener_provider.h"
#include "theme/app_fonts.h"
#include "theme/icons.h"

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
            whenAppFontsRegistered(&m_window, [this] { makeRoot(); });
    });
}

void AppStartup::makeRoot()
{
    m_root = std::make_unique<RurevuruApp>(m_container, m_window);
    QTimer::singleShot(0, &m_window, [this] { showAndFocus(&m_window); });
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
