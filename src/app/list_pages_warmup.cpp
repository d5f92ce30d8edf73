#include "app/list_pages_warmup.h"

#include "app/router_host.h"
#include "features/characters/list/character_summary_store.h"
#include "features/npcs/npc_row_summaries.h"
#include "platform/timer_source.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "ui/route_page.h"

#include <QLayout>
#include <QPixmap>

#include <array>
#include <chrono>

namespace rurevuru {

namespace {

template <typename Store> bool summarising(StateContainer& container, const Provider<Store>& store)
{
    return container.contains(store) && container.read(store).cache().busy();
}

struct ListPage
{
    const char* location;
    bool (*summarising)(StateContainer&);
};

const std::array<ListPage, 2> kPages{{
    {"/characters", [](StateContainer& c) { return summarising(c, characterSummariesProvider); }},
    {"/npcs",
     [](StateContainer& c) {
         return summarising(c, sheetNpcSummariesProvider) || summarising(c, liteNpcSummariesProvider);
     }},
}};

// Each page goes through these, one turn each.
enum Step { make, style, draw, kSteps };

// Lays the page out at its size and draws it into an image nobody sees: the first drawing
// of its kinds of widgets and rows is what fills the caches its first visit would fill.
void drawOffScreen(RoutePage& page)
{
    if (QWidget* stack = page.parentWidget(); stack != nullptr && stack->layout() != nullptr)
        stack->layout()->activate();
    if (page.layout() != nullptr)
        page.layout()->activate();
    QPixmap canvas(page.size());
    // QWidget's drawing, which the page's own render() hides.
    static_cast<QWidget&>(page).render(&canvas);
}

} // namespace

ListPagesWarmup::ListPagesWarmup(StateContainer& container, RouterHost& host, TimerSource& timers,
                                 QObject* parent)
    : QObject(parent), m_container(container), m_host(host), m_timer(timers.oneShot())
{
    container.watch(authProvider, this, [this] { sessionChanged(); });
    sessionChanged();
}

ListPagesWarmup::~ListPagesWarmup() = default;

void ListPagesWarmup::reset()
{
    m_timer->stop();
    m_page.clear();
    m_next = 0;
    m_tries = 0;
    m_done = false;
}

void ListPagesWarmup::sessionChanged()
{
    if (!m_container.read(authProvider).isSignedIn()) {
        // Signing out drops the shell and its pages; the next sign-in makes its own.
        reset();
        return;
    }
    if (m_done || m_timer->isActive() || m_next > 0)
        return;
    m_timer->start(std::chrono::milliseconds(kDelayMs), [this] { step(); });
}

void ListPagesWarmup::step()
{
    if (!m_container.read(authProvider).isSignedIn())
        return;
    if (!runStep()) {
        // The rows are still being summarised: a page made now would show a spinner.
        if (++m_tries >= kTries) {
            m_done = true;
            return;
        }
        m_timer->start(std::chrono::milliseconds(kDelayMs), [this] { step(); });
        return;
    }
    if (++m_next >= int(kPages.size()) * kSteps) {
        m_done = true;
        m_page.clear();
        return;
    }
    m_timer->start(std::chrono::milliseconds(kStepMs), [this] { step(); });
}

bool ListPagesWarmup::runStep()
{
    const ListPage& target = kPages[size_t(m_next / kSteps)];
    switch (m_next % kSteps) {
    case make:
        if (target.summarising(m_container))
            return false;
        m_page = m_host.preparePage(QString::fromLatin1(target.location));
        // Visited already (or the shell is not shown): nothing left to do for this page.
        if (m_page.isNull())
            m_next += kSteps - 1;
        return true;
    case style:
        // Rendered as its polish begins, the page styles what it shows.
        if (!m_page.isNull() && !m_page->isVisible())
            m_page->ensurePolished();
        return true;
    case draw:
        if (!m_page.isNull() && !m_page->isVisible())
            drawOffScreen(*m_page);
        return true;
    default:
        return true;
    }
}

} // namespace rurevuru
