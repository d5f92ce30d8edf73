#pragma once

// Small pieces shared by the sources of AppDatabase; not for use outside them.

#include "data/store/sqlite_statement.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;

namespace rurevuru::rows {

// The entity types of the outbox, as the push sends them.
inline const QString characterType = QStringLiteral("character");
inline const QString npcType = QStringLiteral("npc");
inline const QString campaignType = QStringLiteral("campaign");
inline const QString sessionType = QStringLiteral("calendar_session");
inline const QString pinsType = QStringLiteral("pins");
inline const QString contactType = QStringLiteral("contact");
inline const QString shareType = QStringLiteral("share");
inline const QString notificationType = QStringLiteral("notification");

// The values a write set, for its change notice; none when a text among them is not
// well-formed UTF-16 and would come back changed from the store, so that readers read the
// row again rather than take the text as it was handed in.
inline RowMap writtenAsStored(RowMap written)
{
    for (const auto& [column, value] : written) {
        if (value.isText() && !value.toText().isValidUtf16())
            return {};
    }
    return written;
}

// A boolean as the integer column stores it.
inline std::int64_t flag(bool value)
{
    return value ? 1 : 0;
}

// Every row the query selects, as records.
template <typename Record, typename... Values>
std::vector<Record> readRecords(sqlite3* db, std::string_view sql, const Values&... values)
{
    Statement statement(db, sql);
    statement.bindAll(values...);
    std::vector<Record> records;
    while (statement.step())
        records.push_back(Record::fromMap(statement.row()));
    return records;
}

// The first row the query selects, if any.
template <typename Record, typename... Values>
std::optional<Record> readFirst(sqlite3* db, std::string_view sql, const Values&... values)
{
    Statement statement(db, sql);
    statement.bindAll(values...);
    if (!statement.step())
        return std::nullopt;
    return Record::fromMap(statement.row());
}

} // namespace rurevuru::rows
