/*
 * Finds a move's label by a linear, case-sensitive scan of guildMoveRows().
 */
#include "rules/guild_row.h"

namespace rurevuru {

QString guildMoveLabel(const QString& id)
{
    for (const GuildRow& row : guildMoveRows()) {
        if (row.id == id)
            return row.label;
    }
    return id;
}

} // namespace rurevuru
