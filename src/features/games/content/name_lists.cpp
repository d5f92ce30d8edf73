/*
 * Holds the name generator's texts as four keyed lists of five names: tavern, npc, ship and place.
 * The table fits textsOf(), which returns the names under one key or an empty list.
 */
#include "features/games/content/name_lists.h"

namespace rurevuru {

// The key "npc" is also used by promptDecks(), with descriptions in place of names, so the result
// depends on which table is passed. Keys must be unique within this table, as textsOf() stops at
// the first match.
const QList<KeyedTexts>& nameLists()
{
    // clang-format off
    static const QList<KeyedTexts> lists = {
        {QStringLiteral("tavern"),
         {
          QStringLiteral("The Gilded Boar"),
          QStringLiteral("Three Lanterns Inn"),
          QStringLiteral("The Sooty Flagon"),
          QStringLiteral("Moonwater Rest"),
          QStringLiteral("The Crooked Quill"),
         }},
        {QStringLiteral("npc"),
         {
          QStringLiteral("Merrick Ashvale"),
          QStringLiteral("Sister Olenna"),
          QStringLiteral("Tamsin Rook"),
          QStringLiteral("Borin Saltbeard"),
          QStringLiteral("Lira Venn"),
         }},
        {QStringLiteral("ship"),
         {
          QStringLiteral("The Salt Wren"),
          QStringLiteral("Brinefang"),
          QStringLiteral("Evening Mercy"),
          QStringLiteral("The Red Ledger"),
          QStringLiteral("Stormglass"),
         }},
        {QStringLiteral("place"),
         {
          QStringLiteral("Hollowmere"),
          QStringLiteral("Ashenford"),
          QStringLiteral("Kestrel Reach"),
          QStringLiteral("Dunhollow"),
          QStringLiteral("Whitecrest"),
         }},
    };
    // clang-format on
    return lists;
}

} // namespace rurevuru
