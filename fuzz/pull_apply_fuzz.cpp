// Arbitrary JSON as a pulled account snapshot and as a pulled catalog, applied to a seeded
// store. After every input the file must pass SQLite's integrity check, and each apply
// must have taken the whole input or left the store exactly as it was.
#include "fuzz_store.h"

#include "data/json/json_util.h"
#include "data/sync/pull_values.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

using namespace rurevuru;
using json::member;

// Aborting is what makes the fuzzer keep the input; the line on stderr says which check failed,
// since the checks share this one exit.
[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "pull apply fault: %s\n", what);
    std::abort();
}

// The account: one row of everything, queued rows that must survive, and a homebrew entry
// and a star made on this device.
constexpr std::string_view seedSql = R"sql(
DELETE FROM characters; DELETE FROM campaigns; DELETE FROM campaign_members; DELETE FROM npcs;
DELETE FROM calendar_sessions; DELETE FROM entity_pins; DELETE FROM contacts; DELETE FROM shared_items;
DELETE FROM notifications; DELETE FROM encounters; DELETE FROM combatants; DELETE FROM combat_logs;
DELETE FROM catalog_entries; DELETE FROM catalog_favorites; DELETE FROM sync_outbox;
DELETE FROM app_settings WHERE key IN ('catalog_revision', 'catalog_pulled_rows');
INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) VALUES
  ('c-q', 'Queued', '{"a":1}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z'),
  ('c-p', 'Plain', '{}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z');
INSERT INTO npcs (uuid, name, data_json, created_at, updated_at) VALUES ('n-q', 'Queued', '{}', 'x', 'y');
INSERT INTO campaigns (uuid, name, data_json, created_at, updated_at) VALUES
  ('k-q', 'Queued', '{"world":"w","one_shot":true}', 'x', 'y'), ('k-p', 'Plain', '{"type":"one_shot"}', 'x', 'y');
INSERT INTO encounters (uuid, name, campaign_uuid, created_at, updated_at) VALUES
  ('e-q', 'Queued fight', 'k-q', 'x', 'y'), ('e-free', 'Free fight', NULL, 'x', 'y');
INSERT INTO combatants (uuid, encounter_uuid, name, source_type, sort_order) VALUES ('', 'e-q', 'Knight', 'custom', 0);
INSERT INTO combat_logs (encounter_uuid, at, message) VALUES ('e-q', 'x', 'R1 hit');
INSERT INTO calendar_sessions (uuid, title, starts_at) VALUES ('s-q', 'Queued', 'x'), ('s-p', 'Plain', 'y');
INSERT INTO contacts (uuid, username) VALUES ('old', 'old');
INSERT INTO catalog_entries (uuid, kind, name, is_homebrew) VALUES ('h-local', 'spell', 'Mine', 1), ('srd', 'spell', 'Old', 0);
INSERT INTO catalog_favorites (catalog_uuid) VALUES ('h-local');
INSERT INTO app_settings (key, value) VALUES ('catalog_revision', 'r0');
INSERT INTO sync_outbox (entity_type, entity_uuid, op, queued_at) VALUES
  ('character', 'c-q', 'upsert', 'x'), ('npcs', 'n-q', 'upsert', 'x'), ('campaign', 'k-q', 'upsert', 'x'),
  ('calendar_session', ' s-q ', 'upsert', 'x'), ('campaign', 'k-del', 'delete', 'x'), ('pins', 'all', 'upsert', 'x');
)sql";

using fuzz::FuzzStore;

// Built on the first call and shared by every later input, so rows outlive an input until the seed
// clears them. The statics are made in the order written: QCoreApplication keeps referring to argc
// and argv, which must therefore outlive it, and the store comes after the application.
FuzzStore& store()
{
    static int argc = 1;
    static char name[] = "pull_apply_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static FuzzStore instance;
    return instance;
}

// Flattens the listed tables to one text line per row, led by the table's name, so that two calls
// compare equal only if rows, cells and order agree. A table missing from the list could change
// unnoticed.
QStringList everything(sqlite3* db)
{
    QStringList out;
    for (const char* table :
         {"characters", "campaigns", "campaign_members", "npcs", "calendar_sessions", "entity_pins",
          "contacts", "shared_items", "notifications", "encounters", "combatants", "combat_logs",
          "catalog_entries", "catalog_favorites", "app_settings", "sync_outbox"}) {
        // SQL promises no row order by itself; without a fixed one, two reads of the same store
        // could differ and look like a change.
        Statement statement(db, std::string("SELECT * FROM ") + table + " ORDER BY rowid");
        while (statement.step()) {
            QStringList cells{QString::fromLatin1(table)};
            for (int i = 0; i < statement.columnCount(); ++i)
                cells << statement.column(i).textForm();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// As a set, the result drops order and repeats: the checks built on it see which values are
// stored, not how many rows hold them.
QSet<QString> column(sqlite3* db, std::string_view sql)
{
    QSet<QString> values;
    Statement statement(db, sql);
    while (statement.step())
        values.insert(statement.column(0).textForm());
    return values;
}

// The ids a list should leave in the store: a row whose id reads as empty is not expected there,
// and two rows with one id count once.
QSet<QString> identifiers(const Json& list, const char* key)
{
    QSet<QString> ids;
    for (const Json* row : pull::mapList(list)) {
        const QString id = pull::identifier(member(*row, key));
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

// SQLite answers with the single row "ok" or with rows naming the damage, so the first row
// decides.
void checkIntegrity(sqlite3* db)
{
    Statement statement(db, "PRAGMA integrity_check");
    if (!statement.step() || statement.column(0).textForm() != QLatin1String("ok"))
        fault("integrity check failed");
}

// The tables that a successful account apply fills must hold exactly the snapshot's rows
// plus the queued local ones, less the ones whose delete waits.
void checkAccountTaken(sqlite3* db, const Json& snapshot)
{
    // Equality of sets catches both a row that was lost and one that should have gone.
    auto expect = [&](std::string_view sql, QSet<QString> ids, const char* what) {
        if (column(db, sql) != ids)
            fault(what);
    };
    // c-q has a queued upsert and must survive; c-p has none and must go unless the snapshot names
    // it. A snapshot holding only character x must leave x and c-q.
    expect("SELECT uuid FROM characters",
           identifiers(member(snapshot, "characters"), "uuid") | QSet<QString>{"c-q"}, "characters");
    expect("SELECT uuid FROM npcs", identifiers(member(snapshot, "npcs"), "uuid") | QSet<QString>{"n-q"},
           "npcs");
    // A delete of k-del waits in the queue, so a snapshot still listing it must not bring it back:
    // k-del and k-z in the snapshot must leave k-z and k-q.
    expect("SELECT uuid FROM campaigns",
           (identifiers(member(snapshot, "campaigns"), "uuid") - QSet<QString>{"k-del"}) |
               QSet<QString>{"k-q"},
           "campaigns");
    // The queue names this session with spaces around it, ' s-q ', and the row s-q must be kept
    // all the same.
    expect("SELECT uuid FROM calendar_sessions",
           identifiers(member(snapshot, "calendar_sessions"), "uuid") | QSet<QString>{"s-q"}, "sessions");
    expect("SELECT uuid FROM contacts", identifiers(member(snapshot, "contacts"), "uuid"), "contacts");
    QSet<QString> notifications;
    // Ids here are numbers, and a missing one, zero or a negative is not expected to be stored: 7,
    // 0 and -3 leave only "7", as text because column() returns text.
    for (const Json* row : pull::mapList(member(snapshot, "notifications"))) {
        const std::int64_t id = pull::wholeNumber(member(*row, "id"), "id").value_or(0);
        if (id >= 1)
            notifications.insert(QString::number(id));
    }
    expect("SELECT remote_id FROM notifications", notifications, "notifications");
    // Local encounters without campaign always stay; a queued campaign keeps its own.
    expect("SELECT uuid FROM encounters WHERE uuid IN ('e-free', 'e-q')", {"e-free", "e-q"},
           "local encounters");
    // Covers the queued campaign's kept document as well as the pulled ones.
    for (const QString& document : column(db, "SELECT data_json FROM campaigns")) {
        const Json stored = json::readObject(document);
        if (stored.contains("encounters"))
            fault("a stored hub document holds encounters");
    }
}

void checkCatalogTaken(sqlite3* db, const Json& reply, const QString& oldRevision)
{
    // An entry needs both a name and a uuid to be expected. The seeded srd entry is not homebrew,
    // so it must go unless the reply lists it.
    QSet<QString> entries;
    for (const Json* entry : pull::mapList(member(reply, "catalog_entries")))
        if (!pull::identifier(member(*entry, "name")).isEmpty())
            entries.insert(pull::identifier(member(*entry, "uuid")));
    // A named entry without a uuid has put an empty string in the set; a null QString equals an
    // empty one, so this takes it out.
    entries.remove(QString());
    entries.insert(QStringLiteral("h-local")); // made here: it stays, or the server's copy replaced it
    if (column(db, "SELECT uuid FROM catalog_entries") != entries)
        fault("catalog entries");
    // A star is expected even when the reply has no entry with its uuid.
    QSet<QString> favorites = identifiers(member(reply, "catalog_favorites"), "catalog_uuid");
    favorites.insert(QStringLiteral("h-local"));
    if (column(db, "SELECT catalog_uuid FROM catalog_favorites") != favorites)
        fault("catalog favourites");
    // A reply without a revision must keep the old one. A missing settings row gives an empty set
    // and fails too.
    const QString revision = pull::identifier(member(reply, "catalog_revision"));
    const QSet<QString> stored = column(db, "SELECT value FROM app_settings WHERE key = 'catalog_revision'");
    if (stored != QSet<QString>{revision.isEmpty() ? oldRevision : revision})
        fault("catalog revision");
}

// Only these two exceptions count as a refused input; any other escapes to the fuzzer as a crash.
template <typename Apply> bool applied(Apply apply)
{
    try {
        apply();
        return true;
    } catch (const pull::PullValueError&) {
    } catch (const DatabaseError&) {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Any JSON value goes on, not just objects, so the applies also meet arrays and bare numbers.
    const std::optional<Json> input =
        json::tryParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!input)
        return 0;
    FuzzStore& s = store();
    sqlite3* db = s.db.ready();
    {
        // Undoes what the previous input left, so that a failure depends on this input alone and
        // the ids the checks name are there.
        Transaction transaction(db);
        execSql(db, seedSql);
        transaction.commit();
    }

    QStringList before = everything(db);
    if (applied([&] { s.db.applyRemotePull(*input); }))
        checkAccountTaken(db, *input);
    else if (everything(db) != before)
        fault("a failed account apply changed the store");
    if (s.db.applyingRemote())
        fault("the apply flag stayed set");
    checkIntegrity(db);

    // Taken again because the catalog goes onto whatever the account apply left; the earlier copy
    // would blame the catalog for the account's changes.
    before = everything(db);
    const Json& unchanged = member(*input, "unchanged");
    if (applied([&] { s.db.applyCatalogPull(*input); })) {
        // The type is tested first because get<bool>() throws on anything else; "unchanged": 1 is
        // therefore held to the rules of a full reply.
        if (unchanged.is_boolean() && unchanged.get<bool>()) {
            if (everything(db) != before)
                fault("an unchanged catalog reply changed the store");
        } else {
            checkCatalogTaken(db, *input, QStringLiteral("r0"));
        }
    } else if (everything(db) != before) {
        fault("a failed catalog apply changed the store");
    }
    // Checked after success and failure alike: the store is shared, so a flag left set would reach
    // the next input.
    if (s.db.applyingRemote())
        fault("the apply flag stayed set");
    checkIntegrity(db);

    // No event loop runs here, so events posted during the applies would otherwise pile up from
    // input to input.
    QCoreApplication::processEvents();
    return 0;
}
