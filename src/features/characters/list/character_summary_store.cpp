#include "features/characters/list/character_summary_store.h"

#include <memory>

namespace rurevuru {

const Provider<CharacterSummaryStore>
    characterSummariesProvider("characterSummariesProvider",
                               [](StateContainer&) { return std::make_unique<CharacterSummaryStore>(); });

CharacterSummaryStore::CharacterSummaryStore()
    : SummaryStore({.key = [](const Character& character) { return character.uuid; },
                    .same = &CharacterRowSummary::sameVersion,
                    .summarize = &CharacterRowSummary::of,
                    .changed = [this](const CharacterRowSummary* before,
                                      const CharacterRowSummary* after) { countDays(before, after); }})
{}

void CharacterSummaryStore::countDays(const CharacterRowSummary* before, const CharacterRowSummary* after)
{
    if (before && after && before->days == after->days)
        return;
    if (before) {
        for (const QDate& day : before->days) {
            auto it = m_dayCounts.find(day);
            if (it != m_dayCounts.end() && --*it <= 0)
                m_dayCounts.erase(it);
        }
    }
    if (after) {
        for (const QDate& day : after->days)
            ++m_dayCounts[day];
    }
    ++m_daysVersion;
}

} // namespace rurevuru
