/*
 * Holds the loot of the spinner as three keyed lists of five texts: common, uncommon and story. A
 * caller gets one tier by passing this table and a key to textsOf(), which scans the lists in
 * order.
 */
#include "features/games/content/loot_tables.h"

namespace rurevuru {

// Keys are compared exactly and with case, so "story" finds the third list while "Story" gives an
// empty one. Renaming a key silently empties its tier.
const QList<KeyedTexts>& lootTables()
{
    // clang-format off
    static const QList<KeyedTexts> lists = {
        {QStringLiteral("common"),
         {
          QStringLiteral("12 gp in a stained pouch"),
          QStringLiteral("A torch that never drips wax"),
          QStringLiteral("Healing potion (1d4+1)"),
          QString::fromUtf8("A set of thieves\u2019 tools (well used)"),
          QStringLiteral("Trail rations for a week"),
         }},
        {QStringLiteral("uncommon"),
         {
          QStringLiteral("Cloak of billowing"),
          QStringLiteral("Bag of holding (small)"),
          QStringLiteral("Weapon +1 (simple)"),
          QStringLiteral("Potion of greater healing"),
          QStringLiteral("Sending stones (one pair)"),
         }},
        {QStringLiteral("story"),
         {
          QStringLiteral("A signet ring the duke will recognize"),
          QStringLiteral("A key etched with a constellation"),
          QStringLiteral("A letter that incriminates a patron"),
          QStringLiteral("A shard of a broken holy symbol"),
          QStringLiteral("A map fragment with blood on the crease"),
         }},
    };
    // clang-format on
    return lists;
}

} // namespace rurevuru
