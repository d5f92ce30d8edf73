#include "features/shell/app_sidebar.h"

#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

AppSidebar::AppSidebar(bool collapsed, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), m_collapsed(!collapsed), m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("appSidebar"));
    setCollapsed(collapsed);
}

void AppSidebar::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    setFixedWidth(collapsed ? kCollapsedWidth : kWidth);
}

void AppSidebar::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), tokens.sidebar);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), tokens.sidebarBorder);
}

} // namespace rurevuru

#include "moc_app_sidebar.cpp"
