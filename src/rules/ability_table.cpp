#include "rules/rules.h"

namespace rurevuru {

// clang-format off
//                                Key    Name
const QStringList abilityKeys  = {"str", "dex", "con", "int", "wis", "cha"};
const QStringList abilityNames = {"Strength", "Dexterity", "Constitution",
                                  "Intelligence", "Wisdom", "Charisma"};
// clang-format on

} // namespace rurevuru
