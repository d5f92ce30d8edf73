#include "data/backup/unsent_changes.h"

#include "data/backup/install_key.h"
#include "data/store/app_database.h"
#include "data/store/rows_changed_here.h"
#include "data/store/sqlite_statement.h"
#include "platform/timestamp.h"

#include <QStringList>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rurevuru::unsent_changes {
namespace {

// Every table a backup may put rows back into. Their names are the only table names that
// reach SQL text here; the file chooses none.
constexpr std::array<std::string_view, 9> restorableTables{
    "characters", "npcs",       "calendar_sessions", "campaigns",   "campaign_members",
    "encounters", "combatants", "combat_logs",       "entity_pins",
};
// ...and "contacts", whose rows are only updated or inserted one by one.
constexpr std::string_view contactsTable = "contacts";

// The preferences the appearance push is built from, and the table timer's state: the
// settings a waiting "appearance" or "pins_timer" change stands for. No other setting is
// ever written from a backup (the session's own settings least of all).
constexpr std::array<std::string_view, 6> appearanceSettings{
    "theme_mode", "theme_color", "locale", "play_mode", "sidebar_collapsed", "mobile_prefs",
};
constexpr std::string_view timerSetting = "pins_timer_json";

const QString deleteOp = QStringLiteral("delete");

// The record tables whose rows an outbox type names by uuid.
std::optional<std::string_view> recordTableOf(const QString& type)
{
    if (type == QLatin1String("character"))
        return "characters";
    if (type == QLatin1String("npc"))
        return "npcs";
    if (type == QLatin1String("calendar_session"))
        return "calendar_sessions";
    if (type == QLatin1String("campaign"))
        return "campaigns";
    return std::nullopt;
}

// Every kind of change this version writes, with the operations it writes for it. Any other
// operation would be queued and pushed as something the program never meant.
const std::map<QString, std::set<QString>>& knownOps()
{
    static const std::map<QString, std::set<QString>> ops{
        {QStringLiteral("character"), {QStringLiteral("upsert"), QStringLiteral("delete")}},
        {QStringLiteral("npc"), {QStringLiteral("upsert"), QStringLiteral("delete")}},
        {QStringLiteral("calendar_session"), {QStringLiteral("upsert"), QStringLiteral("delete")}},
        {QStringLiteral("campaign"), {QStringLiteral("upsert"), QStringLiteral("delete")}},
        {QStringLiteral("pins"), {QStringLiteral("upsert")}},
        {QStringLiteral("pins_timer"), {QStringLiteral("upsert")}},
        {QStringLiteral("appearance"), {QStringLiteral("upsert")}},
        {QStringLiteral("contact"),
         {QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("favorite")}},
        {QStringLiteral("share"),
         {QStringLiteral("share_sheet"), QStringLiteral("unshare_sheet"), QStringLiteral("leave_campaign")}},
        {QStringLiteral("notification"),
         {QStringLiteral("mark_read"), QStringLiteral("delete"), QStringLiteral("mark_all_read")}},
    };
    return ops;
}

Json jsonOf(const SqlValue& value)
{
    if (value.isInt())
        return value.toInt();
    if (value.isDouble())
        return value.toDouble();
    if (value.isText())
        return json::fromQString(value.toText());
    if (value.isBlob())
        return json::fromQString(QString::fromUtf8(value.toBlob()));
    return Json();
}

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

// A stored row as the backup keeps it: every column but the local row number, which the
// row gets anew when it is put back.
Json rowObject(const RowMap& row)
{
    Json object = Json::object();
    for (const auto& [column, value] : row) {
        if (column != "id")
            object[column] = jsonOf(value);
    }
    return object;
}

void appendRows(AppDatabase& db, Json& rows, std::string_view table, std::string_view sql,
                const QString& argument = QString())
{
    Statement statement(db.ready(), sql);
    if (!argument.isNull())
        statement.bindAll(argument);
    Json& list = rows[std::string(table)];
    if (!list.is_array())
        list = Json::array();
    for (const RowMap& row : statement.all())
        list.push_back(rowObject(row));
}

std::optional<QString> storedSetting(AppDatabase& db, std::string_view key)
{
    Statement statement(db.ready(), "SELECT value FROM app_settings WHERE key = ?");
    statement.bindAll(QString::fromLatin1(key.data(), qsizetype(key.size())));
    if (!statement.step())
        return std::nullopt;
    return statement.column(0).textForm();
}

void captureRecord(AppDatabase& db, Json& rows, const Change& change)
{
    const std::optional<std::string_view> table = recordTableOf(change.type);
    if (!table || change.op == deleteOp)
        return;
    const std::string select = "SELECT * FROM " + std::string(*table) + " WHERE uuid = ? ORDER BY id";
    appendRows(db, rows, *table, select, change.key);
    if (*table != "campaigns")
        return;
    // The hub sends its members and encounters with it.
    appendRows(db, rows, "campaign_members",
               "SELECT * FROM campaign_members WHERE campaign_uuid = ? ORDER BY id", change.key);
    appendRows(db, rows, "encounters", "SELECT * FROM encounters WHERE campaign_uuid = ? ORDER BY id",
               change.key);
    appendRows(db, rows, "combatants",
               "SELECT * FROM combatants WHERE encounter_uuid IN "
               "(SELECT uuid FROM encounters WHERE campaign_uuid = ?) ORDER BY id",
               change.key);
    appendRows(db, rows, "combat_logs",
               "SELECT * FROM combat_logs WHERE encounter_uuid IN "
               "(SELECT uuid FROM encounters WHERE campaign_uuid = ?) ORDER BY id",
               change.key);
}

// --- Reading the object ---

const std::map<std::string_view, std::string_view>& ownerColumns()
{
    static const std::map<std::string_view, std::string_view> columns{{"campaign_members", "campaign_uuid"},
                                                                      {"encounters", "campaign_uuid"},
                                                                      {"combatants", "encounter_uuid"},
                                                                      {"combat_logs", "encounter_uuid"}};
    return columns;
}

QString textAt(const Json& object, std::string_view key)
{
    const Json& value = json::member(object, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// A key as the server takes it: text or a number, at most maxKeyBytes in UTF-8. Null reads
// as empty; anything else is refused with the reason.
std::optional<QString> keyOf(const Json& value, QString& why)
{
    if (value.is_null())
        return QString();
    if (value.is_string()) {
        if (qsizetype(value.get_ref<const std::string&>().size()) > maxKeyBytes) {
            why = QStringLiteral("its key is longer than 1,024 bytes");
            return std::nullopt;
        }
        return json::textOf(value).trimmed();
    }
    if (value.is_number())
        return json::textOf(value);
    why = QStringLiteral("its key is not text or a number");
    return std::nullopt;
}

// A name from the file, short enough for a message.
QString shown(const QString& text)
{
    constexpr qsizetype longest = 40;
    return text.size() <= longest ? text : text.left(longest) + QChar(0x2026);
}

struct KindNoun
{
    const char* type;
    const char* one;
    const char* many;
};

constexpr std::array<KindNoun, 10> kindNouns{{
    {"character", "character", "characters"},
    {"npc", "NPC", "NPCs"},
    {"campaign", "campaign", "campaigns"},
    {"calendar_session", "session", "sessions"},
    {"contact", "contact", "contacts"},
    {"share", "share", "shares"},
    {"notification", "notification", "notifications"},
    {"pins", "pinned list", "pinned lists"},
    {"pins_timer", "table timer", "table timers"},
    {"appearance", "appearance setting", "appearance settings"},
}};

QString counted(int count, const QString& type)
{
    for (const KindNoun& noun : kindNouns) {
        if (type == QLatin1String(noun.type))
            return QStringLiteral("%1 %2").arg(count).arg(
                QString::fromLatin1(count == 1 ? noun.one : noun.many));
    }
    return QStringLiteral("%1 %2").arg(count).arg(type);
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

bool isDelete(const Change& change)
{
    return change.op == deleteOp || change.op == QLatin1String("remove");
}

// --- Replay ---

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

// --- Prepared ---

Prepared::Prepared(const Json& unsent)
{
    const Json& rows = json::member(unsent, "rows");
    for (std::string_view table : restorableTables)
        index(table, json::member(rows, table));
    index(contactsTable, json::member(rows, contactsTable));
    const Json& settings = json::member(unsent, "settings");
    m_settings = settings.is_object() ? settings : Json::object();
    const Json& captured = json::member(unsent, "captured_at");
    m_capturedAt = captured.is_string() ? json::textOf(captured) : QString();
    const Json& outbox = json::member(unsent, "outbox");
    if (!outbox.is_array())
        return;
    qsizetype position = 0;
    for (const Json& element : outbox)
        readChange(element, ++position);
}

void Prepared::readChange(const Json& element, qsizetype position)
{
    const auto refuse = [&](const QString& what, const QString& why) {
        m_summary.refused << QStringLiteral("entry %1%2: %3").arg(position).arg(what, why);
    };
    if (!element.is_object()) {
        refuse(QString(), QStringLiteral("it is not an object"));
        return;
    }
    QString why;
    const std::optional<QString> type = keyOf(json::member(element, "entity_type"), why);
    const std::optional<QString> key = type ? keyOf(json::member(element, "entity_uuid"), why) : std::nullopt;
    const std::optional<QString> op = key ? keyOf(json::member(element, "op"), why) : std::nullopt;
    const QString named = type && !type->isEmpty() ? QStringLiteral(" (%1)").arg(shown(*type)) : QString();
    if (!op) {
        refuse(named, why);
        return;
    }
    const auto kind = knownOps().find(*type);
    if (kind == knownOps().end()) {
        refuse(named, QStringLiteral("a kind of change this version does not know"));
        return;
    }
    if (key->isEmpty()) {
        refuse(named, QStringLiteral("it names no record"));
        return;
    }
    // Read as the push reads it.
    const QString operation = op->isEmpty() ? QStringLiteral("upsert") : op->toLower();
    if (kind->second.count(operation) == 0) {
        refuse(named, QStringLiteral("\"%1\" is an operation this version does not know").arg(shown(*op)));
        return;
    }
    Change change{*type, *key, operation};
    ++m_summary.changes;
    ++m_summary.kinds[change.type];
    if (isDelete(change))
        ++m_summary.deletes;
    if (change.type == QLatin1String("share"))
        ++m_summary.shares;
    m_changes.push_back(std::move(change));
}

void Prepared::index(std::string_view table, const Json& list)
{
    Json& kept = m_rows[table];
    kept = Json::array();
    const QString name = QString::fromLatin1(table.data(), qsizetype(table.size()));
    if (!list.is_array()) {
        if (!list.is_null())
            m_badRows << QStringLiteral("the rows of %1: they are not a list").arg(name);
        return;
    }
    const auto owner = ownerColumns().find(table);
    QHash<QString, qsizetype>& byUuid = m_byUuid[table];
    int notObjects = 0;
    for (const Json& row : list) {
        if (!row.is_object()) {
            ++notObjects;
            continue;
        }
        const qsizetype at = qsizetype(kept.size());
        const QString uuid = textAt(row, "uuid");
        if (!uuid.isEmpty() && !byUuid.contains(uuid))
            byUuid.insert(uuid, at);
        if (owner != ownerColumns().end())
            m_byOwner[table][textAt(row, owner->second)].push_back(at);
        kept.push_back(row);
    }
    if (notObjects > 0)
        m_badRows << QStringLiteral("%1 of %2: not a row").arg(notObjects).arg(name);
}

std::map<QString, std::set<QString>> Prepared::savedRecords() const
{
    std::map<QString, std::set<QString>> saved;
    for (const Change& change : m_changes) {
        if (recordTableOf(change.type) && !isDelete(change))
            saved[change.type].insert(change.key);
    }
    return saved;
}

const Json& Prepared::rows(std::string_view table) const
{
    static const Json none = Json::array();
    const auto found = m_rows.find(table);
    return found == m_rows.end() ? none : found->second;
}

const Json* Prepared::rowWithUuid(std::string_view table, const QString& uuid) const
{
    const auto found = m_byUuid.find(table);
    if (found == m_byUuid.end())
        return nullptr;
    const auto at = found->second.constFind(uuid);
    return at == found->second.cend() ? nullptr : &rows(table)[std::size_t(*at)];
}

const std::vector<qsizetype>& Prepared::rowsWhere(std::string_view table, const QString& value) const
{
    static const std::vector<qsizetype> none;
    const auto found = m_byOwner.find(table);
    if (found == m_byOwner.end())
        return none;
    const auto at = found->second.constFind(value);
    return at == found->second.cend() ? none : *at;
}

QString Summary::describe() const
{
    QStringList parts;
    for (const auto& [type, count] : kinds)
        parts << counted(count, type);
    QString text =
        changes == 1 ? QStringLiteral("1 unsent change") : QStringLiteral("%1 unsent changes").arg(changes);
    if (!parts.isEmpty())
        text += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    text += QLatin1Char('.');
    if (deletes > 0)
        text += deletes == 1 ? QStringLiteral(" 1 of them deletes a record.")
                             : QStringLiteral(" %1 of them delete records.").arg(deletes);
    if (shares > 0)
        text += shares == 1 ? QStringLiteral(" 1 shares a record or leaves a campaign.")
                            : QStringLiteral(" %1 share records or leave campaigns.").arg(shares);
    if (!refused.isEmpty()) {
        text += refused.size() == 1
                    ? QStringLiteral(" 1 entry will not be put back (%1).").arg(refused.front())
                    : QStringLiteral(" %1 entries will not be put back (%2%3).")
                          .arg(refused.size())
                          .arg(refused.mid(0, 3).join(QStringLiteral("; ")),
                               refused.size() > 3 ? QStringLiteral("; \u2026") : QString());
    }
    return text;
}

QString signedInAccount(AppDatabase& db)
{
    return rows_changed_here::signedInAccount(db);
}

std::optional<Json> capture(AppDatabase& db)
{
    const std::vector<RowMap> waiting = db.pendingOutbox();
    if (waiting.empty())
        return std::nullopt;
    Json outbox = Json::array();
    Json rows = Json::object();
    Json settings = Json::object();
    bool pins = false;
    const auto keepSetting = [&](std::string_view key) {
        if (const std::optional<QString> value = storedSetting(db, key))
            settings[std::string(key)] = json::fromQString(*value);
    };
    for (const RowMap& row : waiting) {
        const Change change{columnOf(row, "entity_type").textForm(), columnOf(row, "entity_uuid").textForm(),
                            columnOf(row, "op").textForm()};
        Json entry = Json::object();
        entry["entity_type"] = json::fromQString(change.type);
        entry["entity_uuid"] = json::fromQString(change.key);
        entry["op"] = json::fromQString(change.op);
        entry["queued_at"] = json::fromQString(columnOf(row, "queued_at").textForm());
        outbox.push_back(std::move(entry));
        captureRecord(db, rows, change);
        if (change.type == QLatin1String("contact") && change.op == QLatin1String("favorite"))
            appendRows(db, rows, contactsTable, "SELECT * FROM contacts WHERE uuid = ? ORDER BY id",
                       change.key);
        pins = pins || change.type == QLatin1String("pins");
        if (change.type == QLatin1String("pins_timer"))
            keepSetting(timerSetting);
        if (change.type == QLatin1String("appearance")) {
            for (std::string_view key : appearanceSettings)
                keepSetting(key);
        }
    }
    if (pins)
        appendRows(db, rows, "entity_pins", "SELECT * FROM entity_pins ORDER BY sort_order, id");

    Json unsent = Json::object();
    unsent["account_uuid"] = json::fromQString(signedInAccount(db));
    unsent["captured_at"] = json::fromQString(db.utcNowIso());
    unsent["data_id"] = json::fromQString(rows_changed_here::dataId(db));
    unsent["outbox"] = std::move(outbox);
    unsent["rows"] = std::move(rows);
    unsent["settings"] = std::move(settings);
    return unsent;
}

QString accountOf(const Json& unsent)
{
    const Json& account = json::member(unsent, "account_uuid");
    return account.is_string() ? json::textOf(account).trimmed() : QString();
}

// What is signed. The compact text is what parsing the written file and dumping it again
// gives back: key order is kept, and numbers and strings are written in one way only.
static QByteArray signedText(const Json& unsent)
{
    return QByteArray::fromStdString("rurevuru unsent changes\n" + json::dumpCompact(unsent));
}

QByteArray signatureOf(const Json& unsent, const QByteArray& key)
{
    return install_key::sign(key, signedText(unsent));
}

bool signatureHolds(const Json& unsent, const QByteArray& key, const Json& signature)
{
    return signature.is_string() &&
           install_key::verify(key, signedText(unsent),
                               QByteArray::fromStdString(signature.get<std::string>()));
}

bool signatureHolds(const Json& unsent, const std::vector<QByteArray>& keys, const Json& signature)
{
    return signature.is_string() &&
           install_key::verifyAny(keys, signedText(unsent),
                                  QByteArray::fromStdString(signature.get<std::string>()));
}

Outcome replay(AppDatabase& db, const Prepared& prepared)
{
    return Replay(db, prepared).run();
}

} // namespace rurevuru::unsent_changes
