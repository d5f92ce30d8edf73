/*
 * Keeps in the pull_memory table, one row per list, what the last apply wrote, and answers from it
 * whether a list or its rows are still the same. load comes first, since it sets the connection,
 * account and zone the rest relies on. pulled and rows go through refresh, which reads the table
 * again once the connection's change count has moved; keep and forget write to the table and leave
 * m_lists to that next refresh. The server's seats sit in a row of their own in the same table and
 * are read straight from it, past m_lists.
 */
#include "data/sync/pull_memory.h"

#include "data/json/json_util.h"
#include "data/store/schema.h"
#include "data/store/sqlite_statement.h"

#include <QStringList>

#include <cstring>
#include <sqlite3.h>

namespace rurevuru::pull {

// The numbers are also stored in the list column and index m_lists, so an entry put in the middle
// would make rows already in the store stand for other lists.
static_assert(int(PulledList::characters) == 0 && int(PulledList::campaigns) == 1 &&
                  int(PulledList::encounters) == 2 && int(PulledList::members) == 3 &&
                  int(PulledList::npcs) == 4 && int(PulledList::sessions) == 5 &&
                  int(PulledList::pins) == 6 && int(PulledList::contacts) == 7 &&
                  int(PulledList::shared) == 8 && int(PulledList::notifications) == 9 &&
                  pulledListCount == 10,
              "the store's triggers forget the lists by these numbers");

namespace {

QByteArray fingerprintBytes(const Fingerprint& fingerprint)
{
    // Left unfilled, since the two copies below cover the 16 bytes: low first, then high. read()
    // takes them apart in the same order.
    QByteArray bytes(16, Qt::Uninitialized);
    std::memcpy(bytes.data(), &fingerprint.low, 8);
    std::memcpy(bytes.data() + 8, &fingerprint.high, 8);
    return bytes;
}

// Writes the lowest byte first: 0x0102 in 2 bytes becomes 02 01. The value has to fit the width,
// as higher bytes are dropped.
void append(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Reads `bytes` little-endian bytes at `at`; false past the end.
bool take(const QByteArray& in, qsizetype& at, int bytes, std::uint64_t& value)
{
    // On failure neither `at` nor `value` has been touched.
    if (in.size() - at < bytes)
        return false;
    value = 0;
    // The cast to an unsigned byte matters where char is signed: a byte of 0x80 or more would
    // otherwise extend its sign over the higher bytes.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(std::uint8_t(in[at + i])) << (8 * i);
    at += bytes;
    return true;
}

Json seatValue(const SqlValue& value)
{
    // A NULL becomes JSON null, which keeps it apart from an empty text in the key.
    return value.isNull() ? Json() : Json(value.textForm().toStdString());
}

} // namespace

QString seatKey(const SqlValue& campaign, const SqlValue& character, const SqlValue& displayName,
                const SqlValue& role)
{
    // As JSON, the four values cannot run into one another whatever characters they hold, and
    // keepServerSeats can parse the key back.
    return json::dumpCompactQ(
        Json::array({seatValue(campaign), seatValue(character), seatValue(displayName), seatValue(role)}));
}

QByteArray encodeRows(const RowFingerprints& rows)
{
    QByteArray out;
    // A row takes 18 bytes and its uuid: 54 with one of 36 characters. A longer uuid only costs a
    // reallocation.
    out.reserve(5 + rows.rows.size() * 56);
    append(out, rows.exact ? 1 : 0, 1);
    append(out, std::uint64_t(rows.rows.size()), 4);
    // The order of a QHash can differ from one process to the next, so equal rows may encode to
    // different bytes. The check made from them identifies the bytes, not the set of rows.
    for (auto it = rows.rows.cbegin(); it != rows.rows.cend(); ++it) {
        const QByteArray uuid = it.key().toUtf8();
        append(out, std::uint64_t(uuid.size()), 2);
        out.append(uuid);
        append(out, it->low, 8);
        append(out, it->high, 8);
    }
    return out;
}

std::optional<RowFingerprints> decodeRows(const QByteArray& bytes)
{
    qsizetype at = 0;
    std::uint64_t exact = 0;
    std::uint64_t count = 0;
    if (!take(bytes, at, 1, exact) || exact > 1 || !take(bytes, at, 4, count))
        return std::nullopt;
    // Each row takes at least 18 bytes: a count past what is there is damage.
    if (count > std::uint64_t(bytes.size() - at) / 18)
        return std::nullopt;
    RowFingerprints rows;
    rows.exact = exact == 1;
    // Reserved only after the count was held against the bytes present, so a damaged count cannot
    // ask for a huge table: 36 bytes left allow 2 rows at most.
    rows.rows.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        Fingerprint fingerprint;
        if (!take(bytes, at, 2, length) || bytes.size() - at < qsizetype(length))
            return std::nullopt;
        const QString uuid = QString::fromUtf8(bytes.constData() + at, qsizetype(length));
        at += qsizetype(length);
        // encodeRows writes from a hash, where a key occurs once, so a repeated uuid means damage.
        if (!take(bytes, at, 8, fingerprint.low) || !take(bytes, at, 8, fingerprint.high) ||
            rows.rows.contains(uuid))
            return std::nullopt;
        rows.rows.insert(uuid, fingerprint);
    }
    // Bytes left over after the last row mean the count does not fit the data.
    if (at != bytes.size())
        return std::nullopt;
    return rows;
}

std::int64_t checkOf(const QByteArray& bytes)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= std::uint8_t(byte);
        hash *= 0x100000001b3ULL;
    }
    // Stored as a signed integer because SQLite has no unsigned one; the bits stay the same.
    return std::int64_t(hash);
}

// m_account and m_zone are set before read(), which filters by them. m_decoded is left alone,
// since rows() checks each cached copy against the check it reads.
void PullMemory::load(sqlite3* db, const QString& account, const QByteArray& zone)
{
    m_db = db;
    m_account = account;
    m_zone = zone;
    read();
}

void PullMemory::read()
{
    m_readAt = sqlite3_total_changes64(m_db);
    m_lists.fill(std::nullopt);
    const QString& account = m_account;
    const QByteArray& zone = m_zone;
    // Asks only whether row fingerprints exist; rows() fetches the bytes when they are wanted.
    Statement read(m_db, "SELECT list, pulled, rows IS NOT NULL, rows_check, zone, account, version "
                         "FROM pull_memory");
    while (read.step()) {
        const SqlValue list = read.column(0);
        const SqlValue pulled = read.column(1);
        const SqlValue version = read.column(6);
        // The range has to be checked before the number indexes m_lists, and the size of 16 before
        // the two copies below.
        if (!list.isInt() || list.toInt() < 0 || list.toInt() >= std::int64_t(pulledListCount) ||
            !pulled.isBlob() || pulled.toBlob().size() != 16 || !version.isInt() ||
            version.toInt() != schema::currentVersion || read.column(5).textForm() != account)
            continue;
        const auto which = PulledList(list.toInt());
        // Only encounters depend on the local zone, so a change of zone leaves the other lists
        // standing.
        if (which == PulledList::encounters && read.column(4).textForm() != QString::fromUtf8(zone))
            continue;
        Kept kept;
        std::memcpy(&kept.pulled.low, pulled.toBlob().constData(), 8);
        std::memcpy(&kept.pulled.high, pulled.toBlob().constData() + 8, 8);
        kept.hasRows = read.column(2).isInt() && read.column(2).toInt() == 1;
        const SqlValue check = read.column(3);
        kept.rowsCheck = check.isInt() ? check.toInt() : 0;
        m_lists[std::size_t(which)] = kept;
    }
}

// The count covers changes made through m_db, deletes by triggers included. load() reads without
// asking it.
void PullMemory::refresh()
{
    // A write since the last read, the apply's own included, may have made a trigger forget
    // a list.
    if (sqlite3_total_changes64(m_db) != m_readAt)
        read();
}

// The pointer leads into m_lists, where a later refresh may empty or overwrite it: use it before
// the next write.
const Fingerprint* PullMemory::pulled(PulledList list)
{
    refresh();
    const std::optional<Kept>& kept = m_lists[std::size_t(list)];
    return kept ? &kept->pulled : nullptr;
}

const RowFingerprints* PullMemory::rows(PulledList list)
{
    refresh();
    const std::optional<Kept>& kept = m_lists[std::size_t(list)];
    if (!kept || !kept->hasRows)
        return nullptr;
    std::optional<Decoded>& decoded = m_decoded[std::size_t(list)];
    // The cached copy is tied to the check and not to the change count, so it survives unrelated
    // writes that made read() run again.
    if (decoded && decoded->check == kept->rowsCheck)
        return &decoded->rows;
    // Cleared before reading, so that a failure below leaves no outdated copy behind.
    decoded.reset();
    Statement read(m_db, "SELECT rows FROM pull_memory WHERE list = ?");
    read.bindAll(std::int64_t(list));
    if (!read.step() || !read.column(0).isBlob())
        return nullptr;
    const QByteArray bytes = read.column(0).toBlob();
    if (checkOf(bytes) != kept->rowsCheck)
        return nullptr;
    std::optional<RowFingerprints> rows = decodeRows(bytes);
    if (!rows)
        return nullptr;
    decoded = Decoded{kept->rowsCheck, std::move(*rows)};
    return &decoded->rows;
}

void PullMemory::keep(PulledList list, const Fingerprint& pulled, const RowFingerprints* rows)
{
    SqlValue rowBytes;
    std::int64_t check = 0;
    if (rows) {
        // The check is taken before the bytes are moved into rowBytes. Caching the rows under it
        // here spares the next rows() the decoding.
        QByteArray bytes = encodeRows(*rows);
        check = checkOf(bytes);
        m_decoded[std::size_t(list)] = Decoded{check, *rows};
        rowBytes = SqlValue(std::move(bytes));
    }
    Statement(m_db,
              "INSERT OR REPLACE INTO pull_memory (list, pulled, rows, rows_check, zone, account, version) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bindAll(std::int64_t(list), fingerprintBytes(pulled), rowBytes, check, QString::fromUtf8(m_zone),
                 m_account, std::int64_t(schema::currentVersion))
        .run();
}

// m_lists still holds the list after this; the delete moves the change count, and the next lookup
// reads the table again.
void PullMemory::forget(PulledList list)
{
    Statement(m_db, "DELETE FROM pull_memory WHERE list = ?").bindAll(std::int64_t(list)).run();
}

// An empty set and none differ: a kept empty array says the server had no seats, while none says
// nothing usable is kept.
std::optional<QSet<QString>> PullMemory::serverSeats()
{
    Statement read(m_db, "SELECT rows, rows_check, account FROM pull_memory WHERE list = ?");
    read.bindAll(std::int64_t(schema::pulledSeatsRow));
    if (!read.step() || !read.column(0).isBlob() || !read.column(1).isInt() ||
        read.column(2).textForm() != m_account)
        return std::nullopt;
    const QByteArray bytes = read.column(0).toBlob();
    if (checkOf(bytes) != read.column(1).toInt())
        return std::nullopt;
    const std::optional<Json> seats =
        json::tryParse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!seats || !seats->is_array())
        return std::nullopt;
    QSet<QString> keys;
    for (const Json& seat : *seats) {
        // One malformed seat discards the whole copy, since a partial set would pass for the
        // complete one.
        if (!seat.is_array() || seat.size() != 4)
            return std::nullopt;
        // Written out the same way as in seatKey, so that the texts compare equal.
        keys.insert(json::dumpCompactQ(seat));
    }
    return keys;
}

void PullMemory::keepServerSeats(const QSet<QString>& seats)
{
    // In one order, so that the same seats are kept as the same bytes.
    QStringList sorted(seats.cbegin(), seats.cend());
    sorted.sort();
    Json list = Json::array();
    // Each key must be JSON text as seatKey makes it. Parsing it stores the seat as an array of
    // four values, the form serverSeats expects, rather than as a quoted string.
    for (const QString& key : sorted)
        list.push_back(json::parse(key));
    const std::string text = json::dumpCompact(list);
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    Statement(m_db,
              "INSERT OR REPLACE INTO pull_memory (list, pulled, rows, rows_check, zone, account, version) "
              "VALUES (?, ?, ?, ?, '', ?, ?)")
        .bindAll(std::int64_t(schema::pulledSeatsRow), fingerprintBytes(fingerprintOf(list)), bytes,
                 checkOf(bytes), m_account, std::int64_t(schema::currentVersion))
        .run();
}

} // namespace rurevuru::pull
