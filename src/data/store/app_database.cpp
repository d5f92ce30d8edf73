#include "data/store/app_database.h"

#include "data/files/private_files.h"
#include "data/store/schema.h"
#include "data/store/seed_catalog.h"
#include "data/store/statement_cache.h"
#include "data/store/aside_work.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QtGlobal>
#include <sqlite3.h>

namespace rurevuru {
namespace {

const QString folderName = QStringLiteral("rurevuru");
const QString fileName = QStringLiteral("app.sqlite");

void initialiseEngine()
{
    int rc = sqlite3_initialize();
    if (rc != SQLITE_OK)
        throw DatabaseError(std::string("could not start SQLite: ") + sqlite3_errstr(rc), rc);
    sqlite3* probe = nullptr;
    rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_close_v2(probe);
    if (rc != SQLITE_OK)
        throw DatabaseError(std::string("could not start SQLite: ") + sqlite3_errstr(rc), rc);
}

sqlite3* openFile(const QString& file)
{
    sqlite3* db = nullptr;
    // Only the interface thread uses the connection, so SQLite need not lock it on every call.
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw DatabaseError(cause, rc);
    }
    return db;
}

// The store holds everything the user keeps: it is the user's alone. A new file is made
// owner-only before SQLite opens it (SQLite gives its journal and log the file's own
// permissions); the files of an older version, made readable by everyone, are narrowed.
void keepPrivate(const QString& file)
{
    if (!QFile::exists(file)) {
        QFile created(file);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            created.close();
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        private_files::restrictFile(file + QLatin1String(suffix));
}

// Brings a freshly opened file to the current version: a new file gets the tables and
// the seed catalog, an older one its upgrade steps, a newer one only the version number.
void prepareFile(sqlite3* db, UuidSource& uuids)
{
    // SQLite opens any file lazily; reading the schema now makes a file that is not a
    // database, a locked one or one with a damaged schema fail here, untouched.
    Statement(db, "SELECT count(*) FROM sqlite_master").run();
    if (schema::readVersion(db) == schema::currentVersion) {
        schema::createRowsChangedHere(db);
        schema::createPullMemory(db);
        return;
    }

    Transaction transaction(db, "BEGIN EXCLUSIVE");
    const int version = schema::readVersion(db);
    if (version == 0) {
        schema::create(db);
        seedCatalogs(db, uuids);
    } else if (version > 0 && version < schema::currentVersion) {
        schema::upgrade(db, version);
        schema::createRowsChangedHere(db);
    }
    // What an earlier apply of a pull left may not hold for the tables as they are now.
    schema::forgetPullMemory(db);
    schema::writeCurrentVersion(db);
    transaction.commit();
}

// Set once the file is known to be ours and current, so that a file we refuse keeps its
// journal mode. With the write-ahead log a commit appends instead of rewriting pages, and
// at normal synchronisation a process that dies loses no commit that had returned; a
// power cut may lose the last commits, never the file.
void tuneConnection(sqlite3* db)
{
    execSql(db, "PRAGMA journal_mode = WAL");
    execSql(db, "PRAGMA synchronous = NORMAL");
    execSql(db, "PRAGMA cache_size = -32768");
    execSql(db, "PRAGMA temp_store = MEMORY");
    // Readers are not held up by another process's write in this mode; a file that another
    // process is writing is still refused here rather than at the first save.
    execSql(db, "BEGIN IMMEDIATE");
    execSql(db, "COMMIT");
    // An account pull's apply writes through a connection of its own on a worker: a write
    // made here meanwhile waits for its commit rather than fail.
    sqlite3_busy_timeout(db, 5000);
}

} // namespace

AppDatabase::AppDatabase(const AppSupportFolder& folder, const Clock& clock, UuidSource& uuids,
                         QObject* parent)
    : QObject(parent), m_folder(folder), m_clock(clock), m_uuids(uuids)
{}

AppDatabase::~AppDatabase()
{
    close();
}

QString AppDatabase::filePath() const
{
    const QString base = m_folder.path();
    if (base.isEmpty())
        return {};
    return QDir(QDir(base).filePath(folderName)).filePath(fileName);
}

sqlite3* AppDatabase::ready()
{
    if (m_db)
        return m_db;
    if (m_openFailure)
        std::rethrow_exception(m_openFailure);
    if (m_closed)
        throw DatabaseError("The local database is closed");
    try {
        m_db = open();
    } catch (...) {
        m_openFailure = std::current_exception();
        throw;
    }
    m_statements = std::make_unique<StatementCache>(m_db);
    sqlite3_commit_hook(m_db, &AppDatabase::onCommit, this);
    sqlite3_rollback_hook(m_db, &AppDatabase::onRollback, this);
    sqlite3_update_hook(
        m_db,
        [](void* self, int operation, const char* database, const char* table, sqlite3_int64 rowId) {
            onUpdate(self, operation, database, table, std::int64_t(rowId));
        },
        this);
    return m_db;
}

sqlite3* AppDatabase::open()
{
    const QString file = filePath();
    if (file.isEmpty())
        throw DatabaseError("Could not open the local database: no application-support folder is available");
    const std::string prefix =
        "Could not open the local database " + QDir::toNativeSeparators(file).toStdString() + ": ";
    try {
        initialiseEngine();
        const QString folder = QDir(m_folder.path()).filePath(folderName);
        if (!private_files::ensureFolder(folder))
            throw DatabaseError("could not create the folder " +
                                QDir::toNativeSeparators(folder).toStdString());
        keepPrivate(file);
        sqlite3* db = openFile(file);
        try {
            prepareFile(db, m_uuids);
            tuneConnection(db);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        return db;
    } catch (const DatabaseError& error) {
        throw DatabaseError(prefix + error.what(), error.code());
    } catch (const std::exception& error) {
        throw DatabaseError(prefix + error.what());
    }
}

void AppDatabase::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Quitting while a pull is applied on a worker rolls it back; it is pulled again.
    if (m_asideWorks)
        m_asideWorks->endAll();
    m_pending = StoreTables();
    if (m_db) {
        // Statements still running finalise themselves when they end; the connection goes
        // with the last of them.
        m_statements.reset();
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        sqlite3_rollback_hook(m_db, nullptr, nullptr);
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    emit closed();
}

QString AppDatabase::utcNowIso() const
{
    return m_clock.utcNow().toUtc().toIso();
}

namespace {

// Enough for the changes of a few turns of the event loop; a query further behind than
// this reads the store again.
constexpr std::size_t kRememberedChanges = 64;

} // namespace

void AppDatabase::notify()
{
    notify(StoreTables::anything());
}

void AppDatabase::notify(StoreTables tables)
{
    if (tables.isAnything())
        ++m_writes.anything;
    if (m_closed || tables.empty())
        return;
    if (inTransaction()) {
        m_pending |= tables;
        return;
    }
    announcePending();
    StoreChange change;
    change.tables = tables;
    announce(std::move(change));
}

void AppDatabase::notifyRow(StoreTable table, const QString& key, RowMap written)
{
    StoreChange change;
    change.rowTable = table;
    change.key = key;
    change.written = std::move(written);
    announceRow(std::move(change));
}

void AppDatabase::notifyInsert(StoreTable table, const QString& key, RowMap row)
{
    StoreChange change;
    change.rowTable = table;
    change.key = key;
    change.written = std::move(row);
    change.inserted = true;
    announceRow(std::move(change));
}

void AppDatabase::announceRow(StoreChange change)
{
    if (m_closed)
        return;
    change.tables = StoreTables{*change.rowTable};
    // A transaction may yet be rolled back, and the row's values with it.
    if (inTransaction()) {
        m_pending |= change.tables;
        return;
    }
    announcePending();
    announce(std::move(change));
}

bool AppDatabase::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void AppDatabase::announce(StoreChange change)
{
    const StoreTables tables = change.tables;
    m_recentChanges.push_back(std::move(change));
    if (m_recentChanges.size() > kRememberedChanges)
        m_recentChanges.pop_front();
    const quint64 event = ++m_announced;
    // Each change is its own queued delivery: listeners count events, so none are merged.
    QMetaObject::invokeMethod(
        this, [this, event, tables] { deliver(event, tables); }, Qt::QueuedConnection);
}

void AppDatabase::announcePending()
{
    // Normally announced by the commit hook; a transaction that wrote through a statement
    // SQLite saw as no write at all commits without it, and is announced with the next change.
    if (m_pending.empty())
        return;
    StoreChange change;
    change.tables = m_pending;
    m_pending = StoreTables();
    announce(std::move(change));
}

int AppDatabase::onCommit(void* self)
{
    // Called before the commit completes; a commit that then fails only costs the live
    // queries of those tables one needless run.
    static_cast<AppDatabase*>(self)->announcePending();
    return 0;
}

void AppDatabase::onRollback(void* self)
{
    static_cast<AppDatabase*>(self)->m_pending = StoreTables();
}

void AppDatabase::onUpdate(void* self, int, const char*, const char* table, std::int64_t)
{
    countWrite(static_cast<AppDatabase*>(self)->m_writes, table);
}

void AppDatabase::countWrite(WriteCounts& writes, const char* table)
{
    ++writes.hooked;
    const std::string_view name(table);
    for (std::size_t i = 0; i < writes.rows.size(); ++i) {
        if (tableName(StoreTable(i)) == name) {
            ++writes.rows[i];
            return;
        }
    }
}

AppDatabase::WriteCounts AppDatabase::writeCounts() const
{
    WriteCounts counts = m_writes;
    // The applies on workers' connections are added when they end.
    counts.total = m_writes.total + (m_db ? std::int64_t(sqlite3_total_changes64(m_db)) : 0);
    return counts;
}

bool AppDatabase::awaitsDelivery(StoreTables tables) const
{
    if (m_announced <= m_delivering)
        return false;
    const quint64 undelivered = m_announced - m_delivering;
    if (undelivered > m_recentChanges.size())
        return true; // some are forgotten: assume the worst
    for (auto it = m_recentChanges.end() - std::ptrdiff_t(undelivered); it != m_recentChanges.end(); ++it) {
        if (it->tables.intersects(tables))
            return true;
    }
    return false;
}

std::optional<StoreChanges> AppDatabase::changesSince(quint64 event) const
{
    if (event > m_announced)
        return std::nullopt;
    const quint64 count = m_announced - event;
    if (count > m_recentChanges.size())
        return std::nullopt;
    StoreChanges changes;
    changes.reserve(std::size_t(count));
    for (auto it = m_recentChanges.end() - std::ptrdiff_t(count); it != m_recentChanges.end(); ++it)
        changes.push_back(&*it);
    return changes;
}

void AppDatabase::deliver(quint64 event, StoreTables tables)
{
    if (m_closed)
        return;
    m_delivering = event;
    m_deliveringTables = tables;
    try {
        emit changed();
    } catch (const std::exception& error) {
        qWarning("A change listener failed: %s", error.what());
    } catch (...) {
        qWarning("A change listener failed");
    }
    // Every live query has now run past this change, or passed it by as one to other
    // tables; the values it carried (a hub's whole document, for one) need not be kept
    // alive. Later changes stay until their own delivery.
    const quint64 first = m_announced - m_recentChanges.size() + 1;
    for (quint64 n = first; n <= event && !m_recentChanges.empty(); ++n)
        m_recentChanges.pop_front();
}

} // namespace rurevuru

#include "moc_app_database.cpp"
