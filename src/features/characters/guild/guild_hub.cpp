/*
 * Holds the fixed hubs as one shared table, whose ids select the options in
 * ActionGuildScreenState.
 */
#include "features/characters/guild/guild_hub.h"

namespace rurevuru {

// The array is built on the first call and lives until the program ends, so the reference may be
// kept. Order matters: derive falls back to the first hub. An id must match the strings tested in
// tableOf or catalogKindOf.
const std::array<GuildHub, 6>& guildHubs()
{
    // clang-format off
    static const std::array<GuildHub, 6> hubs = {{
        // hint                                       id                           label
        {QStringLiteral("Action, bonus, reaction, or movement"),   QStringLiteral("timing"),    QStringLiteral("Timing")},
        {QStringLiteral("What you can spend a turn doing"),        QStringLiteral("move"),      QStringLiteral("Actions")},
        {QStringLiteral("Pick the fight you are in"),              QStringLiteral("scene"),     QStringLiteral("Situations")},
        {QStringLiteral("Attacks, reach, and properties"),         QStringLiteral("weapon"),    QStringLiteral("Weapons")},
        {QStringLiteral("Casting time and combat use"),            QStringLiteral("spell"),     QStringLiteral("Spells")},
        {QStringLiteral("How status effects change your options"), QStringLiteral("condition"), QStringLiteral("Conditions")},
    }};
    // clang-format on
    return hubs;
}

} // namespace rurevuru
