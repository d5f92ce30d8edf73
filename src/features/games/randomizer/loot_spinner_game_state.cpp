/*
 * Keeps the chosen tier and the last find. choose() sets the list that spin() draws from, and
 * spin() replaces the result.
 */
#include "features/games/randomizer/loot_spinner_game_state.h"

#include "features/games/content/loot_tables.h"
#include "features/games/game_random.h"

namespace rurevuru {

LootSpinnerGameState::LootSpinnerGameState(RandomSource& random) : m_random(random) {}

void LootSpinnerGameState::choose(const QString& tier)
{
    m_tier = tier;
    m_result.reset();
}

void LootSpinnerGameState::spin()
{
    const QStringList texts = textsOf(lootTables(), m_tier);
    // With no texts for the tier nothing is drawn and the earlier result stays.
    if (!texts.isEmpty())
        m_result = pick(m_random, texts);
}

QString LootSpinnerGameState::chipLabel(const QString& key)
{
    // For example, "common" becomes "C" + "ommon".
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

} // namespace rurevuru
