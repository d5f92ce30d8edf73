#include "app/page_stack.h"

#include "ui/route_page.h"

#include <algorithm>

namespace rurevuru {

PageStack::PageStack(StateContainer& container, PageMaker maker, QWidget* parent)
    : QStackedWidget(parent), m_container(container), m_maker(std::move(maker))
{}

void PageStack::showPages(const QList<PageEntry>& entries, const Location& location)
{
    placePages();
    const qsizetype kept = keptBy(entries);
    dropFrom(kept);
    for (qsizetype i = 0; i < kept; ++i)
        m_held[i].page->setRoute(entries[i].params, location);
    makeFrom(kept, entries, location, true);
    if (!m_held.isEmpty())
        setCurrentWidget(m_held.last().page);
}

bool PageStack::showPagesInSteps(const QList<PageEntry>& entries, const Location& location)
{
    placePages();
    const qsizetype kept = keptBy(entries);
    if (kept == entries.size()) {
        showPages(entries, location);
        return false;
    }
    dropFrom(kept);
    for (qsizetype i = 0; i < kept; ++i)
        m_held[i].page->setRoute(entries[i].params, location);
    makeFrom(kept, entries, location, false);
    if (m_held.size() > kept && m_held.last().page->opensInSteps()) {
        // Filled now, out of sight: a page that reads its lists starts on them at once.
        for (qsizetype i = kept; i < m_held.size(); ++i)
            m_held[i].page->renderAhead();
        return true;
    }
    placePages();
    return false;
}

qsizetype PageStack::keptBy(const QList<PageEntry>& entries) const
{
    qsizetype kept = 0;
    while (kept < entries.size() && kept < m_held.size() &&
           m_held[kept].component == entries[kept].component &&
           m_held[kept].key == entries[kept].componentKey)
        ++kept;
    return kept;
}

void PageStack::makePages(const QList<PageEntry>& entries, const Location& location)
{
    placePages();
    dropFrom(0);
    makeFrom(0, entries, location, false);
}

void PageStack::makeFrom(qsizetype index, const QList<PageEntry>& entries, const Location& location,
                         bool place)
{
    for (qsizetype i = index; i < entries.size(); ++i) {
        RoutePage* page =
            m_maker(entries[i].component, m_container, PageRoute{entries[i].params, location}, this);
        if (page == nullptr)
            break;
        if (place)
            addWidget(page);
        else
            // Out of sight until it is put in the stack.
            page->hide();
        m_held.append({entries[i].component, entries[i].componentKey, page});
        if (place)
            m_placed = m_held.size();
    }
}

void PageStack::placePages()
{
    if (m_placed == m_held.size())
        return;
    for (; m_placed < m_held.size(); ++m_placed)
        addWidget(m_held[m_placed].page);
    setCurrentWidget(m_held.last().page);
}

void PageStack::dropFrom(qsizetype index)
{
    while (m_held.size() > index) {
        RoutePage* page = m_held.takeLast().page;
        m_placed = std::min(m_placed, m_held.size());
        removeWidget(page);
        page->hide();
        // The navigation may have been started from inside this page.
        page->deleteLater();
    }
}

QList<RoutePage*> PageStack::pages() const
{
    QList<RoutePage*> result;
    for (const Held& held : m_held)
        result.append(held.page);
    return result;
}

RoutePage* PageStack::top() const
{
    return m_held.isEmpty() ? nullptr : m_held.last().page;
}

} // namespace rurevuru

#include "moc_page_stack.cpp"
