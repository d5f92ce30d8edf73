/*
 * Builds the JSON body of a push as text, appending entry by entry instead of growing one large
 * value. encodePayload goes over the rows twice: first to gather the campaigns whose encounters
 * are read in bulk, then to add each row to the list of its type; the lists are joined at the end
 * in a fixed order. Characters, campaigns, NPCs and sessions are read by key and written through
 * EntryWriter, while contacts, shares and notifications are small values made mainly from key and
 * op. A campaign's hub is decoded so that map images and encounters can be put in. Those
 * encounters wait in m_encounters, and each campaign's list is handed out once.
 */
#include "data/sync/push_sync.h"

#include "data/json/compact_json.h"
#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "platform/app_support_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rurevuru {

namespace {

// Lower case, because fieldsOf lower-cases the op before anything is compared with it.
const QString deleteOp = QStringLiteral("delete");

// The outbox columns after clean-up. Only op is lower-cased, so type and key are matched in the
// spelling they were stored in.
struct RowFields
{
    QString type;
    QString key;
    QString op;
};

// A row with a null op counts as an upsert. An op that is stored but blank stays empty, which
// addEntityRow also treats as an upsert, since it singles out only deletes.
RowFields fieldsOf(const RowMap& row)
{
    const SqlValue& op = columnOf(row, "op");
    return {columnOf(row, "entity_type").textForm().trimmed(),
            columnOf(row, "entity_uuid").textForm().trimmed(),
            op.isNull() ? QStringLiteral("upsert") : op.textForm().trimmed().toLower()};
}

Json textOrNull(const std::optional<QString>& text)
{
    return text ? json::fromQString(*text) : Json();
}

Json storedTextOrNull(const SqlValue& value)
{
    return value.isNull() ? Json() : json::fromQString(value.textForm());
}

// Reads a column as an integer whatever type the database stored it with. Doubles lose their
// fraction (3.9 gives 3), text must be a whole number once trimmed (" 12 " gives 12, "1.5" gives
// the fallback), and null or other types give the fallback.
std::int64_t intOr(const SqlValue& value, std::int64_t fallback)
{
    if (value.isInt())
        return value.toInt();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // NaN fails both range checks below, and casting it to an integer is undefined, so it has
        // to leave here.
        if (std::isnan(d))
            return fallback;
        // The largest 64-bit integer is about 9.223e18. Cutting off slightly below it keeps the
        // cast at the end in range, as a cast of an out-of-range double is undefined.
        if (d >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    if (value.isText()) {
        bool ok = false;
        const qlonglong n = value.toText().trimmed().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

// Runs a query whose single parameter is the uuid and builds the record from the first row. No row
// gives nullopt, which the entry writers take to mean that the entity is gone.
template <typename Record>
std::optional<Record> firstRecord(AppDatabase& db, std::string_view sql, const QString& uuid)
{
    Statement statement(db.ready(), sql);
    statement.bindAll(uuid);
    if (!statement.step())
        return std::nullopt;
    return Record::fromMap(statement.row());
}

QString utcText(const Timestamp& time)
{
    return time.toUtc().toIso();
}

// Compares text only, so both paths must already be canonical: a ".." or a link left in `path`
// would make the answer meaningless.
bool pathInside(const QString& path, const QString& root)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    // The closing slash keeps out siblings that share the beginning of the name: with root
    // "/a/attachments", "/a/attachments2/x.png" does not match. The size check leaves out the root
    // itself.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix, sensitivity);
}

} // namespace

// Each list is the comma-separated text of its entries.
struct PushSync::Lists
{
    std::string characters;
    std::string campaigns;
    std::string npcs;
    std::string sessions;
    std::string contacts;
    std::string shares;
    std::string notifications;
    // Flags rather than lists: however many pins or pins_timer rows are waiting, the current state
    // is read and sent once, after the rows have been gone through.
    bool pins = false;
    bool timer = false;
    // The entries of every list, the pins among them, as the server counts them.
    int entries = 0;
};

namespace {

void appendValue(std::string& out, const Json& value)
{
    json::dumpCompactInto(value, out);
}

// Starts the next entry of a list.
std::string& nextEntry(std::string& list)
{
    // The comma goes in before the entry is known to exist. A caller whose entry may come to
    // nothing must cut the list back to its old size, as addEntityRow does, or make the entry
    // first, as is done for shares.
    if (!list.empty())
        list.push_back(',');
    return list;
}

} // namespace

// Writes one object member by member, in the order of the calls, as dumpCompact writes an
// ordered object (the member names are plain ASCII).
class PushSync::EntryWriter
{
public:
    explicit EntryWriter(std::string& out) : m_out(out) { m_out.push_back('{'); }
    // The closing brace is written on destruction. Used as a temporary, the writer finishes its
    // object at the end of the full statement, so the list holds a complete entry before the next
    // statement runs.
    ~EntryWriter() { m_out.push_back('}'); }
    // A copy would write a second closing brace into the same string when it is destroyed.
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

    EntryWriter& value(const char* name, const Json& value)
    {
        key(name);
        appendValue(m_out, value);
        return *this;
    }
    EntryWriter& text(const char* name, const QString& text)
    {
        key(name);
        const QByteArray utf8 = text.toUtf8();
        json::dumpTextInto(std::string_view(utf8.constData(), std::size_t(utf8.size())), m_out);
        return *this;
    }
    // A stored document: copied when the copy is its compact text, else parsed and dumped
    // (text that is not JSON, and null, go as an empty object).
    EntryWriter& document(const char* name, const QString& stored)
    {
        key(name);
        const QByteArray utf8 = stored.toUtf8();
        if (!json::appendCompactCopy(m_out, std::string_view(utf8.constData(), std::size_t(utf8.size()))))
            appendValue(m_out, decodeJson(stored));
        return *this;
    }

private:
    void key(const char* name)
    {
        // The last character is '{' only straight after the constructor. A written value ends in a
        // quote, a digit, a letter or a closing bracket; even the text "{" ends in its quote.
        if (m_out.back() != '{')
            m_out.push_back(',');
        m_out.push_back('"');
        m_out.append(name);
        m_out.append("\":");
    }

    // Borrowed from the caller, and must outlive the writer, whose destructor still appends to it.
    std::string& m_out;
};

PushSync::PushSync(AppDatabase& db, QString attachmentsFolder)
    : m_db(db), m_attachmentsFolder(std::move(attachmentsFolder))
{}

PushSync::PushSync(AppDatabase& db, const AppSupportFolder& folder)
    : PushSync(db, attachmentsFolderOf(folder))
{}

// The path is only put together here; the folder need not exist. localMapPathIn finds no canonical
// path for a missing one and then accepts no image.
QString PushSync::attachmentsFolderOf(const AppSupportFolder& folder)
{
    const QString base = folder.path();
    // QDir takes an empty path as the working directory, which would make the result a relative
    // path there. The empty string instead makes localMapPathIn turn down every reference.
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("rurevuru/attachments"));
}

// Parses the encoded text instead of building the value separately, so both forms come from the
// same code and cannot drift apart.
Json PushSync::buildPayload(const std::vector<RowMap>& rows, const std::optional<Json>& appearance)
{
    return json::parse(encodePayload(rows, appearance));
}

// Entries keep the order of the rows within their list, and an entity that is queued twice gets
// two entries. The order of the lists in the payload does not depend on the rows.
std::string PushSync::encodePayload(const std::vector<RowMap>& rows, const std::optional<Json>& appearance,
                                    int* entries)
{
    // Deleted campaigns are left out, since their entries carry only the uuid and the op. A uuid
    // may stand here twice without harm, because the query only tests membership.
    std::vector<QString> campaigns;
    for (const RowMap& row : rows) {
        const RowFields f = fieldsOf(row);
        if (f.type == QLatin1String("campaign") && !f.key.isEmpty() && f.op != deleteOp)
            campaigns.push_back(f.key);
    }
    if (!campaigns.empty())
        prefetchEncounters(campaigns);

    Lists lists;
    bool appearanceQueued = false;
    for (const RowMap& row : rows) {
        const RowFields f = fieldsOf(row);
        if (f.type.isEmpty() || f.key.isEmpty())
            continue;
        if (f.type == QLatin1String("contact")) {
            appendValue(nextEntry(lists.contacts), contactEntry(f.key, f.op));
            ++lists.entries;
        } else if (f.type == QLatin1String("share")) {
            // The entry is made before nextEntry is called, so a share row that gives nothing
            // leaves no stray comma behind.
            if (auto entry = shareEntry(f.key, f.op)) {
                appendValue(nextEntry(lists.shares), *entry);
                ++lists.entries;
            }
        } else if (f.type == QLatin1String("notification")) {
            appendValue(nextEntry(lists.notifications), notificationEntry(f.key, f.op));
            ++lists.entries;
        } else if (f.type == QLatin1String("pins")) {
            lists.pins = true;
        } else if (f.type == QLatin1String("pins_timer")) {
            lists.timer = true;
        } else if (f.type == QLatin1String("appearance")) {
            appearanceQueued = true;
        } else {
            addEntityRow(lists, f.type, f.key, f.op);
        }
    }

    // An estimate that spares reallocations: 2 for the outer braces and 24 for each list's name
    // and punctuation. The longest, "calendar_sessions", needs 17 letters, two quotes, a colon,
    // two brackets and a comma, which is 23. Pins, timer and appearance are not counted, and the
    // string simply grows for them.
    std::size_t size = 2;
    for (const std::string* list : {&lists.characters, &lists.campaigns, &lists.npcs, &lists.sessions,
                                    &lists.contacts, &lists.shares, &lists.notifications})
        size += list->size() + 24;
    std::string payload;
    payload.reserve(size);
    payload.push_back('{');
    // A size above 1 means that something already follows the opening brace, so a comma is due.
    const auto member = [&payload](const char* name) {
        if (payload.size() > 1)
            payload.push_back(',');
        payload.push_back('"');
        payload.append(name);
        payload.append("\":");
    };
    const auto addList = [&](const char* name, const std::string& list) {
        // An empty list is left out altogether instead of being sent as [].
        if (list.empty())
            return;
        member(name);
        payload.push_back('[');
        payload.append(list);
        payload.push_back(']');
    };
    addList("characters", lists.characters);
    addList("campaigns", lists.campaigns);
    addList("npcs", lists.npcs);
    addList("calendar_sessions", lists.sessions);
    addList("contacts", lists.contacts);
    addList("shares", lists.shares);
    addList("notifications", lists.notifications);
    // Unlike the lists above, the pins are sent even when there are none: a queued pins row then
    // gives "entity_pins":[]. Each pin counts as an entry, while the timer and the appearance add
    // nothing to the count.
    if (lists.pins) {
        member("entity_pins");
        const Json pins = pinList();
        appendValue(payload, pins);
        lists.entries += int(pins.size());
    }
    if (lists.timer) {
        if (auto timer = pinsTimer()) {
            member("pins_timer");
            appendValue(payload, *timer);
        }
    }
    // Needs both a queued row and a value from the caller. An appearance that was handed in
    // without a row is not sent.
    if (appearanceQueued && appearance) {
        member("appearance");
        appendValue(payload, *appearance);
    }
    payload.push_back('}');
    if (entries != nullptr)
        *entries = lists.entries;
    return payload;
}

// Handles the four types that are written straight into their list. The type picks the list and
// the member function that writes one entry; deletes are the same for all four and need no
// database read.
void PushSync::addEntityRow(Lists& lists, const QString& type, const QString& key, const QString& op)
{
    std::string* list = nullptr;
    bool (PushSync::*write)(std::string&, const QString&) = nullptr;
    if (type == QLatin1String("character")) {
        list = &lists.characters;
        write = &PushSync::characterEntry;
    } else if (type == QLatin1String("campaign")) {
        list = &lists.campaigns;
        write = &PushSync::campaignEntry;
    } else if (type == QLatin1String("npc")) {
        list = &lists.npcs;
        write = &PushSync::npcEntry;
    } else if (type == QLatin1String("calendar_session")) {
        list = &lists.sessions;
        write = &PushSync::sessionEntry;
    } else {
        return; // a type this program does not push
    }
    // Taken before nextEntry adds its comma. With 40 characters in the list the comma makes 41,
    // and if the entity is gone the list is cut back to 40.
    const std::size_t before = list->size();
    if (op == deleteOp) {
        EntryWriter(nextEntry(*list)).text("uuid", key).value("op", "delete");
        ++lists.entries;
        return;
    }
    if ((this->*write)(nextEntry(*list), key))
        ++lists.entries;
    else
        list->resize(before); // gone since: no entry, and no comma before it
}

// The lookup comes before the EntryWriter, so nothing is written for a missing character. An
// updated_at that could not be read as a time goes out as its original text; otherwise it is sent
// in UTC.
bool PushSync::characterEntry(std::string& out, const QString& uuid)
{
    const std::optional<Character> character = m_db.characterByUuid(uuid);
    if (!character)
        return false;
    EntryWriter(out)
        .text("uuid", character->uuid)
        .text("name", character->name)
        .value("is_npc", character->isNpc)
        .value("is_favorite", character->isFavorite)
        .value("is_archived", character->isArchived)
        .document("sheet_json", character->sheetJson)
        .text("updated_at", character->updatedAtUnparsed.value_or(utcText(character->updatedAt)))
        .value("op", "upsert");
    return true;
}

// The hub is written as a value and not through document(), because campaignHubForPush changes it.
// It also uses up the campaign's prefetched encounters.
bool PushSync::campaignEntry(std::string& out, const QString& uuid)
{
    const std::optional<Campaign> campaign = campaignByUuid(uuid);
    if (!campaign)
        return false;
    EntryWriter(out)
        .text("uuid", campaign->uuid)
        .text("name", campaign->name)
        .text("notes", campaign->notes)
        .value("data_json", campaignHubForPush(campaign->dataJson, campaign->uuid))
        .text("updated_at", campaign->updatedAtUnparsed.value_or(utcText(campaign->updatedAt)))
        .value("op", "upsert");
    return true;
}

bool PushSync::npcEntry(std::string& out, const QString& uuid)
{
    const auto found = npcByUuid(uuid);
    if (!found)
        return false;
    const Npc& npc = found->first;
    EntryWriter(out)
        .text("uuid", npc.uuid)
        .text("name", npc.name)
        .value("is_lite", npc.isLite)
        .value("is_archived", found->second)
        .value("character_uuid", textOrNull(npc.characterUuid))
        .document("data_json", npc.dataJson)
        .text("updated_at", npc.updatedAtUnparsed.value_or(utcText(npc.updatedAt)))
        .value("op", "upsert");
    return true;
}

// A session without an end or without a campaign still carries both members, as null.
bool PushSync::sessionEntry(std::string& out, const QString& uuid)
{
    const std::optional<CalendarSession> session = sessionByUuid(uuid);
    if (!session)
        return false;
    // Written again in the zone they were stored in: local wall time stays local, and a
    // start that does not read as a time goes back as it was stored.
    EntryWriter(out)
        .text("uuid", session->uuid)
        .text("title", session->title)
        .text("starts_at", session->startsAtUnparsed.value_or(session->startsAt.toIso()))
        .value("ends_at", session->endsAt ? Json(session->endsAt->toIso().toStdString()) : Json())
        .value("campaign_uuid", textOrNull(session->campaignUuid))
        .text("notes", session->notes)
        .text("gm_notes", session->gmNotes)
        .text("summary", session->summary)
        .text("recap", session->recap)
        .text("location", session->location)
        .document("links_json", session->linksJson)
        .value("stars_wishes_prompted", session->starsWishesPrompted)
        .value("op", "upsert");
    return true;
}

// The tests run in order, and the "add:" prefix counts whatever the op says: "add:bob" becomes an
// add with identity "bob". An op that is neither add, remove nor delete ends up as "favorite".
Json PushSync::contactEntry(const QString& key, const QString& op)
{
    static const QString addPrefix = QStringLiteral("add:");
    Json entry = Json::object();
    if (op == QLatin1String("add") || key.startsWith(addPrefix)) {
        const std::string identity =
            (key.startsWith(addPrefix) ? key.mid(addPrefix.size()) : key).toStdString();
        entry["op"] = "add";
        entry["identity"] = identity;
        entry["uuid"] = identity;
        return entry;
    }
    if (op == QLatin1String("remove") || op == deleteOp) {
        entry["op"] = "remove";
        entry["uuid"] = key.toStdString();
        return entry;
    }
    // The flag is read now, so the entry carries the current choice and not the one from when the
    // row was queued. Without a stored contact it goes as true.
    const std::optional<Contact> contact = contactByUuid(key);
    entry["op"] = "favorite";
    entry["uuid"] = key.toStdString();
    entry["is_favorite"] = contact ? contact->isFavorite : true;
    return entry;
}

// The key holds its parts separated by colons, and the whole key is sent back as "uuid". A row
// that matches none of the three forms gives nullopt and no entry.
std::optional<Json> PushSync::shareEntry(const QString& key, const QString& op)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    const qsizetype n = parts.size();
    Json entry = Json::object();
    if (op == QLatin1String("unshare_sheet") || key.startsWith(QLatin1String("sheet:"))) {
        entry["op"] = "unshare_sheet";
        entry["uuid"] = key.toStdString();
        // "sheet:C1:a:b" splits into four parts: C1 is the character, and everything from the
        // third part on is joined again to "a:b", so the other side's identifier may contain
        // colons. With fewer than three parts both members are empty.
        entry["character_uuid"] = (n >= 3 ? parts[1] : QString()).toStdString();
        entry["shared_with_uuid"] = (n >= 3 ? parts.mid(2).join(QLatin1Char(':')) : QString()).toStdString();
        return entry;
    }
    if (op == QLatin1String("leave_campaign")) {
        entry["op"] = "leave_campaign";
        entry["uuid"] = key.toStdString();
        entry["campaign_uuid"] = key.toStdString();
        return entry;
    }
    if (op == QLatin1String("share_sheet") || key.startsWith(QLatin1String("share:"))) {
        QString identity;
        // With four or more parts the last is the permission and the middle ones are the identity:
        // "share:C1:a:b:edit" has n = 5, so mid(2, 2) gives "a:b" and the permission is "edit".
        // With three parts there is no permission and "view" is used. An identity with a colon in
        // it therefore needs the permission spelled out after it.
        if (n >= 4)
            identity = parts.mid(2, n - 3).join(QLatin1Char(':'));
        else if (n == 3)
            identity = parts[2];
        entry["op"] = "share_sheet";
        entry["uuid"] = key.toStdString();
        entry["character_uuid"] = (n >= 2 ? parts[1] : QString()).toStdString();
        entry["identity"] = identity.toStdString();
        entry["permission"] = (n >= 4 ? parts.last() : QStringLiteral("view")).toStdString();
        return entry;
    }
    return std::nullopt;
}

Json PushSync::notificationEntry(const QString& key, const QString& op)
{
    Json entry = Json::object();
    // Either sign is enough: the op, or the key "all" with any op.
    if (op == QLatin1String("mark_all_read") || key == QLatin1String("all")) {
        entry["op"] = "mark_all_read";
        entry["uuid"] = "all";
        return entry;
    }
    bool ok = false;
    const qlonglong id = key.toLongLong(&ok, 10);
    entry["op"] = op == deleteOp ? "delete" : "mark_read";
    // A key that is not a number sends id 0; the key itself still goes out unchanged as "uuid".
    entry["id"] = ok ? static_cast<std::int64_t>(id) : std::int64_t(0);
    entry["uuid"] = key.toStdString();
    return entry;
}

Json PushSync::pinList()
{
    Json list = Json::array();
    for (const EntityPin& pin : m_db.allPins()) {
        QString type = pin.entityType.trimmed().toLower();
        // The pins may hold several names for one kind of entity; they are reduced here to
        // "encounter" and "session". Other types pass through in lower case.
        if (type == QLatin1String("combat"))
            type = QStringLiteral("encounter");
        else if (type == QLatin1String("calendar_session") || type == QLatin1String("calendar_sessions"))
            type = QStringLiteral("session");
        Json entry = Json::object();
        entry["entity_type"] = type.toStdString();
        entry["entity_id"] = pin.entityId.toStdString();
        entry["sort_order"] = pin.sortOrder;
        list.push_back(std::move(entry));
    }
    return list;
}

// Gives nullopt for a blank setting, for text that does not parse and for JSON that is not an
// object. The caller then leaves the member out instead of sending null.
std::optional<Json> PushSync::pinsTimer()
{
    const QString stored = m_db.getSetting(QStringLiteral("pins_timer_json"));
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    std::optional<Json> timer = json::tryParse(stored);
    if (!timer || !timer->is_object())
        return std::nullopt;
    return timer;
}

// Works on a decoded copy. Text that does not hold an object starts from an empty one, so the
// encounters are sent even with an unusable hub.
Json PushSync::campaignHubForPush(const QString& hubText, const QString& campaignUuid)
{
    Json hub = decodeJson(hubText);
    if (!hub.is_object())
        hub = Json::object();
    // Asked with contains first, because indexing a missing name on a non-const value would add it
    // as null.
    if (hub.contains("maps") && hub["maps"].is_array()) {
        Json maps = Json::array();
        for (const Json& map : hub["maps"])
            maps.push_back(map.is_object() ? mapWithImageBytes(map) : map);
        hub["maps"] = std::move(maps);
    }
    // Replaces whatever the stored hub holds under this name: the encounter tables are the source,
    // not the document.
    hub["encounters"] = encountersForCampaign(campaignUuid);
    return hub;
}

Json PushSync::encounterOf(const RowMap& row)
{
    const SqlValue& name = columnOf(row, "name");
    Json encounter = Json::object();
    encounter.get_ref<Json::object_t&>().reserve(9); // no copies of its members as it grows
    encounter["uuid"] = columnOf(row, "uuid").textForm().toStdString();
    encounter["name"] = name.isNull() ? std::string("Encounter") : name.textForm().toStdString();
    // Only a stored 1 counts as active; null, 0 and other numbers give false.
    encounter["is_active"] = intOr(columnOf(row, "is_active"), 0) == 1;
    encounter["round"] = intOr(columnOf(row, "round"), 1);
    encounter["turn_index"] = intOr(columnOf(row, "turn_index"), 0);
    encounter["created_at"] = storedTextOrNull(columnOf(row, "created_at"));
    encounter["updated_at"] = storedTextOrNull(columnOf(row, "updated_at"));
    // Both lists exist from the start, so an encounter without combatants or log lines sends [],
    // and prefetchEncounters can append without adding members to the object.
    encounter["combatants"] = Json::array();
    encounter["log"] = Json::array();
    return encounter;
}

Json PushSync::combatantOf(const RowMap& row)
{
    const SqlValue& conditions = columnOf(row, "conditions");
    Json combatant = Json::object();
    combatant.get_ref<Json::object_t&>().reserve(12); // no copies of its members as it grows
    combatant["name"] = storedTextOrNull(columnOf(row, "name"));
    combatant["source_type"] = storedTextOrNull(columnOf(row, "source_type"));
    combatant["source_uuid"] = storedTextOrNull(columnOf(row, "source_uuid"));
    combatant["initiative"] = intOr(columnOf(row, "initiative"), 0);
    combatant["ac"] = intOr(columnOf(row, "ac"), 10);
    combatant["hp"] = intOr(columnOf(row, "hp"), 0);
    combatant["max_hp"] = intOr(columnOf(row, "max_hp"), 0);
    // decodeJson turns unusable text into an empty object, so a null column is handed "[]" to come
    // out as an empty list.
    combatant["conditions"] = decodeJson(conditions.isNull() ? QStringLiteral("[]") : conditions.textForm());
    combatant["death_saves_success"] = intOr(columnOf(row, "death_saves_success"), 0);
    combatant["death_saves_fail"] = intOr(columnOf(row, "death_saves_fail"), 0);
    combatant["is_hidden"] = intOr(columnOf(row, "is_hidden"), 0) == 1;
    return combatant;
}

// Returns the campaign's encounters, newest update first, or an empty array. It reads them itself
// when they were not prefetched, so it also works without encodePayload before it.
Json PushSync::encountersForCampaign(const QString& campaignUuid)
{
    if (!m_prefetched.contains(campaignUuid))
        prefetchEncounters({campaignUuid});
    // A campaign's list goes into its one hub, moved rather than copied; asked for again,
    // it is read again.
    m_prefetched.erase(campaignUuid);
    const auto found = m_encounters.find(campaignUuid);
    if (found == m_encounters.end())
        return Json::array();
    Json list = std::move(found->second);
    m_encounters.erase(found);
    return list;
}

// The combatants and log lines of an encounter keep the order their own query gave them:
// each query reads the rows of every encounter at once, in that order, and they are dealt
// out to their encounters as they come.
void PushSync::prefetchEncounters(const std::vector<QString>& campaignUuids)
{
    // All uuids travel in one bound parameter, as a JSON array such as ["a","b"] that json_each
    // unpacks in SQL. The statement text stays the same for any number of campaigns.
    Json uuids = Json::array();
    for (const QString& uuid : campaignUuids)
        uuids.push_back(uuid.toStdString());
    const QString wanted = QString::fromStdString(json::dumpCompact(uuids));
    static constexpr const char* inCampaigns = "(SELECT value FROM json_each(?1))";

    std::map<QString, Json> byCampaign;
    // One uuid may lead to several encounters, hence a list of pointers. They point into the
    // arrays of byCampaign, which must not grow or move while attach uses them.
    std::map<QString, std::vector<Json*>> byUuid;
    Statement encounters(m_db.ready(), std::string("SELECT * FROM encounters WHERE campaign_uuid IN ") +
                                           inCampaigns + " ORDER BY updated_at DESC, id DESC");
    encounters.bindAll(wanted);
    std::vector<std::pair<QString, Json>> read;
    for (const RowMap& row : encounters.all()) {
        // Combatants and log lines find their encounter by uuid, so a row with a blank one is left
        // out.
        if (columnOf(row, "uuid").textForm().trimmed().isEmpty())
            continue;
        read.emplace_back(columnOf(row, "campaign_uuid").textForm(), encounterOf(row));
    }
    // Every list is complete before pointers into it are taken: a push_back moves them.
    for (auto& [campaign, encounter] : read) {
        Json& list = byCampaign[campaign];
        if (list.is_null())
            list = Json::array();
        list.push_back(std::move(encounter));
    }
    for (auto& [campaign, list] : byCampaign)
        for (Json& encounter : list)
            byUuid[QString::fromStdString(encounter["uuid"].get<std::string>())].push_back(&encounter);

    const std::string ofEncounters =
        std::string("encounter_uuid IN (SELECT uuid FROM encounters WHERE campaign_uuid IN ") + inCampaigns +
        ")";
    // Appends what `entry` makes of each row to the `field` list of the row's encounters.
    const auto attach = [&](const std::string& sql, const char* field, const auto& entry) {
        Statement rows(m_db.ready(), sql);
        rows.bindAll(wanted);
        for (const RowMap& row : rows.all()) {
            // Rows whose encounter was left out above have nowhere to go and are passed over.
            const auto found = byUuid.find(columnOf(row, "encounter_uuid").textForm());
            if (found == byUuid.end())
                continue;
            Json value = entry(row);
            const std::vector<Json*>& encounters = found->second;
            // Every encounter but the last gets a copy, and the last takes the value itself. In
            // the usual case of a single encounter the loop does not run and nothing is copied.
            for (std::size_t i = 0; i + 1 < encounters.size(); ++i)
                (*encounters[i])[field].push_back(value);
            (*encounters.back())[field].push_back(std::move(value));
        }
    };
    attach("SELECT * FROM combatants WHERE " + ofEncounters + " ORDER BY initiative DESC, sort_order ASC",
           "combatants", combatantOf);
    attach("SELECT encounter_uuid, at, message FROM combat_logs WHERE " + ofEncounters +
               " ORDER BY at ASC, id ASC",
           "log", [](const RowMap& row) {
               Json line = Json::object();
               line["at"] = storedTextOrNull(columnOf(row, "at"));
               line["message"] = storedTextOrNull(columnOf(row, "message"));
               return line;
           });
    // Handed over only after all three queries have succeeded; if one throws, both members are as
    // they were before the call.
    for (auto& [campaign, list] : byCampaign)
        m_encounters[campaign] = std::move(list);
    // Marks every campaign that was asked for, also those without encounters, so that an empty
    // result is not queried again.
    m_prefetched.insert(campaignUuids.begin(), campaignUuids.end());
}

// Adds "image_base64" and "image_name" to the map when its picture is a usable local file;
// otherwise the map is returned as it came. A null "imagePath" falls back to "src".
Json PushSync::mapWithImageBytes(Json map) const
{
    // These references may point into `map`. They are last used for the path below, before new
    // members are added, since adding members can move the existing ones.
    const Json& imagePath = json::member(map, "imagePath");
    const Json& reference = imagePath.is_null() ? json::member(map, "src") : imagePath;
    const std::optional<QString> path =
        localMapPath(reference.is_null() ? QString() : json::textOf(reference));
    if (!path)
        return map;
    const QFileInfo info(*path);
    // The limit is 15,728,640 bytes. Base64 writes 4 characters for every 3 bytes, so a picture of
    // that size adds 20,971,520 characters to the payload.
    if (info.size() < 1 || info.size() > maxInlineImageBytes)
        return map;
    QFile file(*path);
    // A file that exists but cannot be opened stops the whole push, unlike an empty or oversized
    // one, whose map is sent without the picture.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Could not read the map image " + info.fileName().toStdString() + ".");
    // The file may have changed since its size was taken: never read past the limit.
    const QByteArray bytes = file.read(maxInlineImageBytes + 1);
    if (bytes.isEmpty() || bytes.size() > maxInlineImageBytes)
        return map;
    map["image_base64"] = bytes.toBase64().toStdString();
    map["image_name"] = info.fileName().toStdString();
    return map;
}

std::optional<QString> PushSync::localMapPath(const QString& reference) const
{
    return localMapPathIn(reference, m_attachmentsFolder);
}

namespace {

// "\\host\share", "//host/share" and the like name a file on another machine: merely
// looking at one can make the system connect there.
bool networkPath(const QString& path)
{
    const auto slash = [&](qsizetype i) {
        return i < path.size() && (path[i] == QLatin1Char('/') || path[i] == QLatin1Char('\\'));
    };
    // Both of the first two characters must be slashes of either kind. "/home/x.png" passes as
    // local, and the bounds check makes a lone "/" local too.
    return slash(0) && slash(1);
}

} // namespace

std::optional<QString> PushSync::localMapPathIn(const QString& reference, const QString& attachmentsFolder)
{
    const QString text = reference.trimmed();
    // Comes before any QFileInfo is made from the text, so that no network share is contacted.
    if (networkPath(text))
        return std::nullopt;
    if (text.isEmpty() || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return std::nullopt;
    QString path = text;
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        path = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
        if (path.isEmpty()) {
            qsizetype start = 5;
            while (start < text.size() && text[start] == QLatin1Char('/'))
                ++start;
            path = text.mid(start);
        }
    }
    // Whatever the document says (it may have come from another device or the server),
    // only a file that really lies inside the attachments folder is read: links and ".."
    // are resolved first, and a relative path has no place to be relative to.
    if (attachmentsFolder.isEmpty() || path.isEmpty() || networkPath(path) || QFileInfo(path).isRelative())
        return std::nullopt;
    const QString root = QFileInfo(attachmentsFolder).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath is empty for something that does not exist, so a missing folder or image
    // ends here. Both sides are canonical by now, as pathInside needs, and isFile leaves out
    // directories.
    if (root.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile() ||
        !pathInside(canonical, root))
        return std::nullopt;
    return canonical;
}

// Arrays, numbers and strings come back as they are, so a caller that needs an object has to
// check, as campaignHubForPush does.
Json PushSync::decodeJson(const QString& text)
{
    std::optional<Json> value = json::tryParse(text);
    if (!value || value->is_null())
        return Json::object();
    return std::move(*value);
}

// "appearance" and "pins_timer" rows both use the key "account"; the type in front keeps them
// apart.
QString PushSync::rowKey(const RowMap& row)
{
    const RowFields f = fieldsOf(row);
    if (f.type == QLatin1String("appearance") || f.type == QLatin1String("pins") ||
        f.type == QLatin1String("pins_timer"))
        return f.type + QLatin1Char(':') + f.key;
    return f.key;
}

// Gives 0 when the row has no usable id.
std::int64_t PushSync::rowId(const RowMap& row)
{
    return intOr(columnOf(row, "id"), 0);
}

std::optional<Campaign> PushSync::campaignByUuid(const QString& uuid)
{
    return firstRecord<Campaign>(m_db, "SELECT * FROM campaigns WHERE uuid = ?1 LIMIT 1", uuid);
}

// Does not use firstRecord, because the archived flag has to be read from the same row as the
// record. Only a stored 1 counts as archived.
std::optional<std::pair<Npc, bool>> PushSync::npcByUuid(const QString& uuid)
{
    Statement statement(m_db.ready(), "SELECT * FROM npcs WHERE uuid = ?1 LIMIT 1");
    statement.bindAll(uuid);
    if (!statement.step())
        return std::nullopt;
    const RowMap row = statement.row();
    return std::make_pair(Npc::fromMap(row), intOr(columnOf(row, "is_archived"), 0) == 1);
}

std::optional<CalendarSession> PushSync::sessionByUuid(const QString& uuid)
{
    return firstRecord<CalendarSession>(m_db, "SELECT * FROM calendar_sessions WHERE uuid = ?1 LIMIT 1",
                                        uuid);
}

std::optional<Contact> PushSync::contactByUuid(const QString& uuid)
{
    return firstRecord<Contact>(m_db, "SELECT * FROM contacts WHERE uuid = ?1 LIMIT 1", uuid);
}

} // namespace rurevuru
