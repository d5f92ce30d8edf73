/*
 * Sorts characters for the list and keeps per-day edit totals in step with their cached summaries.
 * The base store passes a summary's old and new form to countDays, which adjusts the totals. The
 * screen compares the version that countDays raises to decide whether its heatmap needs new
 * counts.
 */
#include "features/characters/list/character_summary_store.h"

#include <algorithm>
#include <memory>

namespace rurevuru {

const Provider<CharacterSummaryStore>
    characterSummariesProvider("characterSummariesProvider",
                               [](StateContainer&) { return std::make_unique<CharacterSummaryStore>(); });

// The last callback uses members constructed after the base, so it must not run during base
// construction.
CharacterSummaryStore::CharacterSummaryStore()
    : SummaryStore({.key = [](const Character& character) { return character.uuid; },
                    .same = &CharacterRowSummary::sameVersion,
                    .summarize = &CharacterRowSummary::of,
                    .changed = [this](const CharacterRowSummary* before,
                                      const CharacterRowSummary* after) { countDays(before, after); }})
{}

bool CharacterSummaryStore::listedBefore(const Character& a, const Character& b)
{
    if (a.isFavorite != b.isFavorite)
        return a.isFavorite;
    return a.updatedAt > b.updatedAt;
}

std::vector<const Character*> CharacterSummaryStore::listedOrder(const std::vector<Character>& characters)
{
    // These pointers lead into the caller's vector and dangle once it is destroyed or reallocated.
    std::vector<const Character*> sorted;
    sorted.reserve(characters.size());
    for (const Character& character : characters)
        sorted.push_back(&character);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Character* a, const Character* b) { return listedBefore(*a, *b); });
    return sorted;
}

void CharacterSummaryStore::countDays(const CharacterRowSummary* before, const CharacterRowSummary* after)
{
    // Equal days leave the version alone, sparing a heatmap update.
    if (before && after && before->days == after->days)
        return;
    if (before) {
        // A day listed twice is taken off twice: a total of 3 becomes 1, and at 0 its entry goes.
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
