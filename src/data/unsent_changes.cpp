/*
 * Carries the changes still waiting in the outbox through a backup. capture writes the waiting
 * entries, with the rows and settings they stand for, into one JSON object. replay reads that
 * object into a Replay, which puts the data of each change back into the local tables in the order
 * of the list and then queues the change again. replay does not compare accounts;
 * belongsToSignedInAccount answers that question separately.
 */
#include "data/unsent_changes.h"

#include "data/app_database.h"
#include "data/sqlite_statement.h"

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

// One outbox entry. What the key means depends on the type: a uuid for the record tables and for
// contacts, a server number or “all” for notifications.
struct Change
{
    QString type;
    QString key;
    QString op;
};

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

// Replay drops entries of a type not named here or in recordTableOf. A type added here also needs
// its own branch in Replay::apply, whose last line handles whatever is left as “appearance”.
bool knownType(const QString& type)
{
    static const std::set<QString> others{QStringLiteral("pins"),         QStringLiteral("pins_timer"),
                                          QStringLiteral("contact"),      QStringLiteral("share"),
                                          QStringLiteral("notification"), QStringLiteral("appearance")};
    return recordTableOf(type).has_value() || others.count(type) > 0;
}

// A blob is kept as UTF-8 text and therefore comes back from a backup as text, not as a blob.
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
    // Integers are tested before numbers in general: is_number is true for them too, and a large
    // integer would lose digits as a double.
    if (value.is_number_integer())
        return SqlValue(value.get<std::int64_t>());
    if (value.is_number())
        return SqlValue(value.get<double>());
    if (value.is_string())
        return SqlValue(json::toQString(value.get_ref<const std::string&>()));
    // Arrays and objects have no SQL type of their own and are stored as compact JSON text.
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
    // A null argument means that the SQL has no placeholder; an empty but non-null one is still
    // bound.
    if (!argument.isNull())
        statement.bindAll(argument);
    // The list is created even when the select finds nothing, so an empty table is recorded as an
    // empty array.
    Json& list = rows[std::string(table)];
    if (!list.is_array())
        list = Json::array();
    for (const RowMap& row : statement.all())
        list.push_back(rowObject(row));
}

// Nothing for a key that is not stored, as opposed to an empty text. Such a key is left out of the
// backup, and replay then leaves the local value alone.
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
    // A deletion needs no rows: its type and key are enough to repeat it.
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
    // Combatants and log lines are found through the uuid of their encounter; restoreCampaignParts
    // follows the same link when it puts them back.
    appendRows(db, rows, "combatants",
               "SELECT * FROM combatants WHERE encounter_uuid IN "
               "(SELECT uuid FROM encounters WHERE campaign_uuid = ?) ORDER BY id",
               change.key);
    appendRows(db, rows, "combat_logs",
               "SELECT * FROM combat_logs WHERE encounter_uuid IN "
               "(SELECT uuid FROM encounters WHERE campaign_uuid = ?) ORDER BY id",
               change.key);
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

// Puts one backup's changes back. The constructor sorts the JSON into lists and drops entries it
// cannot use; run then applies the changes one by one. Make a new object for each replay, since
// the mark that the pins were restored is never reset.
class Replay
{
public:
    Replay(AppDatabase& db, const Json& unsent) : m_db(db), m_sql(db.ready())
    {
        const Json& rows = json::member(unsent, "rows");
        for (std::string_view table : restorableTables)
            m_rows[table] = listOf(rows, table);
        m_rows[contactsTable] = listOf(rows, contactsTable);
        m_settings = json::member(unsent, "settings");
        for (const Json& element : json::member(unsent, "outbox")) {
            if (!element.is_object())
                continue;
            Change change{textAt(element, "entity_type").trimmed(), textAt(element, "entity_uuid").trimmed(),
                          textAt(element, "op").trimmed()};
            // An entry without an operation counts as an ordinary save.
            if (change.op.isEmpty())
                change.op = QStringLiteral("upsert");
            if (!change.type.isEmpty() && !change.key.isEmpty() && knownType(change.type))
                m_changes.push_back(std::move(change));
        }
    }

    int run()
    {
        // Counts changes queued, not rows written: of three changes, one whose record is newer
        // here is skipped and the result is 2. An exception from apply ends the loop, so later
        // changes are neither applied nor queued.
        int queued = 0;
        for (const Change& change : m_changes) {
            if (!apply(change))
                continue;
            // Queued only after apply has put the data back, so that the entry does not stand in
            // the outbox ahead of the rows it is about.
            m_db.enqueueOutbox(change.type, change.key, change.op);
            ++queued;
        }
        return queued;
    }

private:
    static Json listOf(const Json& rows, std::string_view table)
    {
        const Json& list = json::member(rows, table);
        // A list that is absent or of another JSON type counts as empty, so the loops over m_rows
        // need no check of their own.
        return list.is_array() ? list : Json::array();
    }

    static QString textAt(const Json& object, std::string_view key)
    {
        const Json& value = json::member(object, key);
        // A missing value gives a null QString, which compares equal to an empty one. Change keys
        // are never empty here, so a row without a uuid cannot match one.
        return value.is_null() ? QString() : json::textOf(value);
    }

    // Puts back what the change stands for; false when there is nothing to send again.
    bool apply(const Change& change)
    {
        // For the record tables every operation other than “delete” means putting the row back.
        if (const std::optional<std::string_view> table = recordTableOf(change.type))
            return change.op == deleteOp ? removeRecord(*table, change.key)
                                         : restoreRecord(*table, change.key);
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
        // Only “appearance” gets this far, because the constructor has dropped unknown types.
        return restoreSettings(
            std::vector<std::string_view>(appearanceSettings.begin(), appearanceSettings.end()));
    }

    bool removeRecord(std::string_view table, const QString& uuid)
    {
        if (table == "campaigns")
            run("DELETE FROM campaign_members WHERE campaign_uuid = ?", uuid);
        run("DELETE FROM " + std::string(table) + " WHERE uuid = ?", uuid);
        // True even when no row was there: the deletion still has to be sent.
        return true;
    }

    bool restoreRecord(std::string_view table, const QString& uuid)
    {
        const Json* row = rowWith(table, "uuid", uuid);
        if (!row)
            return false; // gone before the backup: the push would have nothing to send
        // Asked before anything is deleted, so a campaign that is newer here keeps its members and
        // encounters as well.
        if (newerHere(table, *row, uuid))
            return false;
        if (table == "campaigns")
            restoreCampaignParts(uuid);
        // The row is replaced, not updated: it gets a new local number, and columns the backup
        // lacks fall back to their defaults instead of keeping the local value.
        run("DELETE FROM " + std::string(table) + " WHERE uuid = ?", uuid);
        insert(table, *row);
        return true;
    }

    // The members, encounters, combatants and combat log of a campaign are replaced by
    // the backup's, as the campaign's push would have replaced them on the server.
    void restoreCampaignParts(const QString& campaignUuid)
    {
        const char* encountersOf = "(SELECT uuid FROM encounters WHERE campaign_uuid = ?)";
        // Log lines and combatants go first, because the subquery finds them through the
        // encounters; once those were deleted it would match nothing and leave them behind.
        run(std::string("DELETE FROM combat_logs WHERE encounter_uuid IN ") + encountersOf, campaignUuid);
        run(std::string("DELETE FROM combatants WHERE encounter_uuid IN ") + encountersOf, campaignUuid);
        run("DELETE FROM encounters WHERE campaign_uuid = ?", campaignUuid);
        run("DELETE FROM campaign_members WHERE campaign_uuid = ?", campaignUuid);
        // The encounters put back for this campaign. Combatants and log lines in the backup are
        // picked by them, so those of other campaigns are passed over.
        std::set<QString> encounters;
        for (const Json& member : m_rows["campaign_members"]) {
            if (textAt(member, "campaign_uuid") == campaignUuid)
                insert("campaign_members", member);
        }
        for (const Json& encounter : m_rows["encounters"]) {
            if (textAt(encounter, "campaign_uuid") != campaignUuid)
                continue;
            const QString uuid = textAt(encounter, "uuid");
            encounters.insert(uuid);
            // The deletion above went by campaign; this one also removes an encounter with the
            // same uuid that is stored here under another campaign.
            run("DELETE FROM encounters WHERE uuid = ?", uuid);
            insert("encounters", encounter);
        }
        for (const Json& combatant : m_rows["combatants"]) {
            if (encounters.count(textAt(combatant, "encounter_uuid")) == 0)
                continue;
            // Likewise for a combatant that is stored here under another encounter.
            run("DELETE FROM combatants WHERE uuid = ?", textAt(combatant, "uuid"));
            insert("combatants", combatant);
        }
        for (const Json& line : m_rows["combat_logs"]) {
            if (encounters.count(textAt(line, "encounter_uuid")) > 0)
                insert("combat_logs", line);
        }
    }

    // A record saved here after the backup was taken (pulled from another device, or
    // edited since) keeps its newer state.
    bool newerHere(std::string_view table, const Json& row, const QString& uuid)
    {
        if (table == "calendar_sessions")
            return false; // sessions carry no time of change
        Statement statement(m_sql, "SELECT updated_at FROM " + std::string(table) + " WHERE uuid = ?");
        statement.bindAll(uuid);
        if (!statement.step())
            return false;
        const QString backedUp = textAt(row, "updated_at");
        // Compares text, which follows time only while both sides are written in the same form:
        // “2024-05-02…” is above “2024-05-01…”. Equal times do not count as newer, and without a
        // time in the backup the backup's row wins.
        return !backedUp.isEmpty() && statement.column(0).textForm() > backedUp;
    }

    bool applyContact(const Change& change)
    {
        // An operation other than these and “favorite” changes nothing locally but is still
        // queued.
        if (change.op == QLatin1String("remove") || change.op == deleteOp) {
            run("DELETE FROM contacts WHERE uuid = ?", change.key);
        } else if (change.op == QLatin1String("favorite")) {
            const Json* row = rowWith(contactsTable, "uuid", change.key);
            if (!row)
                return true; // the push sends the favourite on its own
            Statement exists(m_sql, "SELECT 1 FROM contacts WHERE uuid = ?");
            exists.bindAll(change.key);
            if (exists.step()) {
                // Only the favourite mark is taken from the backup; the other columns of a contact
                // already stored here stay as they are.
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
        // Tested before the key is read as a number, since “all” is not one.
        if (change.op == QLatin1String("mark_all_read") || change.key == QLatin1String("all")) {
            Statement(m_sql, "UPDATE notifications SET is_read = 1").run();
            return true;
        }
        bool ok = false;
        const qlonglong remoteId = change.key.toLongLong(&ok);
        // Without a number no local row can be looked up, yet the change is still queued.
        if (!ok)
            return true;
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
        // The pins are replaced as a whole, so the first “pins” change does the work and later
        // ones are only queued. An empty list in the backup is a valid state and clears the table.
        m_pinsRestored = true;
        Statement(m_sql, "DELETE FROM entity_pins").run();
        for (const Json& pin : m_rows["entity_pins"])
            insert("entity_pins", pin);
        return true;
    }

    bool restoreSettings(const std::vector<std::string_view>& keys)
    {
        for (std::string_view key : keys) {
            const Json& value = json::member(m_settings, key);
            // A setting that is missing from the backup, or is not text there, keeps its local
            // value; the change is queued either way.
            if (value.is_string())
                m_db.setSetting(QString::fromLatin1(key.data(), qsizetype(key.size())), json::textOf(value));
        }
        return true;
    }

    // Gives the first match, as a pointer into m_rows. It stays valid because the lists are not
    // changed after the constructor.
    const Json* rowWith(std::string_view table, std::string_view column, const QString& value)
    {
        for (const Json& row : m_rows[table]) {
            if (row.is_object() && textAt(row, column) == value)
                return &row;
        }
        return nullptr;
    }

    // Inserts the row's values for the columns the local table has; a column it does not
    // name takes the table's default, and a row without a required column fails.
    void insert(std::string_view table, const Json& row)
    {
        if (!row.is_object())
            throw DatabaseError("A row of " + std::string(table) + " in the backup is not an object.");
        // The columns of a table are read once and then kept, as many rows may go into the same
        // table.
        auto known = m_columns.find(table);
        if (known == m_columns.end())
            known = m_columns.emplace(table, columnsOf(m_sql, table)).first;
        std::string names;
        std::string marks;
        std::vector<SqlValue> values;
        // The loop goes over the local columns, so names from the backup never become SQL text.
        // With uuid, name and extra in the backup and uuid, name and color in the table, it
        // inserts uuid and name; extra is ignored.
        for (const std::string& column : known->second) {
            const auto found = row.find(column);
            // Only an absent column is left to its default; one present as JSON null is written as
            // NULL.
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
        // SQLite numbers its placeholders from 1, the vector from 0.
        for (std::size_t i = 0; i < values.size(); ++i)
            statement.bind(int(i) + 1, values[i]);
        statement.run();
    }

    // For statements with exactly one placeholder; others use Statement directly.
    void run(const std::string& sql, const QString& argument)
    {
        Statement(m_sql, sql).bindAll(argument).run();
    }

    AppDatabase& m_db;
    sqlite3* m_sql;
    std::vector<Change> m_changes;
    // The keys here and in m_columns are views, not copies. They point at string literals and so
    // outlive the maps; a name built at run time must not be used as a key.
    std::map<std::string_view, Json> m_rows;
    Json m_settings;
    std::map<std::string_view, std::vector<std::string>> m_columns;
    bool m_pinsRestored = false;
};

} // namespace

// Empty when the stored user is missing, cannot be parsed, is not an object or has no uuid.
QString signedInAccount(AppDatabase& db)
{
    const std::optional<Json> user = json::tryParse(db.getSetting(QStringLiteral("auth_user_json")));
    if (!user || !user->is_object())
        return QString();
    const Json& uuid = json::member(*user, "uuid");
    return uuid.is_null() ? QString() : json::textOf(uuid).trimmed();
}

std::optional<Json> capture(AppDatabase& db)
{
    // With nothing waiting there is no object at all, rather than one with empty lists.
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
        // A “pins” change stands for the whole table, so the loop only notes it and the pins are
        // read once afterwards, however many such changes wait.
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
    unsent["outbox"] = std::move(outbox);
    unsent["rows"] = std::move(rows);
    unsent["settings"] = std::move(settings);
    return unsent;
}

bool belongsToSignedInAccount(AppDatabase& db, const Json& unsent)
{
    const Json& account = json::member(unsent, "account_uuid");
    const QString owner = account.is_string() ? json::textOf(account).trimmed() : QString();
    // A backup without an owner belongs to nobody. The test for an empty owner matters when no one
    // is signed in, as two empty identifiers would otherwise be equal.
    return !owner.isEmpty() && owner == signedInAccount(db);
}

int replay(AppDatabase& db, const Json& unsent)
{
    if (!unsent.is_object())
        return 0;
    return Replay(db, unsent).run();
}

} // namespace rurevuru::unsent_changes
