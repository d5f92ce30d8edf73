#pragma once

#include "app/page_factory.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace rurevuru {

class AppShell;
class ControllerTimer;
class ErrorPage;
class NavigationShell;
class PageStack;
class RoutePage;
class RouterState;

// Shows what the router made of the location on screen, filling the whole window: the
// shell with its branches, a page outside the shell (sign-in pages), or the error page.
// Leaving the shell lets it go with all its branches; entering it again starts afresh.
// Page changes are immediate, but for the shell's first show after a restore or a sign-in,
// which is made over a few turns. While a cached account's session is restored at start the
// window stays empty rather than building the sign-in page only to drop it a moment later,
// unless the restore outlasts kRestoreWaitMs.
class RouterHost : public QWidget
{
    Q_OBJECT

public:
    // How long the window stays empty while a cached account's session is restored before
    // the sign-in page shows after all: a server that does not answer can hold a restore
    // up to its connection time-out.
    static constexpr int kRestoreWaitMs = 2000;
    // The shell made in steps is laid out at its size and drawn out of sight in this many
    // bands, a turn each, before it shows.
    static constexpr int kPaintAheadBands = 6;

    explicit RouterHost(StateContainer& container, PageMaker maker = createPage, QWidget* parent = nullptr);
    ~RouterHost() override;

    RouterState& router() const { return m_router; }

    // Each null while it is not shown.
    AppShell* shell() const { return m_shell; }
    NavigationShell* navigationShell() const { return m_navigationShell; }
    PageStack* outsidePages() const { return m_outside; }
    ErrorPage* errorPage() const { return m_error; }

    // Makes the pages of a location inside the shell ahead of its first visit, without
    // showing them (see NavigationShell::prepareBranch); the top page made, or null when
    // the shell is not shown, the location leads elsewhere or its branch was made already.
    RoutePage* preparePage(const QString& location);

    // The page on screen; null on the error page.
    RoutePage* currentPage() const;
    QWidget* currentView() const;

private:
    void apply();
    void applyOnce();
    // Whether the sign-in page the router shows is only the restore's stand-in.
    bool waitForRestore();
    void showNextTurn(int turns);
    void showView(QWidget* view);
    void dropViewsExcept(const QWidget* keep);
    // One turn of drawing the shell out of sight: its layout at its size first, then a band.
    void paintShellAhead(int step);

    StateContainer& m_container;
    PageMaker m_maker;
    RouterState& m_router;
    QStackedWidget* m_views;
    AppShell* m_shell = nullptr;
    NavigationShell* m_navigationShell = nullptr;
    PageStack* m_outside = nullptr;
    ErrorPage* m_error = nullptr;
    QWidget* m_restoreWait = nullptr;
    // Turns taken ahead of the shell at a restored start or after a sign-in (the lists it
    // shows are read in them).
    int m_shellSteps = 0;
    // The shell was just made in steps: its first page is made ahead of its show.
    bool m_firstPageAhead = false;
    // Turns of drawing the shell out of sight still to come before it shows.
    int m_paintAheadLeft = 0;
    // The shell made out of sight is styled in the turn after it is made.
    bool m_shellPolishPending = false;
    // The shell's next step is on its way to a later turn.
    bool m_stepScheduled = false;
    std::unique_ptr<ControllerTimer> m_restoreTimer;
    bool m_restoreWaitOver = false;
    bool m_applying = false;
    bool m_again = false;
};

} // namespace rurevuru
