/*
 * Holds the prompts of the card-drawing game as four keyed decks of five: hook, twist, npc and
 * loot. textsOf() picks a deck by its key and returns the list of its texts, so a draw needs two
 * steps: choose the deck, then choose a text in it.
 */
#include "features/games/content/prompt_decks.h"

namespace rurevuru {

// Entries with a curly apostrophe or a long dash go through fromUtf8(), which expects the compiler
// to store narrow literals as UTF-8. An unknown key yields an empty deck from textsOf(), so a
// caller has to check for that before indexing. The table is built on the first call and lives on,
// which keeps the returned reference valid.
const QList<KeyedTexts>& promptDecks()
{
    // clang-format off
    static const QList<KeyedTexts> lists = {
        {QStringLiteral("hook"),
         {
          QStringLiteral("A wanted poster names someone at the table."),
          QString::fromUtf8("The innkeeper pays in coins stamped with a dead king\u2019s face."),
          QStringLiteral("A child delivers a sealed letter with no return address."),
          QStringLiteral("Smoke rises from a direction the map says is empty."),
          QString::fromUtf8("Someone recognizes the party from a crime they didn\u2019t commit."),
         }},
        {QStringLiteral("twist"),
         {
          QStringLiteral("The ally was the informant all along."),
          QStringLiteral("The treasure is cursed to return home by dawn."),
          QString::fromUtf8("The monster is someone\u2019s polymorphed sibling."),
          QString::fromUtf8("The map is a week out of date\u2014and that matters."),
          QStringLiteral("Victory here angers a quieter, older power."),
         }},
        {QStringLiteral("npc"),
         {
          QStringLiteral("A one-eyed fence who only deals in favors."),
          QStringLiteral("A cheerful tax collector with a very sharp ledger."),
          QStringLiteral("A retired adventurer who refuses to leave the tavern."),
          QStringLiteral("A street prophet whose predictions are inconveniently accurate."),
          QStringLiteral("A rival party that mirrors your own skills."),
         }},
        {QStringLiteral("loot"),
         {
          QString::fromUtf8("A pouch of whistling coins\u2014each sings a different note."),
          QStringLiteral("Boots that leave no tracks in snow, but double them in mud."),
          QStringLiteral("A cracked mirror that shows yesterday for one minute."),
          QStringLiteral("Three arrows that always find cover, not flesh."),
          QStringLiteral("A deed to a flooded cellar no one will claim."),
         }},
    };
    // clang-format on
    return lists;
}

} // namespace rurevuru
