/*
 * Turns the changes still waiting in the outbox, with the rows and settings they stand for, into
 * one JSON object, and reads such an object back into checked and indexed form. capture() walks
 * the outbox and gathers rows under their table names through captureRecord() and appendRows(). On
 * the way back, the Prepared constructor indexes the rows and then hands the outbox entries one by
 * one to readChange(), which either keeps a Change and counts it in the Summary or notes why it
 * was refused. Signing and checking both go through signedText(), so they agree only while the
 * object's text stays the same.
 */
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

const QString deleteOp = QStringLiteral("delete");

// Every kind of change this version writes, with the operations it writes for it. Any other
// operation would be queued and pushed as something the program never meant.
const std::map<QString, std::set<QString>>& knownOps()
{
    // Kinds are matched exactly as written, operations after readChange() has lower-cased them, so
    // the operations here must stay in lower case. A new kind also needs a noun in kindNouns and a
    // branch in the replay, whose last branch treats whatever is left as "appearance".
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

// A blob is kept as UTF-8 text, so it comes back as a text value, not as a blob.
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
    // NULL is written as an explicit null. The replay's insert() then stores NULL, whereas a
    // column missing from the object would take the table's default.
    return Json();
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

// Appends to the table's list, so several changes can add to the same table. Rows already listed
// are not looked for: a record named by two entries is listed twice, and Prepared finds the first
// by uuid.
void appendRows(AppDatabase& db, Json& rows, std::string_view table, std::string_view sql,
                const QString& argument = QString())
{
    Statement statement(db.ready(), sql);
    // A null argument means the SQL has no placeholder; an empty but non-null text is still bound.
    if (!argument.isNull())
        statement.bindAll(argument);
    // The list is created even when the query finds no row, so the backup then holds an empty list
    // rather than no list.
    Json& list = rows[std::string(table)];
    if (!list.is_array())
        list = Json::array();
    for (const RowMap& row : statement.all())
        list.push_back(rowObject(row));
}

// Nothing when the setting has no row. The backup then leaves it out, and the replay keeps
// whatever value is stored here at that time.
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
    // A deletion needs no row: its outbox entry already carries the uuid that the replay deletes
    // by.
    if (!table || change.op == deleteOp)
        return;
    // The table name can be joined into the SQL because recordTableOf() returns one of four fixed
    // names; the key is bound.
    const std::string select = "SELECT * FROM " + std::string(*table) + " WHERE uuid = ? ORDER BY id";
    appendRows(db, rows, *table, select, change.key);
    if (*table != "campaigns")
        return;
    // The hub sends its members and encounters with it.
    appendRows(db, rows, "campaign_members",
               "SELECT * FROM campaign_members WHERE campaign_uuid = ? ORDER BY id", change.key);
    appendRows(db, rows, "encounters", "SELECT * FROM encounters WHERE campaign_uuid = ? ORDER BY id",
               change.key);
    // Combatants and log lines hold only their encounter's uuid, so they are reached through the
    // campaign's encounters.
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
    // Prepared::index() groups rows by these columns. For a table not listed here, rowsWhere()
    // finds nothing.
    static const std::map<std::string_view, std::string_view> columns{{"campaign_members", "campaign_uuid"},
                                                                      {"encounters", "campaign_uuid"},
                                                                      {"combatants", "encounter_uuid"},
                                                                      {"combat_logs", "encounter_uuid"}};
    return columns;
}

// A key as the server takes it: text or a number, at most maxKeyBytes in UTF-8. Null reads
// as empty; anything else is refused with the reason.
std::optional<QString> keyOf(const Json& value, QString& why)
{
    if (value.is_null())
        return QString();
    if (value.is_string()) {
        // The length is measured in stored bytes before trimming: 1,024 bytes pass, while 1,025
        // are refused even if some are spaces at the ends.
        if (qsizetype(value.get_ref<const std::string&>().size()) > maxKeyBytes) {
            why = QStringLiteral("its key is longer than 1,024 bytes");
            return std::nullopt;
        }
        // A key of nothing but spaces becomes empty here; readChange() then refuses it as naming
        // no record.
        return json::textOf(value).trimmed();
    }
    if (value.is_number())
        return json::textOf(value);
    why = QStringLiteral("its key is not text or a number");
    return std::nullopt;
}

struct KindNoun
{
    const char* type;
    const char* one;
    const char* many;
};

// Holds one entry for each kind in knownOps(). A kind without one would still be counted, but
// shown under its raw name.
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

// For "npc", a count of 1 gives "1 NPC" and a count of 3 gives "3 NPCs".
QString counted(int count, const QString& type)
{
    for (const KindNoun& noun : kindNouns) {
        if (type == QLatin1String(noun.type))
            return QStringLiteral("%1 %2").arg(count).arg(
                QString::fromLatin1(count == 1 ? noun.one : noun.many));
    }
    return QStringLiteral("%1 %2").arg(count).arg(type);
}

} // namespace

// --- Shared with bringing a backup back ---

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
    // Contacts, shares, notifications, pins and settings end here: they are captured and replayed
    // by rules of their own.
    return std::nullopt;
}

QString textAt(const Json& object, std::string_view key)
{
    const Json& value = json::member(object, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// A name from the file, short enough for a message.
QString shown(const QString& text)
{
    constexpr qsizetype longest = 40;
    return text.size() <= longest ? text : text.left(longest) + QChar(0x2026);
}

// Covers a contact's "remove" too. "unshare_sheet" and "leave_campaign" do not count as deletions;
// the summary counts them among the shares.
bool isDelete(const Change& change)
{
    return change.op == deleteOp || change.op == QLatin1String("remove");
}

// --- Prepared ---

Prepared::Prepared(const Json& unsent)
{
    const Json& rows = json::member(unsent, "rows");
    // Each table gets an entry even when the backup has no rows for it. The names come from
    // constants because the maps keep the views themselves as keys, not copies of the text.
    for (std::string_view table : restorableTables)
        index(table, json::member(rows, table));
    index(contactsTable, json::member(rows, contactsTable));
    const Json& settings = json::member(unsent, "settings");
    // Settings of any other shape become an empty object, so the replay finds no value to write.
    m_settings = settings.is_object() ? settings : Json::object();
    const Json& captured = json::member(unsent, "captured_at");
    // Left empty when it is not text. The replay then takes the current time as the time of the
    // backup.
    m_capturedAt = captured.is_string() ? json::textOf(captured) : QString();
    const Json& outbox = json::member(unsent, "outbox");
    if (!outbox.is_array())
        return;
    // Counts from 1 and includes refused entries, so the number in a message is the entry's place
    // in the file's list.
    qsizetype position = 0;
    for (const Json& element : outbox)
        readChange(element, ++position);
}

void Prepared::readChange(const Json& element, qsizetype position)
{
    const auto refuse = [&](const QString& what, const QString& why) {
        // The name and the reason are filled in by one call, so a "%1" inside a name taken from
        // the file is not read as a placeholder.
        m_summary.refused << QStringLiteral("entry %1%2: %3").arg(position).arg(what, why);
    };
    if (!element.is_object()) {
        refuse(QString(), QStringLiteral("it is not an object"));
        return;
    }
    QString why;
    // Each field is read only if the one before it was accepted. An empty `op` therefore means
    // that one of the three was refused, `why` holds the first reason, and past the check below
    // all three can be dereferenced.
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
    // Applies to every kind, including "pins" and "appearance", whose replay does not use the key
    // to find anything.
    if (key->isEmpty()) {
        refuse(named, QStringLiteral("it names no record"));
        return;
    }
    // Read as the push reads it.
    const QString operation = op->isEmpty() ? QStringLiteral("upsert") : op->toLower();
    // "UPSERT" passes as "upsert". An empty operation has become "upsert" as well, so it is
    // refused for contacts, shares and notifications, which have no such operation. The message
    // shows the file's own spelling.
    if (kind->second.count(operation) == 0) {
        refuse(named, QStringLiteral("\"%1\" is an operation this version does not know").arg(shown(*op)));
        return;
    }
    Change change{*type, *key, operation};
    // Only accepted entries reach the counts, so `changes` equals the size of m_changes and the
    // sum of `kinds`.
    ++m_summary.changes;
    ++m_summary.kinds[change.type];
    if (isDelete(change))
        ++m_summary.deletes;
    if (change.type == QLatin1String("share"))
        ++m_summary.shares;
    // Must come last: the counts above still read the change that is moved away here.
    m_changes.push_back(std::move(change));
}

void Prepared::index(std::string_view table, const Json& list)
{
    Json& kept = m_rows[table];
    kept = Json::array();
    const QString name = QString::fromLatin1(table.data(), qsizetype(table.size()));
    if (!list.is_array()) {
        // A missing table is normal, since capture() writes only the tables it needed; any other
        // value that is not a list is reported.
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
        // The position is that in `kept`, not in the file's list: for a row, a number and a row,
        // the two rows get 0 and 1. It is taken before the row is appended, so both indexes point
        // at the right element.
        const qsizetype at = qsizetype(kept.size());
        const QString uuid = textAt(row, "uuid");
        // The first row with a uuid wins. A later duplicate stays in rows() but is not found by
        // uuid.
        if (!uuid.isEmpty() && !byUuid.contains(uuid))
            byUuid.insert(uuid, at);
        if (owner != ownerColumns().end())
            m_byOwner[table][textAt(row, owner->second)].push_back(at);
        kept.push_back(row);
    }
    if (notObjects > 0)
        m_badRows << QStringLiteral("%1 of %2: not a row").arg(notObjects).arg(name);
}

// A record named by several changes appears once, and a kind without any saved record has no entry
// at all.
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

// The pointer leads into this object's own rows, so it is valid only as long as this Prepared
// lives.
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
    // Both branches are existing vectors, so a reference is returned without a copy; `none` is
    // static for the same reason.
    return at == found->second.cend() ? none : *at;
}

// With two character changes, one of them a deletion, and one share: "3 unsent changes: 2
// characters, 1 share. 1 of them deletes a record. 1 shares a record or leaves a campaign." Kinds
// follow the map's order, by outbox type.
QString Summary::describe() const
{
    QStringList parts;
    for (const auto& [type, count] : kinds)
        parts << counted(count, type);
    QString text =
        changes == 1 ? QStringLiteral("1 unsent change") : QStringLiteral("%1 unsent changes").arg(changes);
    // When every entry was refused there are no kinds to list, and the sentence is just "0 unsent
    // changes."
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
        // At most three refusals are spelled out: with five, the count says 5 and an ellipsis
        // follows the third.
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
        // The operation is kept as the outbox has it; lower-casing and checking happen when the
        // object is read back.
        const Change change{columnOf(row, "entity_type").textForm(), columnOf(row, "entity_uuid").textForm(),
                            columnOf(row, "op").textForm()};
        Json entry = Json::object();
        entry["entity_type"] = json::fromQString(change.type);
        entry["entity_uuid"] = json::fromQString(change.key);
        entry["op"] = json::fromQString(change.op);
        entry["queued_at"] = json::fromQString(columnOf(row, "queued_at").textForm());
        outbox.push_back(std::move(entry));
        captureRecord(db, rows, change);
        // The replay needs the contact's row only for a favourite, to copy its flag or to insert
        // the contact if it is gone; adding and removing work from the key.
        if (change.type == QLatin1String("contact") && change.op == QLatin1String("favorite"))
            appendRows(db, rows, contactsTable, "SELECT * FROM contacts WHERE uuid = ? ORDER BY id",
                       change.key);
        // Only noted here, so that the whole pinned list is written once after the loop, however
        // many such changes wait.
        pins = pins || change.type == QLatin1String("pins");
        if (change.type == QLatin1String("pins_timer"))
            keepSetting(timerSetting);
        if (change.type == QLatin1String("appearance")) {
            for (std::string_view key : appearanceSettings)
                keepSetting(key);
        }
    }
    // The replay clears the local pins and inserts these in list order. An empty list is
    // meaningful too: it brings back the state with nothing pinned.
    if (pins)
        appendRows(db, rows, "entity_pins", "SELECT * FROM entity_pins ORDER BY sort_order, id");

    Json unsent = Json::object();
    // The account is part of the object, so the signature covers it as well and it cannot be
    // changed without breaking the signature.
    unsent["account_uuid"] = json::fromQString(signedInAccount(db));
    unsent["captured_at"] = json::fromQString(db.utcNowIso());
    unsent["data_id"] = json::fromQString(rows_changed_here::dataId(db));
    unsent["outbox"] = std::move(outbox);
    unsent["rows"] = std::move(rows);
    unsent["settings"] = std::move(settings);
    return unsent;
}

// An account that is not text counts as none.
QString accountOf(const Json& unsent)
{
    const Json& account = json::member(unsent, "account_uuid");
    return account.is_string() ? json::textOf(account).trimmed() : QString();
}

// What is signed. The compact text is what parsing the written file and dumping it again
// gives back: key order is kept, and numbers and strings are written in one way only.
static QByteArray signedText(const Json& unsent)
{
    // The fixed first line ties the signature to this use of the key. Changing it, or the way
    // compact text is written, would make signatures in existing backups fail.
    return QByteArray::fromStdString("rurevuru unsent changes\n" + json::dumpCompact(unsent));
}

QByteArray signatureOf(const Json& unsent, const QByteArray& key)
{
    // Sign the finished object and store the result beside it: a member added afterwards changes
    // the text and the signature no longer holds.
    return install_key::sign(key, signedText(unsent));
}

bool signatureHolds(const Json& unsent, const QByteArray& key, const Json& signature)
{
    // The type check must come first, because reading a missing or non-text signature as a string
    // would throw; such a backup simply does not verify.
    return signature.is_string() &&
           install_key::verify(key, signedText(unsent),
                               QByteArray::fromStdString(signature.get<std::string>()));
}

bool signatureHolds(const Json& unsent, const std::vector<QByteArray>& keys, const Json& signature)
{
    // Trying several keys lets a backup signed before the key file was replaced still verify, as
    // long as the earlier key could be read.
    return signature.is_string() &&
           install_key::verifyAny(keys, signedText(unsent),
                                  QByteArray::fromStdString(signature.get<std::string>()));
}

} // namespace rurevuru::unsent_changes
