#pragma once

#include "rules/guild_row.h"

namespace rurevuru::guild_table {

// The guild's data files write id lists as one text, entries separated by ", ", so each row
// reads like a line of its table; "" is the empty list.
inline QStringList ids(const char* list)
{
    const QString text = QString::fromUtf8(list);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

inline QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace rurevuru::guild_table
