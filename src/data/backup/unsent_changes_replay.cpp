#include "data/backup/unsent_changes_replay.h"

#include "data/store/app_database.h"
#include "data/store/rows_changed_here.h"
#include "data/store/sqlite_statement.h"
#include "platform/timestamp.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rurevuru::unsent_changes {
namespace {

const QString deleteOp = QStringLiteral("delete");

SqlValue sqlOf(const Json& value)
{
    if (value.is_null())
        return SqlValue();
    if (value.is_boolean())
        return SqlValue(std::int64_t(value.get<bool>() ? 1 : 0));
    if (value.is_number_integer())
        return SqlValue(value.get<std::int64_t>());
    if (value.is_number())
        return SqlValue(value.get<double>());
    if (value.is_string())
        return SqlValue(json::toQString(value.get_ref<const std::string&>()));
    return SqlValue(json::dumpCompactQ(value));
}

// True when the time `here` is after `backedUp`; an empty `here` is never later, an empty
// `backedUp` always earlier. Times are compared as instants where both read as times (a
// local time and a UTC time of the same moment are equal), else as text.
bool laterThan(const QString& here, const QString& backedUp)
{
    if (here.isEmpty())
        return false;
    if (backedUp.isEmpty())
        return true;
    const std::optional<Timestamp> a = Timestamp::parse(here);
    const std::optional<Timestamp> b = Timestamp::parse(backedUp);
    return a && b ? *a > *b : here > backedUp;
}

// The local schema's columns of a table, but the row number.
std::vector<std::string> columnsOf(sqlite3* db, std::string_view table)
{
    Statement statement(db, "SELECT name FROM pragma_table_info(?)");
    statement.bindAll(QString::fromLatin1(table.data(), qsizetype(table.size())));
    std::vector<std::string> columns;
    while (statement.step()) {
        const std::string name = statement.column(0).textForm().toStdString();
        if (name != "id")
            columns.push_back(name);
    }
    return columns;
}

class Replay
{
public:
    Replay(AppDatabase& db, const Prepared& prepared) : m_db(db), m_sql(db.ready()), m_prepared(prepared)
    {
        m_outcome.notApplied = prepared.summary().refused;
        m_outcome.notApplied << prepared.badRows();
    }

    Outcome run()
    {
        for (const Change& change : m_prepared.changes()) {
            if (!apply(change))
                continue;
            m_db.enqueueOutbox(change.type, change.key, change.op);
            ++m_outcome.restored;
        }
        return std::move(m_outcome);
    }

private:
    // Puts back what the change stands for; false when there is nothing to send again.
    bool apply(const Change& change)
    {
        if (const std::optional<std::string_view> table = recordTableOf(change.type))
            return isDelete(change) ? removeRecord(*table, change) : restoreRecord(*table, change);
        if (change.type == QLatin1String("contact"))
            return applyContact(change);
        if (change.type == QLatin1String("notification"))
            return applyNotification(change);
        if (change.type == QLatin1String("share")) {
            if (change.op == QLatin1String("leave_campaign"))
                run("DELETE FROM shared_items WHERE kind = 'campaign_joined' AND uuid = ?", change.key);
            return true; // the key says the rest
        }
        if (change.type == QLatin1String("pins"))
            return restorePins();
        if (change.type == QLatin1String("pins_timer"))
            return restoreSettings({timerSetting});
        return restoreSettings(
            std::vector<std::string_view>(appearanceSettings.begin(), appearanceSettings.end()));
    }

    void notApplied(const Change& change, const QString& why)
    {
        m_outcome.notApplied << QStringLiteral("%1 \"%2\": %3").arg(change.type, shown(change.key), why);
    }

    // When the record was last changed here, in the form its backed-up time has: the row's
    // own `updated_at`, or for a session the local note of its last write.
    QString changedHere(std::string_view table, const QString& uuid)
    {
        if (table == "calendar_sessions")
            return rows_changed_here::at(m_db, rows_changed_here::sessionKind, uuid);
        Statement statement(m_sql, "SELECT updated_at FROM " + std::string(table) + " WHERE uuid = ?");
        statement.bindAll(uuid);
        return statement.step() ? statement.column(0).textForm() : QString();
    }

    // A record deleted offline that was saved here again after the backup stays.
    bool removeRecord(std::string_view table, const Change& change)
    {
        if (!m_prepared.capturedAt().isEmpty() &&
            laterThan(changedHere(table, change.key), m_prepared.capturedAt())) {
            ++m_outcome.keptNewer;
            return false;
        }
        if (table == "campaigns")
            run("DELETE FROM campaign_members WHERE campaign_uuid = ?", change.key);
        run("DELETE FROM " + std::string(table) + " WHERE uuid = ?", change.key);
        // Deleted as of the backup: an older backup brought back later leaves it deleted.
        rows_changed_here::noteDeletedAt(m_db, change.type, change.key, takenAt());
        return true;
    }

    // When the backup was taken; now for an older file that does not say.
    QString takenAt() const
    {
        return m_prepared.capturedAt().isEmpty() ? m_db.utcNowIso() : m_prepared.capturedAt();
    }

    bool existsHere(std::string_view table, const QString& uuid)
    {
        Statement statement(m_sql, "SELECT 1 FROM " + std::string(table) + " WHERE uuid = ?");
        statement.bindAll(uuid);
        return statement.step();
    }

    // True when the row was deleted here after the backup was taken (or, where an older file
    // does not say when, after the backed-up row's own time): it stays deleted.
    bool deletedHereSince(const QString& kind, const QString& uuid, const QString& backedUp)
    {
        const QString deleted = rows_changed_here::deletedAt(m_db, kind, uuid);
        return !deleted.isEmpty() &&
               laterThan(deleted, m_prepared.capturedAt().isEmpty() ? backedUp : m_prepared.capturedAt());
    }

    bool restoreRecord(std::string_view table, const Change& change)
    {
        const Json* row = m_prepared.rowWithUuid(table, change.key);
        if (!row) {
            notApplied(change, QStringLiteral("its record is missing from the backup"));
            return false;
        }
        // Deleted here since, with its parts: nothing of it comes back, nothing is sent again.
        if (!existsHere(table, change.key) &&
            deletedHereSince(change.type, change.key, textAt(*row, "updated_at"))) {
            ++m_outcome.stayedDeleted;
            return false;
        }
        // A campaign's parts are decided row by row, whichever campaign row wins.
        const int partsBack = table == "campaigns" ? restoreCampaignParts(change.key) : 0;
        if (newerHere(table, *row, change.key)) {
            ++m_outcome.keptNewer;
            // The push sends the campaign with its parts: what came back reaches the server.
            return partsBack > 0;
        }
        run("DELETE FROM " + std::string(table) + " WHERE uuid = ?", change.key);
        insert(table, *row);
        // A session's state is as of the backup: an older one brought back later keeps it.
        if (table == "calendar_sessions")
            rows_changed_here::noteAt(m_db, rows_changed_here::sessionKind, change.key, takenAt());
        return true;
    }

    // A record saved here after the backup was taken (pulled from another device, or
    // edited since) keeps its newer state.
    bool newerHere(std::string_view table, const Json& row, const QString& uuid)
    {
        const QString here = changedHere(table, uuid);
        // A session's state in the backup is as of the moment it was taken.
        if (table == "calendar_sessions")
            return laterThan(here, m_prepared.capturedAt());
        const QString backedUp = textAt(row, "updated_at");
        return !backedUp.isEmpty() && laterThan(here, backedUp);
    }

    // The members, encounters, combatants and combat log of a campaign, row by row: a row
    // only in the backup comes back, a row changed here after it keeps its state, a row
    // only here stays, and log lines are only ever added. An identifier that belongs to
    // another campaign here is refused: a backup never moves or rewrites another campaign.
    // Returns how many rows came back.
    int restoreCampaignParts(const QString& campaignUuid)
    {
        int back = 0;
        for (const qsizetype at : m_prepared.rowsWhere("campaign_members", campaignUuid)) {
            const Json& member = m_prepared.rows("campaign_members")[std::size_t(at)];
            Statement exists(m_sql,
                             "SELECT 1 FROM campaign_members WHERE campaign_uuid = ? AND display_name = ? "
                             "AND character_uuid IS ?");
            exists.bindAll(campaignUuid, textAt(member, "display_name"),
                           sqlOf(json::member(member, "character_uuid")));
            if (!exists.step()) {
                insert("campaign_members", member);
                ++back;
            }
        }
        for (const qsizetype at : m_prepared.rowsWhere("encounters", campaignUuid)) {
            const Json& encounter = m_prepared.rows("encounters")[std::size_t(at)];
            const QString uuid = textAt(encounter, "uuid");
            Statement here(m_sql, "SELECT campaign_uuid, updated_at FROM encounters WHERE uuid = ?");
            here.bindAll(uuid);
            bool takesBackup = true;
            if (here.step()) {
                if (here.column(0).textForm() != campaignUuid) {
                    m_outcome.notApplied
                        << QStringLiteral("encounter \"%1\": it belongs to another campaign here")
                               .arg(shown(uuid));
                    continue;
                }
                const QString backedUp = textAt(encounter, "updated_at");
                if (!backedUp.isEmpty() && laterThan(here.column(1).textForm(), backedUp)) {
                    ++m_outcome.keptNewer;
                    takesBackup = false;
                }
            }
            if (takesBackup) {
                run("DELETE FROM encounters WHERE uuid = ?", uuid);
                insert("encounters", encounter);
                ++back;
            }
            back += restoreCombatants(campaignUuid, uuid);
            back += addLogLines(uuid);
        }
        return back;
    }

    static QString asPulled(const QString& encounterUuid, const Json& combatant)
    {
        return rows_changed_here::combatantAsPulled(encounterUuid, textAt(combatant, "name"),
                                                    textAt(combatant, "source_type"),
                                                    textAt(combatant, "source_uuid"));
    }

    // The encounter's combatants here that no combatant of the backup names by uuid, by what
    // a pull keeps of them: a pull gives every combatant a new uuid, so after one the same
    // combatant is found only so (in order, one for one).
    std::multimap<QString, QString> pulledHere(const QString& encounterUuid,
                                               const std::vector<qsizetype>& ours)
    {
        std::set<QString> named;
        for (const qsizetype at : ours)
            named.insert(textAt(m_prepared.rows("combatants")[std::size_t(at)], "uuid"));
        std::multimap<QString, QString> here;
        Statement rows(m_sql, "SELECT uuid, name, source_type, source_uuid FROM combatants "
                              "WHERE encounter_uuid = ? ORDER BY sort_order, id");
        rows.bindAll(encounterUuid);
        while (rows.step()) {
            const QString uuid = rows.column(0).textForm();
            if (named.count(uuid) == 0)
                here.emplace(rows_changed_here::combatantAsPulled(encounterUuid, rows.column(1).textForm(),
                                                                  rows.column(2).textForm(),
                                                                  rows.column(3).textForm()),
                             uuid);
        }
        return here;
    }

    int restoreCombatants(const QString& campaignUuid, const QString& encounterUuid)
    {
        int back = 0;
        const std::vector<qsizetype>& ours = m_prepared.rowsWhere("combatants", encounterUuid);
        std::multimap<QString, QString> pulled = pulledHere(encounterUuid, ours);
        for (const qsizetype at : ours) {
            const Json& combatant = m_prepared.rows("combatants")[std::size_t(at)];
            const QString uuid = textAt(combatant, "uuid");
            const QString identity = asPulled(encounterUuid, combatant);
            Statement here(m_sql, "SELECT e.campaign_uuid FROM combatants c LEFT JOIN encounters e "
                                  "ON e.uuid = c.encounter_uuid WHERE c.uuid = ?");
            here.bindAll(uuid);
            QString hereUuid;
            if (here.step()) {
                if (here.column(0).textForm() != campaignUuid) {
                    m_outcome.notApplied
                        << QStringLiteral("combatant \"%1\": it belongs to another campaign here")
                               .arg(shown(uuid));
                    continue;
                }
                hereUuid = uuid;
            } else if (const auto found = pulled.find(identity); found != pulled.end()) {
                hereUuid = found->second;
                pulled.erase(found);
            }
            if (!hereUuid.isEmpty()) {
                const QString changed =
                    rows_changed_here::at(m_db, rows_changed_here::combatantKind, hereUuid);
                if (laterThan(changed, m_prepared.capturedAt())) {
                    ++m_outcome.keptNewer;
                    continue;
                }
                run("DELETE FROM combatants WHERE uuid = ?", hereUuid);
            } else if (deletedHereSince(rows_changed_here::combatantKind, uuid, QString()) ||
                       deletedHereSince(rows_changed_here::combatantAsPulledKind, identity, QString())) {
                ++m_outcome.stayedDeleted;
                continue;
            }
            insert("combatants", combatant);
            rows_changed_here::noteAt(m_db, rows_changed_here::combatantKind, uuid, takenAt());
            ++back;
        }
        return back;
    }

    int addLogLines(const QString& encounterUuid)
    {
        if (!m_logLinesRead)
            readLogLines();
        int back = 0;
        for (const qsizetype at : m_prepared.rowsWhere("combat_logs", encounterUuid)) {
            const Json& line = m_prepared.rows("combat_logs")[std::size_t(at)];
            if (m_logLines
                    .insert(logLineKey(encounterUuid, sqlOf(json::member(line, "at")),
                                       sqlOf(json::member(line, "message"))))
                    .second) {
                insert("combat_logs", line);
                ++back;
            }
        }
        return back;
    }

    // The log has no index by encounter: the lines held here of the backup's encounters are
    // read in one pass, rather than the whole log once a line.
    void readLogLines()
    {
        m_logLinesRead = true;
        std::set<QString> encounters;
        for (const Json& line : m_prepared.rows("combat_logs"))
            encounters.insert(textAt(line, "encounter_uuid"));
        Statement lines(m_sql, "SELECT encounter_uuid, at, message FROM combat_logs");
        while (lines.step()) {
            const QString encounter = lines.column(0).textForm();
            if (encounters.count(encounter) != 0)
                m_logLines.insert(logLineKey(encounter, lines.column(1), lines.column(2)));
        }
    }

    // Lines compare as the stored columns do: text to text, a missing value only to another.
    static QString logLineKey(const QString& encounter, const SqlValue& at, const SqlValue& message)
    {
        const auto part = [](const SqlValue& value) {
            return value.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + value.textForm();
        };
        return encounter + QChar(0) + part(at) + QChar(0) + part(message);
    }

    bool applyContact(const Change& change)
    {
        if (isDelete(change)) {
            run("DELETE FROM contacts WHERE uuid = ?", change.key);
        } else if (change.op == QLatin1String("favorite")) {
            const Json* row = m_prepared.rowWithUuid(contactsTable, change.key);
            if (!row)
                return true; // the push sends the favourite on its own
            Statement exists(m_sql, "SELECT 1 FROM contacts WHERE uuid = ?");
            exists.bindAll(change.key);
            if (exists.step()) {
                Statement(m_sql, "UPDATE contacts SET is_favorite = ? WHERE uuid = ?")
                    .bindAll(sqlOf(json::member(*row, "is_favorite")), change.key)
                    .run();
            } else {
                insert(contactsTable, *row);
            }
        }
        return true;
    }

    bool applyNotification(const Change& change)
    {
        if (change.op == QLatin1String("mark_all_read") || change.key == QLatin1String("all")) {
            Statement(m_sql, "UPDATE notifications SET is_read = 1").run();
            return true;
        }
        bool ok = false;
        const qlonglong remoteId = change.key.toLongLong(&ok);
        if (!ok) {
            notApplied(change, QStringLiteral("a notification is named by a number"));
            return false;
        }
        if (change.op == deleteOp)
            Statement(m_sql, "DELETE FROM notifications WHERE remote_id = ?")
                .bindAll(std::int64_t(remoteId))
                .run();
        else
            Statement(m_sql, "UPDATE notifications SET is_read = 1 WHERE remote_id = ?")
                .bindAll(std::int64_t(remoteId))
                .run();
        return true;
    }

    bool restorePins()
    {
        if (m_pinsRestored)
            return true;
        m_pinsRestored = true;
        Statement(m_sql, "DELETE FROM entity_pins").run();
        for (const Json& pin : m_prepared.rows("entity_pins"))
            insert("entity_pins", pin);
        return true;
    }

    bool restoreSettings(const std::vector<std::string_view>& keys)
    {
        for (std::string_view key : keys) {
            const Json& value = json::member(m_prepared.settings(), key);
            if (value.is_string())
                m_db.setSetting(QString::fromLatin1(key.data(), qsizetype(key.size())), json::textOf(value));
        }
        return true;
    }

    // Inserts the row's values for the columns the local table has; a column it does not
    // name takes the table's default, and a row without a required column fails.
    void insert(std::string_view table, const Json& row)
    {
        auto known = m_columns.find(table);
        if (known == m_columns.end())
            known = m_columns.emplace(table, columnsOf(m_sql, table)).first;
        std::string names;
        std::string marks;
        std::vector<SqlValue> values;
        for (const std::string& column : known->second) {
            const auto found = row.find(column);
            if (found == row.end())
                continue;
            names += (values.empty() ? "" : ", ") + column;
            marks += values.empty() ? "?" : ", ?";
            values.push_back(sqlOf(*found));
        }
        if (values.empty())
            throw DatabaseError("A row of " + std::string(table) + " in the backup holds no known column.");
        Statement statement(m_sql,
                            "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")");
        for (std::size_t i = 0; i < values.size(); ++i)
            statement.bind(int(i) + 1, values[i]);
        statement.run();
    }

    void run(const std::string& sql, const QString& argument)
    {
        Statement(m_sql, sql).bindAll(argument).run();
    }

    AppDatabase& m_db;
    sqlite3* m_sql;
    const Prepared& m_prepared;
    Outcome m_outcome;
    std::map<std::string_view, std::vector<std::string>> m_columns;
    bool m_pinsRestored = false;
    bool m_logLinesRead = false;
    std::set<QString> m_logLines; // of the backup's encounters, as logLineKey() writes them
};

} // namespace

Outcome replay(AppDatabase& db, const Prepared& prepared)
{
    return Replay(db, prepared).run();
}

} // namespace rurevuru::unsent_changes
