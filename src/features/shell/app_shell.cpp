#include "features/shell/app_shell.h"

#include "app/navigation_shell.h"

#include <QVBoxLayout>

namespace rurevuru {

AppShell::AppShell(NavigationShell* navigationShell, QWidget* parent)
    : QWidget(parent), m_navigationShell(navigationShell)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigationShell);
}

} // namespace rurevuru
