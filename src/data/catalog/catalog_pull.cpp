// The catalog pull: the server's catalog replaces the pulled one, while the homebrew
// entries and the stars made on this device (which the server never hears of) stay.
//
// What came from a pull is told apart by row id. Row ids of these tables only ever grow,
// and one pull inserts its rows one after another inside its transaction, so the rows of
// the last pull are exactly those between the first and the last id it inserted. That
// range is kept in the setting "catalog_pulled_rows"; every homebrew entry and every star
// outside it was made here. Without a stored range nothing has been pulled since the
// rows were made, so all of them count as made here.
#include "data/store/app_database.h"
#include "data/store/futures.h"
#include "data/sync/pull_apply.h"
#include "data/sync/pull_apply_aside.h"
#include "data/sync/pull_values.h"

#include <QByteArrayView>
#include <QFuture>
#include <deque>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rurevuru {
namespace {

using json::member;

const QString pulledRowsKey = QStringLiteral("catalog_pulled_rows");

struct IdRange
{
    std::int64_t first = 1;
    std::int64_t last = 0; // empty while last < first

    bool contains(std::int64_t id) const { return id >= first && id <= last; }
    void add(std::int64_t id)
    {
        if (last < first)
            first = id;
        last = id;
    }
    Json toJson() const { return last < first ? Json() : Json::array({first, last}); }

    static IdRange fromJson(const Json& value)
    {
        IdRange range;
        if (value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
            value[1].is_number_integer()) {
            range.first = value[0].get<std::int64_t>();
            range.last = value[1].get<std::int64_t>();
        }
        return range;
    }
};

// A pulled entry that will be written, with its trimmed identifier and name as UTF-8.
struct Entry
{
    std::string_view uuid;
    std::string_view name;
    const Json* json;
};

struct LocalRow
{
    std::int64_t id;
    std::string key; // trimmed, as UTF-8
};

using IdSet = std::unordered_set<std::string_view>;

// Whether a byte at either end of a text leaves it as trimming finds it: ASCII and not
// white space. Any other byte sends the text the general way.
bool plainEnd(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && byte != ' ' && (byte < 0x09 || byte > 0x0d);
}

// A JSON string that reads the same through QString and trimming: its own bytes will do.
const std::string* plainText(const Json& value)
{
    if (!value.is_string())
        return nullptr;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || !plainEnd(text.front()) || !plainEnd(text.back()) ||
        !QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8())
        return nullptr;
    return &text;
}

// Thousands of rows per pull: their texts go from the document to SQLite as they stand,
// with no QString in between, where that reads the same as the general rules.
class PulledTexts
{
public:
    // `pull::identifier` as UTF-8.
    std::string_view identifier(const Json& value)
    {
        if (const std::string* text = plainText(value))
            return *text;
        return keep(pull::identifier(value).toStdString());
    }

    // `pull::documentValue` as UTF-8, valid until the next call.
    std::string_view document(const Json& value)
    {
        if (value.is_structured()) {
            // One buffer for every dump: its room is reused from row to row.
            m_dump.clear();
            json::dumpCompactInto(value, m_dump);
            return m_dump;
        }
        if (const std::string* text = plainText(value))
            return *text;
        m_dump = pull::document(value).toStdString();
        return m_dump;
    }

private:
    std::string_view keep(std::string text)
    {
        if (text.empty())
            return {};
        m_kept.push_back(std::move(text));
        return m_kept.back();
    }

    std::deque<std::string> m_kept; // stable: the views above point into it
    std::string m_dump;
};

class CatalogReplace
{
public:
    explicit CatalogReplace(sqlite3* db) : m_db(db) {}

    void run(const std::vector<const Json*>& entries, const std::vector<const Json*>& favorites)
    {
        readPulledRanges();
        // Only an entry that is written replaces a local one: one without a name is skipped.
        std::vector<Entry> written;
        written.reserve(entries.size());
        IdSet entryIds;
        entryIds.reserve(entries.size());
        for (const Json* entry : entries) {
            const Entry e{m_texts.identifier(member(*entry, "uuid")),
                          m_texts.identifier(member(*entry, "name")), entry};
            if (e.uuid.empty() || e.name.empty())
                continue;
            entryIds.insert(e.uuid);
            written.push_back(e);
        }
        // Skipped when blank, so such a star replaces nothing.
        std::vector<std::string_view> favoriteUuids;
        favoriteUuids.reserve(favorites.size());
        for (const Json* favorite : favorites) {
            const std::string_view uuid = m_texts.identifier(member(*favorite, "catalog_uuid"));
            if (!uuid.empty())
                favoriteUuids.push_back(uuid);
        }
        const IdSet favoriteIds(favoriteUuids.begin(), favoriteUuids.end());

        // A server entry or star with the same identifier replaces the local one.
        const std::vector<LocalRow> localFavorites =
            localRows("SELECT id, catalog_uuid FROM catalog_favorites ORDER BY id", m_favoritesRange);
        const std::vector<LocalRow> localEntries = localRows(
            "SELECT id, uuid FROM catalog_entries WHERE is_homebrew = 1 ORDER BY id", m_entriesRange);
        // Without anything to keep, the whole table goes at once, which SQLite does far faster
        // than a delete that must look at every row.
        if (keepsAny(localFavorites, favoriteIds)) {
            Statement(m_db, "DELETE FROM catalog_favorites WHERE id BETWEEN ? AND ?")
                .bindAll(m_favoritesRange.first, m_favoritesRange.last)
                .run();
            deleteReplaced("DELETE FROM catalog_favorites WHERE id = ?", localFavorites, favoriteIds);
        } else {
            execSql(m_db, "DELETE FROM catalog_favorites");
        }
        if (keepsAny(localEntries, entryIds)) {
            Statement(m_db, "DELETE FROM catalog_entries WHERE is_homebrew <> 1 OR id BETWEEN ? AND ?")
                .bindAll(m_entriesRange.first, m_entriesRange.last)
                .run();
            deleteReplaced("DELETE FROM catalog_entries WHERE id = ?", localEntries, entryIds);
        } else {
            execSql(m_db, "DELETE FROM catalog_entries");
        }

        insertEntries(written);
        insertFavorites(favoriteUuids);
        writePulledRanges();
    }

private:
    void readPulledRanges()
    {
        Statement statement(m_db, "SELECT value FROM app_settings WHERE key = ?");
        statement.bindAll(pulledRowsKey);
        if (!statement.step())
            return;
        const Json stored = pull::asJsonObject(statement.column(0).textForm());
        m_entriesRange = IdRange::fromJson(member(stored, "entries"));
        m_favoritesRange = IdRange::fromJson(member(stored, "favorites"));
    }

    void writePulledRanges()
    {
        Json stored = Json::object();
        stored["entries"] = m_newEntries.toJson();
        stored["favorites"] = m_newFavorites.toJson();
        Statement(m_db, "INSERT INTO app_settings (key, value) VALUES (?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
            .bindAll(pulledRowsKey, pull::compact(stored))
            .run();
    }

    // The rows outside the last pull's range: made on this device.
    std::vector<LocalRow> localRows(const char* sql, const IdRange& pulled)
    {
        std::vector<LocalRow> rows;
        Statement statement(m_db, sql);
        while (statement.step()) {
            const std::int64_t id = statement.column(0).toInt();
            if (!pulled.contains(id))
                rows.push_back({id, statement.column(1).textForm().trimmed().toStdString()});
        }
        return rows;
    }

    static bool keepsAny(const std::vector<LocalRow>& rows, const IdSet& serverIds)
    {
        for (const LocalRow& row : rows)
            if (!serverIds.contains(row.key))
                return true;
        return false;
    }

    void deleteReplaced(const char* sql, const std::vector<LocalRow>& rows, const IdSet& serverIds)
    {
        std::unique_ptr<Statement> statement;
        for (const LocalRow& row : rows) {
            if (!serverIds.contains(row.key))
                continue;
            if (!statement)
                statement = std::make_unique<Statement>(m_db, sql);
            statement->reset();
            statement->bindAll(row.id).run();
        }
    }

    void insertEntries(const std::vector<Entry>& entries)
    {
        Statement insert(m_db,
                         "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
        for (const Entry& entry : entries) {
            const Json& row = *entry.json;
            std::string_view kind = m_texts.identifier(member(row, "kind"));
            if (kind.empty())
                kind = "other";
            std::string_view source = m_texts.identifier(member(row, "source"));
            if (source.empty())
                source = "SRD";
            insert.reset();
            insert.bindUtf8(1, entry.uuid)
                .bindUtf8(2, kind)
                .bindUtf8(3, entry.name)
                .bindUtf8(4, source)
                .bindUtf8(5, m_texts.document(member(row, "data_json")))
                .bind(6, std::int64_t(pull::flag(member(row, "is_homebrew"))))
                .run();
            m_newEntries.add(sqlite3_last_insert_rowid(m_db));
        }
    }

    void insertFavorites(const std::vector<std::string_view>& uuids)
    {
        Statement insert(m_db, "INSERT INTO catalog_favorites (catalog_uuid) VALUES (?)");
        for (const std::string_view uuid : uuids) {
            insert.reset();
            insert.bindUtf8(1, uuid).run();
            m_newFavorites.add(sqlite3_last_insert_rowid(m_db));
        }
    }

    sqlite3* m_db;
    PulledTexts m_texts;
    IdRange m_entriesRange;
    IdRange m_favoritesRange;
    IdRange m_newEntries;
    IdRange m_newFavorites;
};

} // namespace

QFuture<StoreTables> AppDatabase::applyCatalogPullAside(std::shared_ptr<const Json> reply)
{
    const Json& unchanged = member(*reply, "unchanged");
    if (unchanged.is_boolean() && unchanged.get<bool>())
        return futures::ready(StoreTables());
    const QString revision = pull::identifier(member(*reply, "catalog_revision"));
    ready();
    return writeAside(
        [reply](sqlite3* db, AsideWork& aside, const PullApplyHook& hook) {
            const std::vector<const Json*> entries = pull::mapList(member(*reply, "catalog_entries"));
            const std::vector<const Json*> favorites = pull::mapList(member(*reply, "catalog_favorites"));
            return pull::writeInTransaction(db, &aside, hook, [&] {
                CatalogReplace(db).run(entries, favorites);
                return StoreTables{StoreTable::catalogEntries, StoreTable::catalogFavorites,
                                   StoreTable::appSettings};
            });
        },
        [this, revision] {
            // Stored only once the catalog is in: a failed pull asks again from the old revision.
            if (!revision.isEmpty())
                setSetting(QStringLiteral("catalog_revision"), revision);
        });
}

void AppDatabase::applyCatalogPull(const Json& reply)
{
    const Json& unchanged = member(reply, "unchanged");
    if (unchanged.is_boolean() && unchanged.get<bool>())
        return;
    const std::vector<const Json*> entries = pull::mapList(member(reply, "catalog_entries"));
    const std::vector<const Json*> favorites = pull::mapList(member(reply, "catalog_favorites"));
    const QString revision = pull::identifier(member(reply, "catalog_revision"));

    sqlite3* db = ready();
    const pull::ApplyingRemoteScope applying(*this);
    {
        Transaction transaction(db, "BEGIN IMMEDIATE");
        CatalogReplace(db).run(entries, favorites);
        transaction.commit();
    }
    // Stored only once the catalog is in: a failed pull asks again from the old revision.
    if (!revision.isEmpty())
        setSetting(QStringLiteral("catalog_revision"), revision);
    notify({StoreTable::catalogEntries, StoreTable::catalogFavorites, StoreTable::appSettings});
}

} // namespace rurevuru
