#pragma once

#include "data/store/models.h"
#include "features/characters/list/character_row_summary.h"
#include "state/provider.h"
#include "ui/summary_store.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace rurevuru {

// The character list's row summaries and the year of sheet activity drawn from them, kept
// while the program runs so that the list shows again at once when its page is made anew.
class CharacterSummaryStore final : public SummaryStore<Character, CharacterRowSummary>
{
public:
    CharacterSummaryStore();

    // Favourites first; among equals the later change first: the character list's order.
    static bool listedBefore(const Character& a, const Character& b);
    // The rows in that order, by reference: a delivery copies no sheet. Every page that reads
    // these summaries brings them up to date in this order (one order per cache).
    static std::vector<const Character*> listedOrder(const std::vector<Character>& characters);

    // How many listed sheet edits fell on each local date, kept up to date as summaries
    // come and go, so a delivery that changes one row counts one row again.
    const QHash<QDate, int>& dayCounts() const { return m_dayCounts; }
    // Goes up whenever the day counts change.
    quint64 daysVersion() const { return m_daysVersion; }

private:
    void countDays(const CharacterRowSummary* before, const CharacterRowSummary* after);

    QHash<QDate, int> m_dayCounts;
    quint64 m_daysVersion = 0;
};

extern const Provider<CharacterSummaryStore> characterSummariesProvider;

} // namespace rurevuru
