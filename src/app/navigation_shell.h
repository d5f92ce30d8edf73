#pragma once

#include "app/page_factory.h"
#include "router/route_match.h"

#include <QWidget>
#include <array>

class QStackedWidget;

namespace rurevuru {

class PageStack;
class RoutePage;

// The branches of the shell side by side, each with its own page stack. A branch is made
// the first time one of its locations is shown and then keeps its pages while others are
// shown; only the current branch is painted and takes input.
class NavigationShell : public QWidget
{
    Q_OBJECT

public:
    NavigationShell(StateContainer& container, PageMaker maker, QWidget* parent = nullptr);

    // The current branch; -1 before the first location.
    int currentIndex() const { return m_current; }
    // The branch's page stack; null until the branch was first visited.
    PageStack* branch(int index) const;
    int builtBranchCount() const;
    RoutePage* currentPage() const;
    // Whether the last visit's page is still opening in steps, out of sight, while the page
    // before it shows.
    bool openingInSteps() const { return m_stepsOf != 0 && m_stepsOf == m_visits; }

    // Shows the pages of a location of this branch; the other branches keep theirs. A visit
    // to a new page that opens in steps leaves the page on screen for two turns more: the
    // page is made out of sight now, put in its stack once styled, and shown in the turn
    // after (first the parts of its first view the page left for later, a turn each and a
    // turn to style it; then a page laid out before it shows is laid out, then its texts
    // shaped, a turn each); a newer visit meanwhile wins.
    void showBranch(int index, const QList<PageEntry>& entries, const Location& location);
    // Makes a branch that was never visited with the pages of a location, without showing
    // it, so that its first visit finds them made; its top page, or null when the branch
    // was made already.
    RoutePage* prepareBranch(int index, const QList<PageEntry>& entries, const Location& location);

signals:
    void currentIndexChanged(int index);

private:
    PageStack* makeBranch(int index);
    void turnTo(int index);
    // Shows the new top page of a branch, laid out before it shows.
    void showLaidOut(int index);
    // Moves the focus, which was on a page or branch now hidden, into the one shown instead, as
    // a stack turning from one to the other does.
    static void focusInto(QWidget* coming, QWidget* from);
    void finishInSteps(int index, quint64 visit);
    // The turns after a page opening in steps was styled, one each: a part of its first view
    // it makes later than itself takes one, and the turn after it, which styles it; a page laid
    // out before it shows takes two more, and one each for a render its data asked for while
    // it was out of sight and for what it draws ahead of its first paint, when it has them.
    enum class OpenStep { makePart, partMade, render, layOut, shape, drawAhead, show };
    static bool laysOut(const RoutePage* page);
    void stepLater(int index, quint64 visit, OpenStep step);

    StateContainer& m_container;
    PageMaker m_maker;
    QStackedWidget* m_stacks;
    std::array<PageStack*, kBranchCount> m_branches{};
    int m_current = -1;
    // Counts visits, so that the steps of one opening in steps find whether a newer came.
    quint64 m_visits = 0;
    // The visit whose page opens in steps, until it shows.
    quint64 m_stepsOf = 0;
};

} // namespace rurevuru
