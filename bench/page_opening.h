#pragma once

#include "app/navigation_shell.h"
#include "app/page_factory.h"
#include "router/redirect.h"
#include "thread_clock.h"

#include <QApplication>
#include <QStackedWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace rurevuru::bench {

// The shell's branches in the page area of a 1440 × 900 window (890 × 840 beside the sidebar
// and the pins rail), opening a page as a click in the sidebar or on the page does: the turn
// of the click and every turn after it until four in a row find next to nothing to do, each
// timed in the interface thread's CPU. The pages of `components` are the program's own; any
// other (the branch the user comes from) is a bare page.
class PageOpening
{
public:
    PageOpening(StateContainer& container, std::vector<PageComponent> components, QSize size = {890, 840})
        : m_container(container), m_components(std::move(components)), m_stack(std::make_unique<QStackedWidget>())
    {
        m_stack->resize(size);
        m_stack->show();
        reset();
    }

    ~PageOpening()
    {
        m_stack.reset();
        QCoreApplication::processEvents();
    }

    // A fresh shell on the home branch's (bare) page: the next opening makes its branch anew.
    void reset()
    {
        if (m_shell != nullptr) {
            m_stack->removeWidget(m_shell);
            delete m_shell;
        }
        const auto maker = [this](PageComponent component, StateContainer& container, const PageRoute& route,
                                  QWidget* parent) -> RoutePage* {
            if (std::find(m_components.begin(), m_components.end(), component) != m_components.end())
                return createPage(component, container, route, parent);
            return new RoutePage(container, route, parent);
        };
        m_shell = new NavigationShell(m_container, maker);
        m_stack->addWidget(m_shell);
        m_stack->setCurrentWidget(m_shell);
        open(QStringLiteral("/"));
    }

    // Shows the location as the router host does on a click, then runs the turns after it;
    // the longest (and the click's own) are kept in `longest` and `click`.
    void open(const QString& location)
    {
        const RouteResult route = resolve(location, SessionStatus::signedIn);
        double start = threadSeconds();
        m_shell->showBranch(*route.branch, route.pages, route.location);
        click = threadSeconds() - start;
        longest = click;
        for (int quiet = 0, turns = 0; quiet < 4 && turns < 400; ++turns) {
            start = threadSeconds();
            QCoreApplication::processEvents();
            const double spent = threadSeconds() - start;
            longest = std::max(longest, spent);
            quiet = spent < 0.0005 ? quiet + 1 : 0;
        }
    }

    RoutePage* page() const { return m_shell->currentPage(); }

    double click = 0;
    double longest = 0;

private:
    StateContainer& m_container;
    std::vector<PageComponent> m_components;
    std::unique_ptr<QStackedWidget> m_stack;
    NavigationShell* m_shell = nullptr;
};

// Turns a list of turn lengths (seconds) into the benchmark's counters: the median and the
// longest, in milliseconds.
template <typename State> void reportTurns(State& state, const char* name, std::vector<double> turns)
{
    if (turns.empty())
        return;
    std::sort(turns.begin(), turns.end());
    state.counters[std::string(name) + "_ms"] = 1000 * turns[turns.size() / 2];
    state.counters[std::string(name) + "_max_ms"] = 1000 * turns.back();
}

} // namespace rurevuru::bench
