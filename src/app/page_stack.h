#pragma once

#include "app/page_factory.h"
#include "router/route_match.h"

#include <QList>
#include <QStackedWidget>

namespace rurevuru {

class RoutePage;

// One stack of pages, bottom first; only the top page is shown. Showing a new list of
// pages keeps each page whose component and key are unchanged at its place in the stack
// (it is handed the new parameters) and makes fresh pages from the first difference on.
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
    // As showPages, for a stack that is not on screen; but when the new top page opens in
    // steps (RoutePage::opensInSteps) its new pages are made and filled out of the stack and
    // true is returned: placePages() puts them in a turn later, once Qt has styled them.
    bool showPagesInSteps(const QList<PageEntry>& entries, const Location& location);

    QList<RoutePage*> pages() const;
    RoutePage* top() const;

private:
    struct Held
    {
        PageComponent component;
        QString key;
        RoutePage* page;
    };

    // How many pages from the bottom the entries keep.
    qsizetype keptBy(const QList<PageEntry>& entries) const;
    void dropFrom(qsizetype index);
    void makeFrom(qsizetype index, const QList<PageEntry>& entries, const Location& location, bool place);

    StateContainer& m_container;
    PageMaker m_maker;
    QList<Held> m_held;
    // Pages of m_held from this index on are made but not in the stack yet.
    qsizetype m_placed = 0;
};

} // namespace rurevuru
