#pragma once

#include "app/page_factory.h"

#include <QWidget>

class QStackedWidget;

namespace rurevuru {

class AppShell;
class ErrorPage;
class NavigationShell;
class PageStack;
class RoutePage;
class RouterState;

// Shows what the router made of the location on screen, filling the whole window: the
// shell with its branches, a page outside the shell (sign-in pages), or the error page.
// Leaving the shell lets it go with all its branches; entering it again starts afresh.
// Page changes are immediate.
class RouterHost : public QWidget
{
    Q_OBJECT

public:
    explicit RouterHost(StateContainer& container, PageMaker maker = createPage, QWidget* parent = nullptr);

    RouterState& router() const { return m_router; }

    // Each null while it is not shown.
    AppShell* shell() const { return m_shell; }
    NavigationShell* navigationShell() const { return m_navigationShell; }
    PageStack* outsidePages() const { return m_outside; }
    ErrorPage* errorPage() const { return m_error; }

    // The page on screen; null on the error page.
    RoutePage* currentPage() const;
    QWidget* currentView() const;

private:
    void apply();
    void applyOnce();
    void showView(QWidget* view);
    void dropViewsExcept(const QWidget* keep);

    StateContainer& m_container;
    PageMaker m_maker;
    RouterState& m_router;
    QStackedWidget* m_views;
    AppShell* m_shell = nullptr;
    NavigationShell* m_navigationShell = nullptr;
    PageStack* m_outside = nullptr;
    ErrorPage* m_error = nullptr;
    bool m_applying = false;
    bool m_again = false;
};

} // namespace rurevuru
