#include "features/shell/desktop_shell.h"

#include "features/shell/app_sidebar.h"
#include "features/shell/backup_offer_banner.h"
#include "features/shell/pins_rail.h"
#include "features/shell/top_bar.h"
#include "features/shell/update_banner.h"
#include "state/preference_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/write_failure.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rurevuru {

DesktopShell::DesktopShell(StateContainer& container, AppShellState& shell, QWidget* parent)
    : QWidget(parent), m_container(container), m_shell(shell)
{
    setObjectName(QStringLiteral("desktopShell"));
    SidebarCollapsedController& collapsed =
        container.watch(sidebarCollapsedProvider, this, [this] { refresh(); });
    container.watch(pinsRailCollapsedProvider, this, [this] { refresh(); });
    // Each part is made inside the frame: a part made alone and moved in would be styled
    // twice, once as it is made and again in the window's style sheet.
    m_sidebar = new AppSidebar(
        container, collapsed.get(),
        [this, &collapsed] {
            runWrite(this, WriteFailure::snackBar(), [&collapsed] { collapsed.toggle(); });
        },
        this);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_sidebar);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_row->addLayout(m_column, 1);
    if (parent == nullptr || parent->isVisible()) {
        while (makeNextPart()) {
        }
    }
    refresh();
}

bool DesktopShell::makeNextPart()
{
    const Part part = m_nextPart;
    if (part == Part::None)
        return false;
    m_nextPart = static_cast<Part>(static_cast<int>(part) + 1);
    switch (part) {
    case Part::Banners:
        addBanners();
        break;
    case Part::TopBar:
        addTopBar();
        break;
    case Part::PinsRail:
        addPinsRail();
        break;
    default:
        m_pinsRail->addTimer();
        break;
    }
    refresh();
    return true;
}

void DesktopShell::addBanners()
{
    // Above the page and the top bar, whenever they came; styled now rather than in the next
    // turn, which makes the next part.
    m_banner = new UpdateBanner(m_container, this);
    auto* backup = new BackupOfferBanner(m_container, this);
    m_column->insertWidget(0, m_banner);
    m_column->insertWidget(1, backup);
    m_banner->ensurePolished();
    backup->ensurePolished();
}

void DesktopShell::addTopBar()
{
    m_topBar = new TopBar(m_container, m_shell, false, this);
    // Below the banners, which come first, and above the page.
    m_column->insertWidget(2, m_topBar);
    m_topBar->ensurePolished();
}

void DesktopShell::addPinsRail()
{
    m_pinsRail = new PinsRail(m_container, this, true);
    m_row->addWidget(m_pinsRail);
    m_pinsRail->ensurePolished();
}

void DesktopShell::showEvent(QShowEvent* event)
{
    // Shown before its parts all came: the rest at once, shown with the frame rather than in
    // a later turn (the frame's children were shown before this event).
    bool made = false;
    while (makeNextPart())
        made = true;
    if (made) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    QWidget::showEvent(event);
}

void DesktopShell::setPage(QWidget* page)
{
    m_page = page;
    m_column->addWidget(page, 1);
    page->show();
}

QWidget* DesktopShell::takePage()
{
    QWidget* page = m_page;
    if (page) {
        m_column->removeWidget(page);
        page->setParent(nullptr);
    }
    m_page = nullptr;
    return page;
}

void DesktopShell::refresh()
{
    m_sidebar->setCollapsed(m_container.read(sidebarCollapsedProvider).get());
    if (m_pinsRail != nullptr)
        m_pinsRail->setVisible(!m_container.read(pinsRailCollapsedProvider).get());
}

} // namespace rurevuru

#include "moc_desktop_shell.cpp"
