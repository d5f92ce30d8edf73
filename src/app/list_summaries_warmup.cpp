/*
 * Asks both list screens to prepare their summaries a delay after sign-in, and again at the same
 * interval until both report success or the tries run out.
 */
#include "app/list_summaries_warmup.h"

#include "features/characters/list/characters_screen.h"
#include "features/npcs/npcs_screen.h"
#include "platform/timer_source.h"
#include "state/session_providers.h"
#include "state/state_container.h"

#include <chrono>

namespace rurevuru {

ListSummariesWarmup::ListSummariesWarmup(StateContainer& container, TimerSource& timers, QObject* parent)
    : QObject(parent), m_container(container), m_timer(timers.oneShot())
{
    container.watch(authProvider, this, [this] { sessionChanged(); });
    sessionChanged();
}

ListSummariesWarmup::~ListSummariesWarmup() = default;

void ListSummariesWarmup::sessionChanged()
{
    if (!m_container.read(authProvider).isSignedIn()) {
        // The next sign-in brings lists of its own.
        m_timer->stop();
        m_done = false;
        m_tries = 0;
        return;
    }
    // A further session change while signed in neither restarts the delay nor repeats finished
    // work.
    if (m_done || m_timer->isActive())
        return;
    m_timer->start(std::chrono::milliseconds(kDelayMs), [this] { prepare(); });
}

void ListSummariesWarmup::prepare()
{
    if (!m_container.read(authProvider).isSignedIn())
        return;
    // Both calls run before the test: joined by && directly, a failing first would skip the
    // second.
    const bool characters = CharactersScreen::prepareSummaries(m_container);
    const bool npcs = NpcsScreen::prepareSummaries(m_container);
    // Only a failed round counts as a try; the tenth, about 6 s after sign-in (10 × 600 ms), ends
    // it.
    if ((characters && npcs) || ++m_tries >= kTries) {
        m_done = true;
        return;
    }
    m_timer->start(std::chrono::milliseconds(kDelayMs), [this] { prepare(); });
}

} // namespace rurevuru
