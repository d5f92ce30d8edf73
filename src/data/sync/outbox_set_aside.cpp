#include "data/sync/outbox_set_aside.h"

#include "data/store/app_database.h"
#include "data/json/json_util.h"

#include <algorithm>
#include <set>
#include <utility>

namespace rurevuru {

namespace {

const QString settingKey = QStringLiteral("sync_set_aside");

using Mark = std::pair<std::int64_t, QString>;

Mark markOf(const RowMap& row)
{
    const SqlValue& id = columnOf(row, "id");
    return {id.isInt() ? id.toInt() : 0, columnOf(row, "queued_at").textForm()};
}

std::set<Mark> readMarks(AppDatabase& db)
{
    std::set<Mark> marks;
    const std::optional<Json> stored = json::tryParse(db.getSetting(settingKey));
    if (!stored || !stored->is_array())
        return marks;
    for (const Json& entry : *stored) {
        const Json& id = json::member(entry, "id");
        const Json& queuedAt = json::member(entry, "queued_at");
        if (id.is_number_integer() && queuedAt.is_string())
            marks.insert({id.get<std::int64_t>(), json::textOf(queuedAt)});
    }
    return marks;
}

void writeMarks(AppDatabase& db, const std::set<Mark>& marks)
{
    Json list = Json::array();
    for (const auto& [id, queuedAt] : marks)
        list.push_back(Json{{"id", id}, {"queued_at", json::fromQString(queuedAt)}});
    db.setSetting(settingKey, marks.empty() ? QString() : json::dumpCompactQ(list));
}

// The first text column of the row with this uuid, or nothing.
QString nameIn(AppDatabase& db, const char* sql, const QString& uuid)
{
    Statement statement(db.ready(), sql);
    statement.bindAll(uuid);
    if (!statement.step())
        return QString();
    return statement.column(0).textForm().trimmed();
}

QString quoted(const QString& kind, const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("a ") + kind + QStringLiteral(" without a name");
    return QStringLiteral("the ") + kind + QStringLiteral(" \u201C") + name + QStringLiteral("\u201D");
}

} // namespace

std::vector<RowMap> OutboxSetAside::without(std::vector<RowMap> rows)
{
    const std::set<Mark> marks = readMarks(m_db);
    if (marks.empty())
        return rows;
    std::set<Mark> waiting;
    std::vector<RowMap> kept;
    kept.reserve(rows.size());
    for (RowMap& row : rows) {
        const Mark mark = markOf(row);
        if (marks.contains(mark))
            waiting.insert(mark);
        else
            kept.push_back(std::move(row));
    }
    if (waiting.size() != marks.size())
        writeMarks(m_db, waiting);
    return kept;
}

bool OutboxSetAside::add(const RowMap& row)
{
    std::set<Mark> marks = readMarks(m_db);
    if (!marks.insert(markOf(row)).second)
        return false;
    writeMarks(m_db, marks);
    return true;
}

void OutboxSetAside::remove(const RowMap& row)
{
    std::set<Mark> marks = readMarks(m_db);
    if (marks.erase(markOf(row)) > 0)
        writeMarks(m_db, marks);
}

QString OutboxSetAside::recordOf(const RowMap& row)
{
    const QString type = columnOf(row, "entity_type").textForm().trimmed();
    const QString key = columnOf(row, "entity_uuid").textForm().trimmed();
    if (type == u"character") {
        Statement statement(m_db.ready(), "SELECT name, is_npc FROM characters WHERE uuid = ?");
        statement.bindAll(key);
        const bool found = statement.step();
        const bool npc = found && statement.column(1).isInt() && statement.column(1).toInt() != 0;
        return quoted(npc ? QStringLiteral("NPC sheet") : QStringLiteral("character"),
                      found ? statement.column(0).textForm().trimmed() : QString());
    }
    if (type == u"npc")
        return quoted(QStringLiteral("NPC"), nameIn(m_db, "SELECT name FROM npcs WHERE uuid = ?", key));
    if (type == u"campaign")
        return quoted(QStringLiteral("campaign"),
                      nameIn(m_db, "SELECT name FROM campaigns WHERE uuid = ?", key));
    if (type == u"calendar_session")
        return quoted(QStringLiteral("session"),
                      nameIn(m_db, "SELECT title FROM calendar_sessions WHERE uuid = ?", key));
    if (type == u"pins")
        return QStringLiteral("your pinned items");
    if (type == u"pins_timer")
        return QStringLiteral("your pins timer");
    if (type == u"appearance")
        return QStringLiteral("your appearance settings");
    if (type == u"contact")
        return QStringLiteral("a contact");
    if (type == u"share")
        return QStringLiteral("a share");
    if (type == u"notification")
        return QStringLiteral("a notification");
    return QStringLiteral("a change");
}

QString OutboxSetAside::tooLargeNotice(const RowMap& row)
{
    return QStringLiteral("Too large to sync: ") + recordOf(row) +
           QStringLiteral(". Shorten it or split it into smaller parts; until then it is kept on this device "
                          "only.");
}

QString OutboxSetAside::refusedNotice(const RowMap& row, const QString& reason)
{
    QString why = reason.trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    QString text = QStringLiteral("The server refused ") + recordOf(row);
    if (!why.isEmpty())
        text += QStringLiteral(" (") + why + QLatin1Char(')');
    return text + QStringLiteral(". It is kept on this device only and is sent again once you change it.");
}

QString OutboxSetAside::keyTooLongNotice(const RowMap& row)
{
    return QStringLiteral("Cannot sync ") + recordOf(row) +
           QStringLiteral(
               ": its identifier is longer than the server accepts. It is kept on this device only.");
}

} // namespace rurevuru
