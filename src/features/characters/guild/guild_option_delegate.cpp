/*
 * Highlights a row when its key is among the pinned ids, and gives a row with an empty detail text
 * the height of a title alone.
 */
#include "features/characters/guild/guild_option_delegate.h"

#include "ui/list_row_roles.h"

namespace rurevuru::guild {

bool GuildOptionDelegate::picked(const QModelIndex& index) const
{
    return m_pinned.contains(index.data(ListRowKeyRole).toString());
}

int GuildOptionDelegate::contentHeight(const QModelIndex& index, int width) const
{
    // "X" stands in for a title of one line, so the option's real name does not affect this
    // height.
    if (index.data(ListRowDetailRole).toString().isEmpty())
        return titleHeight(QStringLiteral("X"), width);
    return BuilderOptionDelegate::contentHeight(index, width);
}

} // namespace rurevuru::guild

#include "moc_guild_option_delegate.cpp"
