#include "app/router_host.h"

#include "app/error_page.h"
#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "features/shell/app_shell.h"
#include "features/shell/pins_rail.h"
#include "platform/timer_source.h"
#include "router/redirect.h"
#include "state/auth_controller.h"
#include "state/cached_account.h"
#include "state/router_state.h"
#include "state/session_links.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/route_page.h"

#include <QDebug>
#include <QImage>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace rurevuru {

RouterHost::RouterHost(StateContainer& container, PageMaker maker, QWidget* parent)
    : QWidget(parent), m_container(container), m_maker(std::move(maker)),
      m_router(container.watch(routerProvider, this, [this] { apply(); })), m_views(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
    apply();
}

RouterHost::~RouterHost() = default;

RoutePage* RouterHost::preparePage(const QString& location)
{
    if (m_navigationShell == nullptr || m_views->currentWidget() != m_shell)
        return nullptr;
    const RouteResult result = resolve(location, m_container.read(sessionStatusProvider).get());
    if (result.isError() || !result.insideShell())
        return nullptr;
    return m_navigationShell->prepareBranch(*result.branch, result.pages, result.location);
}

RoutePage* RouterHost::currentPage() const
{
    QWidget* view = currentView();
    if (view != nullptr && view == m_shell)
        return m_navigationShell->currentPage();
    if (view != nullptr && view == m_outside)
        return m_outside->top();
    return nullptr;
}

QWidget* RouterHost::currentView() const
{
    return m_views->currentWidget();
}

void RouterHost::apply()
{
    // A page may navigate while it is being shown; that navigation runs once this one is done.
    if (m_applying) {
        m_again = true;
        return;
    }
    m_applying = true;
    do {
        m_again = false;
        try {
            applyOnce();
        } catch (const std::exception& e) {
            // Runs from the router's change signal: nothing may escape into the event loop.
            qWarning() << "Showing" << m_router.location().toString() << "failed:" << e.what();
        }
    } while (m_again);
    m_applying = false;
}

void RouterHost::applyOnce()
{
    const RouteResult& result = m_router.current();
    if (result.isError()) {
        if (m_error == nullptr) {
            m_error = new ErrorPage;
            connect(m_error, &ErrorPage::homeRequested, this, [this] { m_router.go(QStringLiteral("/")); });
            m_views->addWidget(m_error);
        }
        m_error->setErrorText(result.errorText);
        showView(m_error);
    } else if (result.insideShell()) {
        QWidget* shown = m_views->currentWidget();
        const bool restored = m_restoreWait != nullptr && shown == m_restoreWait;
        // The sign-in page (or a restore without a cached account) has just signed in; a
        // public page opened from it while signed out comes at once.
        const bool signedIn = m_outside != nullptr && shown == m_outside &&
                              m_container.read(sessionStatusProvider).get() == SessionStatus::signedIn;
        // A sign-in ends in the turn that applied the account's first pull: the shell waits
        // for the next.
        const int waitTurns = signedIn ? 1 : 0;
        // One step a turn: a navigation meanwhile waits for the step already on its way.
        if (m_stepScheduled && (restored || signedIn))
            return;
        if (m_shell == nullptr && (restored || signedIn) && m_shellSteps < waitTurns + PinsRail::kListParts) {
            // The start's restore or the sign-in is over and the window shows what it showed
            // a few turns more: the lists the shell shows are read in the first ones, the
            // shell is made in the next, styled in the one after, and the first page is made
            // last, each well within a frame where together they took several.
            if (m_shellSteps < waitTurns || PinsRail::readLists(m_container, m_shellSteps - waitTurns))
                ++m_shellSteps;
            showNextTurn(1);
            return;
        }
        if (m_shell == nullptr) {
            m_navigationShell = new NavigationShell(m_container, m_maker);
            // Made inside the window, which it measures to choose between its frames.
            m_shell = new AppShell(m_container, m_navigationShell, m_views);
            m_views->addWidget(m_shell);
            if (restored || signedIn) {
                // Styled in the next turn: made and styled together, the frame and its sidebar
                // took a frame's time.
                m_shellPolishPending = true;
                m_firstPageAhead = true;
                showNextTurn(1);
                return;
            }
        }
        if (std::exchange(m_shellPolishPending, false)) {
            // The rows the sidebar fills in as it is styled are styled in the next turn, alone;
            // the frame's other parts come in the turns after.
            m_shell->ensurePolished();
            showNextTurn(2);
            return;
        }
        // The frame's other parts come one a turn, each styled as it is made.
        if (m_firstPageAhead && m_shell->makeNextPart()) {
            showNextTurn(1);
            return;
        }
        // The shell's first page is made out of sight, styled in the turn after, and shown in
        // the one after that.
        if (std::exchange(m_firstPageAhead, false) &&
            m_navigationShell->prepareBranch(*result.branch, result.pages, result.location) != nullptr) {
            m_paintAheadLeft = 1 + kPaintAheadBands;
            showNextTurn(2);
            return;
        }
        // Drawn out of sight first, the frame's texts are shaped, cut to their room and kept,
        // its glyphs and icons drawn once: the frame's first paint on screen, which comes
        // with the first page's, then only draws. The page itself is still hidden in its
        // stack, and is left to its own first paint.
        if (m_paintAheadLeft > 0) {
            paintShellAhead(1 + kPaintAheadBands - m_paintAheadLeft--);
            showNextTurn(1);
            return;
        }
        m_navigationShell->showBranch(*result.branch, result.pages, result.location);
        showView(m_shell);
    } else if (waitForRestore()) {
        if (m_restoreWait == nullptr) {
            m_restoreWait = new QWidget;
            m_restoreWait->setObjectName(QStringLiteral("restoring-session"));
            m_views->addWidget(m_restoreWait);
        }
        showView(m_restoreWait);
    } else {
        if (m_outside == nullptr) {
            m_outside = new PageStack(m_container, m_maker);
            m_outside->setObjectName(QStringLiteral("outside-shell"));
            m_views->addWidget(m_outside);
        }
        m_outside->showPages(result.pages, result.location);
        showView(m_outside);
    }
}

void RouterHost::showNextTurn(int turns)
{
    // What the step just made is styled in the turn after it; the next step comes `turns`
    // turns later, wherever the router is then. A navigation the step set off is left to it:
    // going on in this turn would join two steps in one.
    m_again = false;
    m_stepScheduled = true;
    const auto step = [this] {
        m_stepScheduled = false;
        apply();
    };
    if (turns <= 1)
        QTimer::singleShot(0, this, step);
    else
        QTimer::singleShot(0, this, [this, step] { QTimer::singleShot(0, this, step); });
}

bool RouterHost::waitForRestore()
{
    if (m_restoreWaitOver)
        return false;
    // Only the start's restore: once it has ended the sign-in page is the real one.
    const bool restoring = m_container.contains(authProvider) && m_container.read(authProvider).isRestoring();
    if (!restoring || m_router.location().path != QStringLiteral("/login") ||
        !hasCachedAccount(m_container.read(databaseProvider).get())) {
        m_restoreWaitOver = true;
        if (m_restoreTimer)
            m_restoreTimer->stop();
        return false;
    }
    if (!m_restoreTimer) {
        m_restoreTimer = m_container.read(sessionSeamsProvider).timers().oneShot();
        m_restoreTimer->start(std::chrono::milliseconds(kRestoreWaitMs), [this] {
            m_restoreWaitOver = true;
            apply();
        });
    }
    return true;
}

void RouterHost::paintShellAhead(int step)
{
    if (m_shell->isVisible())
        return;
    const QRect area = m_views->contentsRect();
    if (step == 0) {
        // A hidden view of the stack keeps the size it had; it gets the stack's when shown.
        m_shell->setGeometry(area);
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        m_shell->render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
        return;
    }
    const int top = area.height() * (step - 1) / kPaintAheadBands;
    const QRect band(0, top, area.width(), area.height() * step / kPaintAheadBands - top);
    if (band.isEmpty())
        return;
    const qreal ratio = devicePixelRatio();
    QImage scratch(band.size() * ratio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio);
    m_shell->render(&scratch, QPoint(), QRegion(band));
}

void RouterHost::showView(QWidget* view)
{
    // The next time the shell is entered, it is made in steps again.
    if (view != m_shell)
        m_shellSteps = 0;
    m_views->setCurrentWidget(view);
    dropViewsExcept(view);
}

void RouterHost::dropViewsExcept(const QWidget* keep)
{
    const auto drop = [this](QWidget* view) {
        m_views->removeWidget(view);
        view->hide();
        view->deleteLater();
    };
    if (m_shell != nullptr && m_shell != keep) {
        drop(m_shell);
        m_shell = nullptr;
        m_navigationShell = nullptr;
        m_firstPageAhead = false;
        m_shellPolishPending = false;
        m_paintAheadLeft = 0;
    }
    if (m_outside != nullptr && m_outside != keep) {
        drop(m_outside);
        m_outside = nullptr;
    }
    if (m_error != nullptr && m_error != keep) {
        drop(m_error);
        m_error = nullptr;
    }
    if (m_restoreWait != nullptr && m_restoreWait != keep) {
        drop(m_restoreWait);
        m_restoreWait = nullptr;
        // The start's restore is over: the window never goes empty again.
        m_restoreWaitOver = true;
        if (m_restoreTimer)
            m_restoreTimer->stop();
    }
}

} // namespace rurevuru

#include "moc_router_host.cpp"
