#include "app/navigation_shell.h"

#include "app/page_stack.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

NavigationShell::NavigationShell(StateContainer& container, PageMaker maker, QWidget* parent)
    : QWidget(parent), m_container(container), m_maker(std::move(maker)), m_stacks(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stacks);
}

PageStack* NavigationShell::branch(int index) const
{
    if (index < 0 || index >= kBranchCount)
        return nullptr;
    return m_branches[size_t(index)];
}

int NavigationShell::builtBranchCount() const
{
    int count = 0;
    for (PageStack* stack : m_branches)
        count += stack != nullptr ? 1 : 0;
    return count;
}

RoutePage* NavigationShell::currentPage() const
{
    PageStack* stack = branch(m_current);
    return stack != nullptr ? stack->top() : nullptr;
}

void NavigationShell::showBranch(int index, const QList<PageEntry>& entries, const Location& location)
{
    if (index < 0 || index >= kBranchCount)
        return;
    const quint64 visit = ++m_visits;
    PageStack* stack = m_branches[size_t(index)];
    if (stack == nullptr)
        stack = makeBranch(index);
    if (m_current < 0) {
        stack->showPages(entries, location);
    } else if (stack->showPagesInSteps(entries, location)) {
        // Sized as it will show, so that its pages are laid out once, for that size.
        if (m_current != index)
            stack->setGeometry(m_stacks->contentsRect());
        QTimer::singleShot(0, this, [this, index, visit] { finishInSteps(index, visit); });
        return;
    }
    turnTo(index);
}

void NavigationShell::finishInSteps(int index, quint64 visit)
{
    if (visit != m_visits)
        return;
    // Qt styled the new pages in this turn, before this runs (a widget asks for its polish as
    // it is made); put in their stack, which is still out of sight, they show in the next.
    // A stack on screen shows its new top page as it is put in: in the next turn too.
    if (index != m_current)
        m_branches[size_t(index)]->placePages();
    QTimer::singleShot(0, this, [this, index, visit] {
        if (visit != m_visits)
            return;
        m_branches[size_t(index)]->placePages();
        turnTo(index);
    });
}

void NavigationShell::turnTo(int index)
{
    m_stacks->setCurrentWidget(m_branches[size_t(index)]);
    if (m_current != index) {
        m_current = index;
        emit currentIndexChanged(index);
    }
}

RoutePage* NavigationShell::prepareBranch(int index, const QList<PageEntry>& entries,
                                          const Location& location)
{
    if (index < 0 || index >= kBranchCount || m_branches[size_t(index)] != nullptr)
        return nullptr;
    PageStack* stack = makeBranch(index);
    // Sized as it will show, so that its pages are laid out once, for that size.
    stack->setGeometry(m_stacks->contentsRect());
    stack->makePages(entries, location);
    return stack->top();
}

PageStack* NavigationShell::makeBranch(int index)
{
    auto* stack = new PageStack(m_container, m_maker);
    stack->setObjectName(QStringLiteral("branch-%1").arg(index));
    insertBeneath(*m_stacks, -1, stack);
    m_branches[size_t(index)] = stack;
    return stack;
}

} // namespace rurevuru

#include "moc_navigation_shell.cpp"
