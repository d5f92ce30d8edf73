#pragma once

#include "app/page_factory.h"
#include "router/route_match.h"

#include <QList>
#include <QStackedWidget>
#include <QTimer>

namespace rurevuru {

class RoutePage;

// Puts a widget into a stack beneath the one it shows, as insertWidget does, without
// repainting what is on screen: Qt repaints whatever covers the rectangle a widget stood in
// when it is put beneath, hidden or not, so it joins with no size and gets its own back.
int insertBeneath(QStackedWidget& stack, int index, QWidget* widget);

// One stack of pages, bottom first; only the top page is shown. Showing a new list of
// pages keeps each page whose component and key are unchanged at its place in the stack
// (it is handed the new parameters) and makes fresh pages from the first difference on.
// Fresh pages beneath a fresh top page (the campaign list under a hub opened by a pin) are
// made later, each in a turn of its own once the top page has made itself, or at once when
// they are needed: the turn that shows the top page is then the top page's alone.
class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    PageStack(StateContainer& container, PageMaker maker, QWidget* parent = nullptr);

    void showPages(const QList<PageEntry>& entries, const Location& location);
    // Makes the pages showPages would, for a branch not shown yet, without putting them in
    // the stack: a page put in is styled and filled at once, which placePages() leaves to a
    // later turn. showPages places them first.
    void makePages(const QList<PageEntry>& entries, const Location& location);
    void placePages();
    // As showPages, for a stack that is not on screen; but when the top page is new and opens
    // in steps (RoutePage::opensInSteps) it is made and filled out of the stack and true is
    // returned: placePages() puts it in a turn later, once Qt has styled it, and new pages
    // beneath it are made in turns after that.
    bool showPagesInSteps(const QList<PageEntry>& entries, const Location& location);

    // Lays the top page out at the size it will show at while it is out of sight, every widget
    // in it given its place, as the show would.
    void layOutTopOutOfSight();

    // Every page of the stack, bottom first; pages still to be made beneath are made first.
    QList<RoutePage*> pages();
    RoutePage* top() const;
    // Whether a page beneath the top is still to be made.
    bool makingBeneath() const;

private:
    struct Held
    {
        PageComponent component;
        QString key;
        RoutePage* page;
        // What a page still to be made (page is null) is made with.
        PageRoute route = {};
    };

    // How many pages from the bottom the entries keep.
    qsizetype keptBy(const QList<PageEntry>& entries) const;
    // Hands the pages kept from the bottom their new route (or keeps it for one still to be made).
    void routeKept(qsizetype kept, const QList<PageEntry>& entries, const Location& location);
    // Shows the top page, made now if it is still to be made.
    void showTop();
    void dropFrom(qsizetype index);
    // Makes the pages from `index` on, put in the stack when `place`; with `holdBeneath` those
    // beneath the top are only held, to be made later.
    void makeFrom(qsizetype index, const QList<PageEntry>& entries, const Location& location, bool place,
                  bool holdBeneath);
    // Makes the page at `index` if it is still to be made; false when it cannot be made.
    bool makeHeld(qsizetype index);
    // Makes the page at `index` if it is still to be made, or leaves it out of the stack when
    // it cannot be made.
    void makeOrForget(qsizetype index);
    // Makes every page still to be made beneath.
    void makeBeneath();
    // Makes the next page still to be made beneath, unless the top page is still making itself.
    void makeNextBeneath();

    StateContainer& m_container;
    PageMaker m_maker;
    QList<Held> m_held;
    // Pages of m_held from this index on are made but not in the stack yet.
    qsizetype m_placed = 0;
    QTimer m_beneath;
    // Whether the top page was still making itself when last looked at.
    bool m_topWasOpening = false;
};

} // namespace rurevuru
