#include "app/page_stack.h"

#include "ui/route_page.h"

#include <QLayout>
#include <QPixmap>

#include <algorithm>

namespace rurevuru {

int insertBeneath(QStackedWidget& stack, int index, QWidget* widget)
{
    const QRect kept = widget->geometry();
    widget->setGeometry(QRect(kept.topLeft(), QSize(0, 0)));
    const int at = stack.insertWidget(index, widget);
    // The first widget of a stack shows, and the stack's layout gives it its place.
    if (stack.currentWidget() != widget)
        widget->setGeometry(kept);
    return at;
}

namespace {

// How often a page still to be made beneath looks whether the top page is done making itself.
constexpr int kBeneathCheckMs = 40;

} // namespace

PageStack::PageStack(StateContainer& container, PageMaker maker, QWidget* parent)
    : QStackedWidget(parent), m_container(container), m_maker(std::move(maker))
{
    m_beneath.setSingleShot(true);
    m_beneath.setInterval(kBeneathCheckMs);
    connect(&m_beneath, &QTimer::timeout, this, &PageStack::makeNextBeneath);
}

void PageStack::showPages(const QList<PageEntry>& entries, const Location& location)
{
    placePages();
    const qsizetype kept = keptBy(entries);
    dropFrom(kept);
    routeKept(kept, entries, location);
    makeFrom(kept, entries, location, true, true);
    showTop();
}

void PageStack::showTop()
{
    // The page on top shows now: one still to be made (Back to a page made later) is made now.
    while (!m_held.isEmpty() && !makeHeld(m_held.size() - 1))
        dropFrom(m_held.size() - 1);
    if (!m_held.isEmpty())
        setCurrentWidget(m_held.last().page);
    m_topWasOpening = true;
    if (makingBeneath())
        m_beneath.start();
    else
        m_beneath.stop();
}

bool PageStack::showPagesInSteps(const QList<PageEntry>& entries, const Location& location)
{
    placePages();
    const qsizetype kept = keptBy(entries);
    // Only a new top page: new pages beneath it are made in later turns, once it shows.
    if (kept >= entries.size()) {
        showPages(entries, location);
        return false;
    }
    dropFrom(kept);
    routeKept(kept, entries, location);
    makeFrom(kept, entries, location, false, true);
    if (m_held.size() == entries.size() && m_held.last().page->opensInSteps()) {
        // Filled now, out of sight: a page that reads its lists starts on them at once. A page
        // laid out before it shows is filled in a turn of its own once it is styled: what its
        // render shows is laid out as it shows, which in this turn doubled the click's.
        if (!m_held.last().page->laysOutBeforeShowing())
            m_held.last().page->renderAhead();
        return true;
    }
    placePages();
    showTop();
    return false;
}

void PageStack::layOutTopOutOfSight()
{
    RoutePage* page = top();
    if (page == nullptr || page->isVisible())
        return;
    if (indexOf(page) >= 0 && layout() != nullptr)
        layout()->activate();
    else
        // Not in the stack yet: the place the stack's layout gives it once it is.
        page->setGeometry(contentsRect());
    if (page->layout() != nullptr)
        page->layout()->activate();
    // Rendering a hidden widget sends its tree the moves and resizes it has not heard of and
    // lays it out; a single pixel is all it paints.
    QPixmap pixel(1, 1);
    static_cast<QWidget*>(page)->render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
    // A part that changes its own layout as it hears its size (a header that puts its buttons
    // beside its text when wide) asks for another pass, which a hidden widget never makes by
    // itself: the show would make it, and the paint after it paint everything twice.
    const QList<QWidget*> parts = page->findChildren<QWidget*>();
    bool again = false;
    for (QWidget* part : parts) {
        if (part->layout() != nullptr && part->isVisibleTo(page))
            again = part->layout()->activate() || again;
    }
    if (again)
        static_cast<QWidget*>(page)->render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
}

void PageStack::routeKept(qsizetype kept, const QList<PageEntry>& entries, const Location& location)
{
    for (qsizetype i = 0; i < kept; ++i) {
        if (m_held[i].page != nullptr)
            m_held[i].page->setRoute(entries[i].params, location);
        else
            m_held[i].route = PageRoute{entries[i].params, location};
    }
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
    makeFrom(0, entries, location, false, false);
}

void PageStack::makeFrom(qsizetype index, const QList<PageEntry>& entries, const Location& location,
                         bool place, bool holdBeneath)
{
    for (qsizetype i = index; i < entries.size(); ++i) {
        const PageRoute route{entries[i].params, location};
        if (holdBeneath && i + 1 < entries.size()) {
            // Beneath the top page: made in a later turn, and put in the stack as it is made.
            m_held.append({entries[i].component, entries[i].componentKey, nullptr, route});
            if (m_placed + 1 == m_held.size())
                m_placed = m_held.size();
            continue;
        }
        RoutePage* page = m_maker(entries[i].component, m_container, route, this);
        if (page == nullptr)
            break;
        if (place)
            insertBeneath(*this, -1, page);
        else
            // Out of sight until it is put in the stack.
            page->hide();
        m_held.append({entries[i].component, entries[i].componentKey, page});
        if (place)
            m_placed = m_held.size();
    }
}

bool PageStack::makeHeld(qsizetype index)
{
    if (m_held[index].page != nullptr)
        return true;
    RoutePage* page = m_maker(m_held[index].component, m_container, m_held[index].route, this);
    if (page == nullptr)
        return false;
    m_held[index].page = page;
    const auto below = std::count_if(m_held.cbegin(), m_held.cbegin() + index,
                                     [](const Held& held) { return held.page != nullptr; });
    insertBeneath(*this, int(below), page);
    return true;
}

void PageStack::makeNextBeneath()
{
    // The top page's own turns go first, and the page beneath comes in a turn after them.
    const bool opening = top() != nullptr && top()->opening();
    if (opening || m_topWasOpening) {
        m_topWasOpening = opening;
        m_beneath.start();
        return;
    }
    // The page Back goes to first.
    for (qsizetype i = m_held.size() - 1; i >= 0; --i) {
        if (m_held[i].page == nullptr) {
            makeOrForget(i);
            break;
        }
    }
    if (makingBeneath())
        m_beneath.start();
}

void PageStack::makeBeneath()
{
    for (qsizetype i = m_held.size() - 1; i >= 0; --i)
        makeOrForget(i);
    m_beneath.stop();
}

void PageStack::makeOrForget(qsizetype index)
{
    if (makeHeld(index))
        return;
    m_held.removeAt(index);
    m_placed = std::min(m_placed, m_held.size());
}

bool PageStack::makingBeneath() const
{
    return std::any_of(m_held.cbegin(), m_held.cend(), [](const Held& held) { return held.page == nullptr; });
}

void PageStack::placePages()
{
    if (m_placed == m_held.size())
        return;
    for (; m_placed < m_held.size(); ++m_placed) {
        // A page still to be made beneath joins the stack as it is made.
        if (m_held[m_placed].page != nullptr)
            insertBeneath(*this, -1, m_held[m_placed].page);
    }
    setCurrentWidget(m_held.last().page);
    if (makingBeneath()) {
        m_topWasOpening = true;
        m_beneath.start();
    }
}

void PageStack::dropFrom(qsizetype index)
{
    while (m_held.size() > index) {
        RoutePage* page = m_held.takeLast().page;
        m_placed = std::min(m_placed, m_held.size());
        if (page == nullptr)
            continue;
        removeWidget(page);
        page->hide();
        // The navigation may have been started from inside this page.
        page->deleteLater();
    }
}

QList<RoutePage*> PageStack::pages()
{
    makeBeneath();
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
