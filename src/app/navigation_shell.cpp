#include "app/navigation_shell.h"

#include "app/page_stack.h"
#include "theme/text_label.h"
#include "ui/route_page.h"

#include <QApplication>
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
        m_stepsOf = visit;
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
    PageStack* stack = m_branches[size_t(index)];
    if (index != m_current)
        stack->placePages();
    stepLater(index, visit, OpenStep::makePart);
}

void NavigationShell::stepLater(int index, quint64 visit, OpenStep step)
{
    QTimer::singleShot(0, this, [this, index, visit, step] {
        if (visit != m_visits)
            return;
        PageStack* stack = m_branches[size_t(index)];
        RoutePage* page = stack->top();
        switch (step) {
        case OpenStep::makePart:
        case OpenStep::partMade:
            if (page != nullptr && page->makeNextPart()) {
                stepLater(index, visit, OpenStep::partMade);
                return;
            }
            // A part made in the turn before was styled in this one: the next step waits.
            if (step == OpenStep::partMade) {
                stepLater(index, visit, laysOut(page) ? OpenStep::render : OpenStep::show);
                return;
            }
            if (!laysOut(page)) {
                showLaidOut(index);
                return;
            }
            [[fallthrough]];
        case OpenStep::render:
            // What its data changed while it was out of sight (rows summarised on workers) waits
            // for the page to show; rendered in the show's turn it made it the opening's longest.
            if (page != nullptr && page->renderWaits()) {
                page->renderAhead();
                stepLater(index, visit, OpenStep::layOut);
                return;
            }
            [[fallthrough]];
        case OpenStep::layOut:
            stack->layOutTopOutOfSight();
            stepLater(index, visit, OpenStep::shape);
            return;
        case OpenStep::shape:
            // A scroll area shows or hides its bars in the turn after the layout that asked
            // for them, which narrows or widens what it holds: that is laid out again first.
            stack->layOutTopOutOfSight();
            // What the first paint would shape, at the widths the layout gave.
            if (page != nullptr)
                shapeTextsAhead(page);
            stepLater(index, visit, OpenStep::drawAhead);
            return;
        case OpenStep::drawAhead:
            if (page != nullptr && page->drawAhead()) {
                stepLater(index, visit, OpenStep::show);
                return;
            }
            [[fallthrough]];
        case OpenStep::show:
            showLaidOut(index);
            return;
        }
    });
}

bool NavigationShell::laysOut(const RoutePage* page)
{
    return page != nullptr && page->laysOutBeforeShowing();
}

void NavigationShell::showLaidOut(int index)
{
    m_stepsOf = 0;
    // What shows now hides before the new page shows: hidden after it, it marks its place
    // dirty once more after the page's own parts, and the first frame paints the page twice.
    // Focus on it goes where the stack's own turn would take it.
    PageStack* stack = m_branches[size_t(index)];
    const bool sameBranch = index == m_current;
    QWidget* leaving = sameBranch ? stack->currentWidget() : m_stacks->currentWidget();
    QWidget* coming = sameBranch ? static_cast<QWidget*>(stack->top()) : stack;
    QWidget* focus = QApplication::focusWidget();
    const bool moves = leaving != nullptr && coming != nullptr && leaving != coming;
    const bool focusLeaves = moves && focus != nullptr && leaving->isAncestorOf(focus);
    if (moves) {
        if (focusLeaves)
            focus->clearFocus();
        leaving->hide();
    }
    stack->placePages();
    turnTo(index);
    if (focusLeaves)
        focusInto(coming, focus);
}

void NavigationShell::focusInto(QWidget* coming, QWidget* from)
{
    if (QWidget* kept = coming->focusWidget()) {
        kept->setFocus();
        return;
    }
    for (QWidget* each = from->nextInFocusChain(); each != from; each = each->nextInFocusChain()) {
        if ((each->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && each->focusProxy() == nullptr &&
            each->isVisibleTo(coming) && each->isEnabled() && coming->isAncestorOf(each)) {
            each->setFocus();
            return;
        }
    }
    coming->setFocus();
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
