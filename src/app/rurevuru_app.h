#pragma once

#include "app/page_factory.h"
#include "app/router_host.h"
#include "state/session_links.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QObject>
#include <QPointer>

class QMainWindow;

namespace rurevuru {

class StateContainer;
class ThemeColorController;
class ThemeModeController;

// The root of the interface, alive for the whole run. It follows the theme mode, the
// accent and the router, in that order (the theme mode is the first read of the store,
// so the database opens there), puts the router's pages into the window, and when the
// application becomes active again starts one connectivity check and one flush.
class RurevuruApp : public QObject
{
    Q_OBJECT

public:
    // The window is not owned; the root's view becomes its central widget.
    RurevuruApp(StateContainer& container, QMainWindow& window, PageMaker maker = createPage,
                QObject* parent = nullptr);
    ~RurevuruApp() override;

    // Where the style sheet's pictures are kept between runs; empty without a data folder.
    static QString themeImageFolder(StateContainer& container);

    RouterHost* routerHost() const { return m_host; }
    ThemeController& themeController() { return m_theme; }
    // The theme the mode and accent give now.
    ThemeData wantedTheme() const;
    int resumeCount() const { return m_resumes; }

    // What the application's state changes are handed to.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    void applyTheme(bool animate);

    StateContainer& m_container;
    Brightness m_systemBrightness;
    ThemeController m_theme;
    ThemeModeController* m_mode = nullptr;
    ThemeColorController* m_color = nullptr;
    QPointer<RouterHost> m_host;
    ResumeActions m_resume;
    bool m_wasActive = false;
    bool m_active = false;
    int m_resumes = 0;
};

} // namespace rurevuru
