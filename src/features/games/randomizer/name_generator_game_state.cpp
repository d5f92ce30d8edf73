/*
 * Keeps the chosen kind and the last name. generate() draws from the list of that kind, and
 * choose() clears the name so that it never stands under another kind.
 */
#include "features/games/randomizer/name_generator_game_state.h"

#include "features/games/content/name_lists.h"
#include "features/games/game_random.h"

namespace rurevuru {

NameGeneratorGameState::NameGeneratorGameState(RandomSource& random) : m_random(random) {}

void NameGeneratorGameState::choose(const QString& kind)
{
    m_kind = kind;
    m_result.reset();
}

void NameGeneratorGameState::generate()
{
    const QStringList texts = textsOf(nameLists(), m_kind);
    // An empty list is not drawn from; the result stays as it was.
    if (!texts.isEmpty())
        m_result = pick(m_random, texts);
}

QString NameGeneratorGameState::chipLabel(const QString& key)
{
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

} // namespace rurevuru
