#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace rurevuru {

// One row of the action guild's combat tables: a turn resource, a move, a situation or a
// condition, with the ids of the rows of other tables it leads to. Id lists keep their order:
// the guild shows the first moves of a situation first.
struct GuildRow
{
    QString id;
    QString label;
    QString rule;
    // When the option applies; empty for every condition.
    QString hint;
    QStringList timingIds;
    QStringList moveIds;
    // Also names two situations without a row of their own: "outnumbered" and "grappled".
    QStringList situationIds;
    QStringList conditionIds;
    // "melee", "ranged" or "thrown".
    QStringList weaponTags;
};

// The four tables in the order the guild lists and fans them.
const std::vector<GuildRow>& guildTimingRows();
const std::vector<GuildRow>& guildMoveRows();
const std::vector<GuildRow>& guildSituationRows();
const std::vector<GuildRow>& guildConditionRows();

// The label of the first move row with this id; the id itself when no row has it.
QString guildMoveLabel(const QString& id);

} // namespace rurevuru
