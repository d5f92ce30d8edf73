#include "app/app_startup.h"

#include "app/app_window.h"
#include "app/rurevuru_app.h"
#include "app/system_url_opener.h"
#include "app/widget_file_dialogs.h"
#include "app/widget_printing.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/url_opener_provider.h"

#include <QPointer>
#include <QTimer>

namespace rurevuru {

AppStartup::AppStartup(StateContainer& container, QString workingDir, QString executableDir)
    : m_container(container), m_workingDir(std::move(workingDir)), m_executableDir(std::move(executableDir))
{}

AppStartup::~AppStartup()
{
    // The pages go before the values they watch.
    m_root.reset();
}

void AppStartup::start()
{
    prepareWindow(&m_window);
    QPointer<QMainWindow> window(&m_window);
    QTimer::singleShot(0, &m_window, [this, window] {
        if (!window)
            return;
        setWindowIcon(window, m_workingDir, m_executableDir);
        showAndFocus(window);
    });
    m_root = std::make_unique<RurevuruApp>(m_container, m_window);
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
