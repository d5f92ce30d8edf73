/*
 * Keeps the chosen deck and the last prompt. draw() looks the deck up by key on each call, and
 * choose() empties the result.
 */
#include "features/games/randomizer/pick_card_game_state.h"

#include "features/games/content/prompt_decks.h"
#include "features/games/game_random.h"

namespace rurevuru {

PickCardGameState::PickCardGameState(RandomSource& random) : m_random(random) {}

void PickCardGameState::choose(const QString& deck)
{
    m_deck = deck;
    m_result.reset();
}

void PickCardGameState::draw()
{
    const QStringList texts = textsOf(promptDecks(), m_deck);
    // A deck without texts leaves the result untouched.
    if (!texts.isEmpty())
        m_result = pick(m_random, texts);
}

QString PickCardGameState::chipLabel(const QString& key)
{
    // Labels are spelled out because "npc" needs all capitals. The last return catches every other
    // key, so a further deck needs its own branch to get its own label.
    if (key == QLatin1String("hook"))
        return QStringLiteral("Hook");
    if (key == QLatin1String("twist"))
        return QStringLiteral("Twist");
    if (key == QLatin1String("npc"))
        return QStringLiteral("NPC");
    return QStringLiteral("Loot");
}

} // namespace rurevuru
