#include "app/list_pages_warmup.h"

#include "app/page_stack.h"
#include "app/router_host.h"
#include "features/characters/list/character_summary_store.h"
#include "features/npcs/npc_row_summaries.h"
#include "platform/timer_source.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "ui/route_page.h"

#include <QCoreApplication>
#include <QEvent>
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

// Each page goes through these, one turn each: every step is well within a frame's work, so a
// user who comes back meanwhile finds the window answering.
enum Step { make, place, layOut, kStepsPerPage };

// Lays the page and every widget in it out at its size. Rendering sends a hidden widget's
// pending moves and resizes to the whole tree before it paints; a single pixel is all it
// paints. The page's pixels are left to its first show: drawn ahead they cost more (a whole
// screenful, in every start) than the few milliseconds they save that show.
void layOutOffScreen(RoutePage& page)
{
    if (QWidget* stack = page.parentWidget(); stack != nullptr && stack->layout() != nullptr)
        stack->layout()->activate();
    if (page.layout() != nullptr)
        page.layout()->activate();
    QPixmap pixel(1, 1);
    // QWidget's drawing, which the page's own render() hides.
    static_cast<QWidget&>(page).render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

ListPagesWarmup::ListPagesWarmup(StateContainer& container, RouterHost& host, TimerSource& timers,
                                 QObject* parent)
    : QObject(parent), m_container(container), m_host(host), m_timer(timers.oneShot())
{
    container.watch(authProvider, this, [this] { sessionChanged(); });
    // The user's own input, wherever it goes: the work here waits until the user has paused.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    sessionChanged();
}

ListPagesWarmup::~ListPagesWarmup() = default;

bool ListPagesWarmup::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()))
        m_input = true;
    return QObject::eventFilter(watched, event);
}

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
    m_input = false;
    m_timer->start(std::chrono::milliseconds(kDelayMs), [this] { step(); });
}

void ListPagesWarmup::later(int ms)
{
    m_input = false;
    m_timer->start(std::chrono::milliseconds(ms), [this] { step(); });
}

void ListPagesWarmup::step()
{
    if (!m_container.read(authProvider).isSignedIn())
        return;
    if (m_input) {
        // The user is at work: their turns come first, and a page they open meanwhile is made
        // by their own visit.
        later(kIdleMs);
        return;
    }
    if (!runStep()) {
        // The rows are still being summarised: a page made now would show a spinner.
        if (++m_tries >= kTries) {
            m_done = true;
            return;
        }
        later(kDelayMs);
        return;
    }
    if (++m_next >= int(kPages.size()) * kStepsPerPage) {
        m_done = true;
        m_page.clear();
        return;
    }
    later(kStepMs);
}

bool ListPagesWarmup::runStep()
{
    const ListPage& target = kPages[size_t(m_next / kStepsPerPage)];
    const int step = m_next % kStepsPerPage;
    if (step == make) {
        if (target.summarising(m_container))
            return false;
        m_page = m_host.preparePage(QString::fromLatin1(target.location));
        // Visited already (or the shell is not shown): nothing left to do for this page.
        if (m_page.isNull())
            m_next += kStepsPerPage - 1;
        return true;
    }
    // Once shown (opened by the user meanwhile), the page is the visit's to finish.
    if (m_page.isNull() || m_page->isVisible())
        return true;
    if (step == place) {
        // Styled in the turn after it was made, the page is put in its stack and filled.
        if (auto* stack = qobject_cast<PageStack*>(m_page->parentWidget()))
            stack->placePages();
        m_page->renderAhead();
    } else if (step == layOut)
        layOutOffScreen(*m_page);
    return true;
}

} // namespace rurevuru
