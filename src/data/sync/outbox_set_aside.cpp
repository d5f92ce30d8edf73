/*
 * Keeps two lists in the settings, both keyed by an outbox row's id and queue time: the rows held
 * out of pushes, with the reason, and notes on refused rows that still go out. Calls on either
 * list read it from the settings afresh and write it back whole, so nothing is cached between
 * them, and a write also announces a change to the outbox. The rest puts a row into words:
 * describe finds the record's kind and name, recordOf phrases them, and the notices build on that
 * phrase.
 */
#include "data/sync/outbox_set_aside.h"

#include "data/json/json_util.h"
#include "data/store/connection.h"
#include "data/store/store_settings.h"
#include "data/store/watch.h"

#include <algorithm>
#include <map>
#include <utility>

namespace rurevuru {

namespace {

const QString settingKey = QStringLiteral("sync_set_aside");
const QString refusedWaitingKey = QStringLiteral("sync_refused_waiting");

using Mark = std::pair<std::int64_t, QString>;
using Marks = std::map<Mark, HeldBack>;

// The identity of one queued change. A row whose id is not an integer gets id 0 and is then told
// apart by its queue time alone.
Mark markOf(const RowMap& row)
{
    const SqlValue& id = columnOf(row, "id");
    return {id.isInt() ? id.toInt() : 0, columnOf(row, "queued_at").textForm()};
}

// These words are stored in the settings and read back by whyOf. Changing one here alone would
// make marks of that kind read back as refusals.
const char* nameOf(HeldBackWhy why)
{
    switch (why) {
    case HeldBackWhy::tooLarge:
        return "too_large";
    case HeldBackWhy::keyTooLong:
        return "key_too_long";
    case HeldBackWhy::refused:
        break;
    }
    return "refused";
}

// A mark written before the reasons were kept reads as a refusal: sending it again is what
// the user can do about either.
HeldBackWhy whyOf(const Json& stored)
{
    const QString why = json::textOf(stored);
    if (why == u"too_large")
        return HeldBackWhy::tooLarge;
    if (why == u"key_too_long")
        return HeldBackWhy::keyTooLong;
    return HeldBackWhy::refused;
}

Marks readMarks(AppDatabase& db)
{
    Marks marks;
    const std::optional<Json> stored = json::tryParse(storedSetting(db, settingKey));
    if (!stored || !stored->is_array())
        return marks;
    for (const Json& entry : *stored) {
        const Json& id = json::member(entry, "id");
        const Json& queuedAt = json::member(entry, "queued_at");
        // An entry without a usable id and queue time can match no row. It is skipped here and
        // disappears from the setting at the next write, since the list is rewritten whole.
        if (!id.is_number_integer() || !queuedAt.is_string())
            continue;
        const Json& reason = json::member(entry, "reason");
        marks[{id.get<std::int64_t>(), json::textOf(queuedAt)}] = HeldBack{
            whyOf(json::member(entry, "why")), reason.is_string() ? json::textOf(reason) : QString()};
    }
    return marks;
}

void writeMarks(AppDatabase& db, const Marks& marks)
{
    Json list = Json::array();
    for (const auto& [mark, held] : marks) {
        Json entry{
            {"id", mark.first}, {"queued_at", json::fromQString(mark.second)}, {"why", nameOf(held.why)}};
        // Left out when empty; readMarks turns a missing reason back into an empty one.
        if (!held.reason.isEmpty())
            entry["reason"] = json::fromQString(held.reason);
        list.push_back(std::move(entry));
    }
    // Stored before the announcement, so that a query woken by it reads the new list.
    storeSetting(db, settingKey, marks.empty() ? QString() : json::dumpCompactQ(list));
    // What waits, and why, is shown from the outbox: a row set aside or taken back is news
    // to that list even though no row of the outbox changed.
    store::notify(db, {StoreTable::syncOutbox});
}

// The first text column of the row with this uuid, or nothing.
QString nameIn(AppDatabase& db, const char* sql, const QString& uuid)
{
    Statement statement(store::connection(db), sql);
    statement.bindAll(uuid);
    // A missing row and a blank name both give empty text, so callers cannot tell them apart.
    if (!statement.step())
        return QString();
    return statement.column(0).textForm().trimmed();
}

} // namespace

// Splits the rows and prunes the list in one pass. `rows` has to be the whole outbox, because a
// mark that matches none of them is forgotten. With marks for rows 4 and 7 and the rows 5, 7 and
// 8, it returns 5 and 8, puts 7 into `held` and drops the mark of 4.
std::vector<RowMap> OutboxSetAside::without(std::vector<RowMap> rows, std::vector<RowMap>* held)
{
    const Marks marks = readMarks(m_db);
    if (marks.empty())
        return rows;
    Marks waiting;
    std::vector<RowMap> kept;
    kept.reserve(rows.size());
    for (RowMap& row : rows) {
        // Taken before the row is moved into either list, since a moved-from row no longer has its
        // columns.
        const Mark mark = markOf(row);
        const auto found = marks.find(mark);
        if (found == marks.end()) {
            kept.push_back(std::move(row));
            continue;
        }
        waiting.insert(*found);
        if (held)
            held->push_back(std::move(row));
    }
    // `waiting` holds nothing that is not in `marks`, so equal sizes mean equal lists, and an
    // ordinary flush neither writes the setting nor wakes the outbox queries.
    if (waiting.size() != marks.size())
        writeMarks(m_db, waiting);
    return kept;
}

bool OutboxSetAside::add(const RowMap& row, HeldBack why)
{
    Marks marks = readMarks(m_db);
    // emplace leaves an existing mark as it is: a row added again with another reason keeps its
    // first one, and nothing is written.
    if (!marks.emplace(markOf(row), std::move(why)).second)
        return false;
    writeMarks(m_db, marks);
    return true;
}

void OutboxSetAside::remove(const RowMap& row)
{
    Marks marks = readMarks(m_db);
    // A row that was not set aside causes no write and no announcement.
    if (marks.erase(markOf(row)) > 0)
        writeMarks(m_db, marks);
}

void OutboxSetAside::removeRefused()
{
    Marks marks = readMarks(m_db);
    // Marks for a key that is too long stay as well, since sending the same row again would not
    // shorten it.
    if (std::erase_if(marks, [](const auto& entry) { return entry.second.why == HeldBackWhy::refused; }) > 0)
        writeMarks(m_db, marks);
}

// Unlike without(), this never prunes, so it may be given part of the outbox.
std::vector<std::optional<HeldBack>> OutboxSetAside::heldOf(const std::vector<RowMap>& rows)
{
    const Marks marks = readMarks(m_db);
    std::vector<std::optional<HeldBack>> held;
    held.reserve(rows.size());
    for (const RowMap& row : rows) {
        const auto found = marks.find(markOf(row));
        held.push_back(found == marks.end() ? std::nullopt : std::optional<HeldBack>(found->second));
    }
    return held;
}

// Replaces the earlier notes rather than adding to them; an empty list clears them.
void OutboxSetAside::noteRefusedWaiting(const std::vector<std::pair<RowMap, QString>>& refused)
{
    Json list = Json::array();
    for (const auto& [row, reason] : refused) {
        const Mark mark = markOf(row);
        list.push_back(Json{{"id", mark.first},
                            {"queued_at", json::fromQString(mark.second)},
                            {"reason", json::fromQString(reason)}});
    }
    const QString stored = refused.empty() ? QString() : json::dumpCompactQ(list);
    // The same refusals in the same order give the same text, so a server that keeps refusing does
    // not wake the outbox queries at each flush.
    if (stored == storedSetting(m_db, refusedWaitingKey))
        return;
    storeSetting(m_db, refusedWaitingKey, stored);
    store::notify(m_db, {StoreTable::syncOutbox});
}

std::vector<std::optional<QString>> OutboxSetAside::refusedWaitingOf(const std::vector<RowMap>& rows)
{
    std::map<Mark, QString> notes;
    const std::optional<Json> stored = json::tryParse(storedSetting(m_db, refusedWaitingKey));
    for (const Json& entry : stored && stored->is_array() ? *stored : Json::array()) {
        const Json& id = json::member(entry, "id");
        const Json& queuedAt = json::member(entry, "queued_at");
        const Json& reason = json::member(entry, "reason");
        // A note without a readable reason still counts: empty text means refused without words,
        // while no value means not noted.
        if (id.is_number_integer() && queuedAt.is_string())
            notes[{id.get<std::int64_t>(), json::textOf(queuedAt)}] =
                reason.is_string() ? json::textOf(reason) : QString();
    }
    std::vector<std::optional<QString>> found;
    found.reserve(rows.size());
    for (const RowMap& row : rows) {
        const auto note = notes.find(markOf(row));
        found.push_back(note == notes.end() ? std::nullopt : std::optional<QString>(note->second));
    }
    return found;
}

// `named` says that this kind of record can have a name, not that one was found. A character whose
// row is gone gives named = true with an empty name, which recordOf words as "a character without
// a name".
RecordOfRow OutboxSetAside::describe(const RowMap& row)
{
    const QString type = columnOf(row, "entity_type").textForm().trimmed();
    const QString key = columnOf(row, "entity_uuid").textForm().trimmed();
    const auto named = [](const QString& kind, const QString& name) { return RecordOfRow{kind, name, true}; };
    if (type == u"character") {
        // NPC sheets share the table with characters, so is_npc picks the kind. When the row is
        // gone the kind falls back to "character".
        Statement statement(store::connection(m_db), "SELECT name, is_npc FROM characters WHERE uuid = ?");
        statement.bindAll(key);
        const bool found = statement.step();
        const bool npc = found && statement.column(1).isInt() && statement.column(1).toInt() != 0;
        return named(npc ? QStringLiteral("NPC sheet") : QStringLiteral("character"),
                     found ? statement.column(0).textForm().trimmed() : QString());
    }
    if (type == u"npc")
        return named(QStringLiteral("NPC"), nameIn(m_db, "SELECT name FROM npcs WHERE uuid = ?", key));
    if (type == u"campaign")
        return named(QStringLiteral("campaign"),
                     nameIn(m_db, "SELECT name FROM campaigns WHERE uuid = ?", key));
    if (type == u"calendar_session")
        return named(QStringLiteral("session"),
                     nameIn(m_db, "SELECT title FROM calendar_sessions WHERE uuid = ?", key));
    if (type == u"contact") {
        // A contact being added is known by what the user typed until the server answers.
        QString name = nameIn(m_db, "SELECT username FROM contacts WHERE uuid = ?", key);
        // The four characters of "add:" are cut off, so the key "add: ash" gives the name "ash".
        if (name.isEmpty() && key.startsWith(QStringLiteral("add:")))
            name = key.mid(4).trimmed();
        return named(QStringLiteral("contact"), name);
    }
    if (type == u"pins")
        return {QStringLiteral("pinned items"), QString(), false};
    if (type == u"pins_timer")
        return {QStringLiteral("pins timer"), QString(), false};
    if (type == u"appearance")
        return {QStringLiteral("appearance settings"), QString(), false};
    if (type == u"share")
        return {QStringLiteral("share"), QString(), false};
    if (type == u"notification")
        return {QStringLiteral("notification"), QString(), false};
    // A type not handled above still gets a readable word, and recordOf makes it "a change".
    return {QStringLiteral("change"), QString(), false};
}

QString OutboxSetAside::recordOf(const RowMap& row)
{
    const RecordOfRow record = describe(row);
    if (record.named) {
        if (record.name.isEmpty())
            return QStringLiteral("a ") + record.kind + QStringLiteral(" without a name");
        return QStringLiteral("the ") + record.kind + QStringLiteral(" \u201C") + record.name +
               QStringLiteral("\u201D");
    }
    // Compared with the kinds describe returns, so the texts must stay the same in both places;
    // otherwise the wording turns into "a pinned items".
    if (record.kind == u"pinned items" || record.kind == u"pins timer" ||
        record.kind == u"appearance settings")
        return QStringLiteral("your ") + record.kind;
    return QStringLiteral("a ") + record.kind;
}

QString OutboxSetAside::tooLargeReason()
{
    return QStringLiteral("larger than one sync may carry; shorten it or split it into smaller parts");
}

QString OutboxSetAside::keyTooLongReason()
{
    return QStringLiteral("its identifier is longer than the server accepts");
}

QString OutboxSetAside::tooLargeNotice(const RowMap& row)
{
    return QStringLiteral("Too large to sync: ") + recordOf(row) +
           QStringLiteral(". Shorten it or split it into smaller parts; until then it is kept on this device "
                          "only.");
}

QString OutboxSetAside::refusedNotice(const RowMap& row, const QString& reason)
{
    QString text = QStringLiteral("The server refused ") + recordOf(row);
    // The brackets come only with a reason, so a refusal without words leaves no empty pair in the
    // sentence.
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text + QStringLiteral(". It is kept on this device only and is sent again once you change it.");
}

QString OutboxSetAside::keyTooLongNotice(const RowMap& row)
{
    return QStringLiteral("Cannot sync ") + recordOf(row) +
           QStringLiteral(
               ": its identifier is longer than the server accepts. It is kept on this device only.");
}

} // namespace rurevuru
