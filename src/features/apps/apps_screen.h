#pragma once

#include "features/apps/app_downloads.h"
#include "ui/route_page.h"

#include <QPointer>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class AppsGrid;
class PageHeader;

// The downloads page at /apps. Each opening asks the site of the server choice (read
// once, when loading starts) which packages exist, one HEAD request at a time; both
// groups show their results together once all four probes have ended.
class AppsScreen : public RoutePage
{
    Q_OBJECT

public:
    static inline const QString kDescription =
        QStringLiteral("Download Rurevuru for desktop or mobile when builds are published for this install.");

    AppsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // The probed groups; none until every probe has ended.
    const std::optional<QList<AppDownload>>& desktop() const { return m_desktop; }
    const std::optional<QList<AppDownload>>& mobile() const { return m_mobile; }
    AppsGrid* desktopGrid() const { return m_desktopGrid; }
    AppsGrid* mobileGrid() const { return m_mobileGrid; }
    // The header shown now: the public one signed out, the shell's signed in.
    QWidget* header() const;
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBrowserCard();
    void applySession();
    void load();

    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QPointer<PageHeader> m_publicHeader;
    QPointer<PageHeader> m_shellHeader;
    AppsGrid* m_desktopGrid;
    AppsGrid* m_mobileGrid;
    QPushButton* m_dashboardButton = nullptr;
    QPushButton* m_docsButton = nullptr;
    QPushButton* m_loginButton = nullptr;
    std::optional<QList<AppDownload>> m_desktop;
    std::optional<QList<AppDownload>> m_mobile;
    bool m_loadStarted = false;
};

} // namespace rurevuru
