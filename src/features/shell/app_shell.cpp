#include "features/shell/app_shell.h"

#include <QVBoxLayout>

namespace rurevuru {

AppShell::AppShell(QWidget* pages, QWidget* parent)
    : QWidget(parent), m_pages(pages)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
}

} // namespace rurevuru

#include "moc_app_shell.cpp"
