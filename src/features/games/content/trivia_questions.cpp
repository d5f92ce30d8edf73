/*
 * Holds the eight questions of the trivia game, each with four options and the index of the right
 * one. A small helper turns the literals into the stored strings, and the list is built on the
 * first call.
 */
#include "features/games/content/trivia_questions.h"

namespace rurevuru {

namespace {

// The order of a to d becomes the order of options, and right counts from zero within it. For
// Fireball's level right is 2, which selects "3", the third option; reordering options means
// changing right too.
TriviaQuestion question(const char* text, const char* a, const char* b, const char* c, const char* d,
                        int right)
{
    return {QString::fromUtf8(text),
            {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)},
            right};
}

} // namespace

const QList<TriviaQuestion>& triviaQuestions()
{
    // clang-format off
    static const QList<TriviaQuestion> questions = {
        question("What ability score fuels Athletics?",    "Str",     "Dex",    "Con",     "Wis",     0),
        question("Hit die for a barbarian?",               "d8",      "d10",    "d12",     "d6",      2),
        question("Spell level of Fireball?",               "1",       "2",      "3",       "4",       2),
        question("Saving throw for a dragon's breath?",    "Dex",     "Con",    "Wis",     "Cha",     0),
        question("Max ability score before magic items?",  "18",      "20",     "22",      "30",      1),
        question("Who casts Divine Smite?",                "Paladin", "Cleric", "Warlock", "Bard",    0),
        question("Passive Perception formula starts at?",  "8",       "10",     "12",      "15",      1),
        question("A short rest lasts at least?",           "10 min",  "30 min", "1 hour",  "8 hours", 2),
    };
    // clang-format on
    return questions;
}

} // namespace rurevuru
