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

    QList<RoutePage*> pages() const;
    RoutePage* top() const;

private:
    struct Held
    {
        PageComponent component;
        QString key;
        RoutePage* page;
    };

    void dropFrom(qsizetype index);

    StateContainer& m_container;
    PageMaker m_maker;
    QList<Held> m_held;
};

} // namespace rurevuru
