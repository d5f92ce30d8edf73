/*
 * Carries homebrew entries and stars across a clear of the local store, by way of one JSON file
 * per account. Saving reads both tables, leaves out the rows the last pull wrote, adds what the
 * file already held and rewrites it; restoring inserts the entries and stars whose identifier the
 * tables lack, then removes the file. Both directions use the same path and the same trimmed
 * account identifier, so they agree on the file and its owner. Saving has to come before the clear
 * and restoring after it, since each works on what the tables hold at that moment.
 */
#include "data/catalog/kept_catalog.h"

#include "data/files/private_files.h"
#include "data/json/json_util.h"
#include "data/store/app_database_savepoint.h"
#include "data/store/connection.h"
#include "data/store/sqlite_statement.h"
#include "data/store/store_settings.h"
#include "data/store/watch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

namespace rurevuru::kept_catalog {
namespace {

struct PulledRange
{
    std::int64_t first = 1;
    std::int64_t last = 0; // empty while last < first
    bool contains(std::int64_t id) const { return id >= first && id <= last; }
};

// The catalog pull records which row ids it wrote (catalog_pull.cpp); every homebrew row
// and star outside that range was made here.
std::pair<PulledRange, PulledRange> pulledRanges(AppDatabase& db)
{
    const std::optional<Json> stored =
        json::tryParse(storedSetting(db, QStringLiteral("catalog_pulled_rows")));
    // A stored {"entries": [12, 480], "favorites": null} gives 12 to 480 for entries and an empty
    // range for stars. Anything but a pair of integers also leaves the range empty, so its rows
    // count as made here and are kept rather than lost.
    const auto range = [&stored](const char* key) {
        PulledRange range;
        if (!stored || !stored->is_object())
            return range;
        const Json& value = json::member(*stored, key);
        if (value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
            value[1].is_number_integer()) {
            range.first = value[0].get<std::int64_t>();
            range.last = value[1].get<std::int64_t>();
        }
        return range;
    };
    return {range("entries"), range("favorites")};
}

QString textOf(const RowMap& row, std::string_view column)
{
    return columnOf(row, column).textForm();
}

std::int64_t idOf(const RowMap& row)
{
    const SqlValue& id = columnOf(row, "id");
    return id.isInt() ? id.toInt() : 0;
}

// The row id is left out because a restored row gets a new one, and is_homebrew because restoring
// sets it to 1.
Json entryObject(const RowMap& row)
{
    Json entry = Json::object();
    for (const char* key : {"uuid", "kind", "name", "source", "data_json"})
        entry[key] = json::fromQString(textOf(row, key));
    return entry;
}

QString member(const Json& object, std::string_view key)
{
    const Json& value = json::member(object, key);
    return value.is_string() ? json::textOf(value) : QString();
}

// The kept file's content; an empty document when there is none or it does not read.
Json readKept(const QString& path, const QString& accountUuid)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    const std::optional<Json> kept = json::tryParse(QString::fromUtf8(file.readAll()));
    // A hash names the file; the account inside it says whose it really is.
    if (!kept || !kept->is_object() || member(*kept, "account_uuid") != accountUuid)
        return Json::object();
    return *kept;
}

// A missing list, or a value of another type, counts as empty, so the other list of the file can
// still be used.
Json listOf(const Json& kept, std::string_view key)
{
    const Json& list = json::member(kept, key);
    return list.is_array() ? list : Json::array();
}

} // namespace

QString pathFor(AppDatabase& db, const QString& accountUuid)
{
    // Trimming first makes " abc " and "abc" share one file. The name uses 32 hex digits, the
    // first 16 bytes of the hash.
    const QByteArray hash =
        QCryptographicHash::hash(accountUuid.trimmed().toUtf8(), QCryptographicHash::Sha256);
    const QString folder = QFileInfo(storeFilePath(db)).dir().filePath(QStringLiteral("kept"));
    return folder + QStringLiteral("/account-") + QString::fromLatin1(hash.toHex().left(32)) +
           QStringLiteral(".json");
}

void save(AppDatabase& db, const QString& accountUuid)
{
    if (accountUuid.trimmed().isEmpty() || storeFilePath(db).isEmpty())
        return;
    const QString path = pathFor(db, accountUuid);
    const Json earlier = readKept(path, accountUuid.trimmed());
    const auto [entriesPulled, favoritesPulled] = pulledRanges(db);

    Json entries = Json::array();
    std::set<QString> entryIds;
    Statement homebrew(store::connection(db),
                       "SELECT * FROM catalog_entries WHERE is_homebrew = 1 ORDER BY id");
    for (const RowMap& row : homebrew.all()) {
        // The range is tested first, so a pulled row never enters the set and cannot block a local
        // or kept entry with the same identifier. Among local duplicates the lowest id wins: of
        // rows 3 and 8 with one uuid, only 3 is written.
        if (entriesPulled.contains(idOf(row)) || !entryIds.insert(textOf(row, "uuid")).second)
            continue;
        entries.push_back(entryObject(row));
    }
    Json favorites = Json::array();
    std::set<QString> favoriteIds;
    Statement stars(store::connection(db), "SELECT * FROM catalog_favorites ORDER BY id");
    for (const RowMap& row : stars.all()) {
        if (favoritesPulled.contains(idOf(row)) || !favoriteIds.insert(textOf(row, "catalog_uuid")).second)
            continue;
        favorites.push_back(Json{{"catalog_uuid", json::fromQString(textOf(row, "catalog_uuid"))}});
    }
    // What an earlier file kept and was never put back stays kept.
    for (const Json& entry : listOf(earlier, "homebrew_entries")) {
        // Table rows are already in the set, so the current text of an entry wins over its older
        // kept copy.
        if (entry.is_object() && entryIds.insert(member(entry, "uuid")).second)
            entries.push_back(entry);
    }
    for (const Json& favorite : listOf(earlier, "catalog_favorites")) {
        if (favorite.is_object() && favoriteIds.insert(member(favorite, "catalog_uuid")).second)
            favorites.push_back(favorite);
    }
    if (entries.empty() && favorites.empty() && !QFile::exists(path))
        return;

    Json kept = Json::object();
    kept["version"] = 1;
    kept["account_uuid"] = json::fromQString(accountUuid.trimmed());
    kept["homebrew_entries"] = std::move(entries);
    kept["catalog_favorites"] = std::move(favorites);
    if (!private_files::replace(path, QByteArray::fromStdString(json::dumpPretty(kept))))
        throw DatabaseError("Could not write " + QDir::toNativeSeparators(path).toStdString());
}

int restore(AppDatabase& db, const QString& accountUuid)
{
    if (accountUuid.trimmed().isEmpty() || storeFilePath(db).isEmpty())
        return 0;
    const QString path = pathFor(db, accountUuid);
    if (!QFile::exists(path))
        return 0;
    const Json kept = readKept(path, accountUuid.trimmed());
    int restored = 0;
    sqlite3* sql = store::connection(db);
    {
        // Both lists go in as one step: a throw before the release also skips the removal of the
        // file below.
        Savepoint savepoint(sql, "kept_catalog");
        for (const Json& entry : listOf(kept, "homebrew_entries")) {
            const QString uuid = member(entry, "uuid");
            if (uuid.isEmpty())
                continue;
            // This also sees rows inserted earlier in the loop, so an identifier listed twice in
            // the file goes in once.
            Statement exists(sql, "SELECT 1 FROM catalog_entries WHERE uuid = ?");
            exists.bindAll(uuid);
            if (exists.step())
                continue;
            Statement(sql, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                           "VALUES (?, ?, ?, ?, ?, 1)")
                .bindAll(uuid, member(entry, "kind"), member(entry, "name"), member(entry, "source"),
                         member(entry, "data_json"))
                .run();
            ++restored;
        }
        // A star is put back without looking for its entry, which may only arrive with a later
        // pull.
        for (const Json& favorite : listOf(kept, "catalog_favorites")) {
            const QString catalogUuid = member(favorite, "catalog_uuid");
            if (catalogUuid.isEmpty())
                continue;
            Statement exists(sql, "SELECT 1 FROM catalog_favorites WHERE catalog_uuid = ?");
            exists.bindAll(catalogUuid);
            if (exists.step())
                continue;
            Statement(sql, "INSERT INTO catalog_favorites (catalog_uuid) VALUES (?)")
                .bindAll(catalogUuid)
                .run();
            ++restored;
        }
        savepoint.release();
    }
    if (restored > 0)
        store::notify(db, {StoreTable::catalogEntries, StoreTable::catalogFavorites});
    // Removed only after the release. If the program stops in between, the next restore finds the
    // rows present and adds none twice.
    QFile::remove(path);
    return restored;
}

} // namespace rurevuru::kept_catalog
