/*
 * Keeps the server's accounts, sessions, documents, shares, attachments, catalog and submissions
 * through one SQLite connection. The constructor opens the file and brings its tables up to date,
 * or falls back to serving it read-only. Work that belongs together is bracketed by begin and
 * commit or rollback, and a WriterGate, when given, makes the writers that share it take turns.
 * Frequent queries stay prepared in m_prepared, and the end of a transaction resets them.
 * Documents are stored as JSON text and read back either as values or as raw bytes for a reply.
 */
#include "sqlite_storage.h"

#include "data/store/sqlite_statement.h"

#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <string_view>
#include <utility>

namespace rurevuru::server {

namespace {

// Run at every writable open, so each statement has to tolerate what already exists. The documents
// table gets its created_at and name columns in createSchema, not here. Documents and shares have
// no id column of their own: their lists are ordered by SQLite's implicit rowid.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash BLOB PRIMARY KEY,
  user_uuid TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS documents (
  user_uuid TEXT NOT NULL,
  kind TEXT NOT NULL,
  key TEXT NOT NULL,
  body TEXT NOT NULL,
  UNIQUE (user_uuid, kind, key));
CREATE TABLE IF NOT EXISTS shares (
  owner_uuid TEXT NOT NULL,
  character_uuid TEXT NOT NULL,
  recipient TEXT NOT NULL,
  recipient_uuid TEXT NOT NULL,
  identity TEXT NOT NULL,
  permission TEXT NOT NULL,
  shared_at TEXT NOT NULL,
  UNIQUE (owner_uuid, character_uuid, recipient));
CREATE INDEX IF NOT EXISTS shares_by_recipient ON shares (recipient_uuid);
CREATE TABLE IF NOT EXISTS numbers (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS attachments (
  id TEXT PRIMARY KEY,
  owner_uuid TEXT NOT NULL,
  digest BLOB,
  content_type TEXT NOT NULL,
  bytes BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS attachments_by_digest ON attachments (owner_uuid, digest);
CREATE TABLE IF NOT EXISTS catalog (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  revision TEXT NOT NULL,
  entries TEXT NOT NULL,
  favorites TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS submissions (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  body TEXT NOT NULL);
)sql";

// Sorts SQLite's result codes into the few kinds a caller can act on, keeping the message.
[[noreturn]] void rethrow(const DatabaseError& error)
{
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = error.code() & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw StorageError(StorageError::Kind::busy, error.what());
    if (primary == SQLITE_FULL)
        throw StorageError(StorageError::Kind::full, error.what());
    // A file that cannot be opened or read properly counts as read-only too, the same condition
    // under which the constructor gives up writing.
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
        throw StorageError(StorageError::Kind::readOnly, error.what());
    throw StorageError(StorageError::Kind::other, error.what());
}

// Every storage call turns the database's failures into StorageError.
template <typename Work> auto guarded(Work work)
{
    // Only DatabaseError is translated; a StorageError, or whatever a caller's callback throws
    // inside the work, passes through unchanged.
    try {
        return work();
    } catch (const DatabaseError& error) {
        rethrow(error);
    }
}

QString text(const SqlValue& value)
{
    return value.textForm();
}

// Text that does not parse becomes a null value instead of an error, so one unreadable row does
// not fail a whole list.
Json documentOf(const SqlValue& value)
{
    if (value.isBlob())
        return json::tryParse(std::string_view(value.toBlob().constData(), value.toBlob().size()))
            .value_or(Json());
    return json::tryParse(value.textForm()).value_or(Json());
}

// Columns are taken by position, so a SELECT handed to this must list id, uuid, email, username,
// password_hash and created_at in that order.
AccountRecord accountOf(const Statement& statement)
{
    return AccountRecord{statement.column(0).toInt(), text(statement.column(1)), text(statement.column(2)),
                         text(statement.column(3)),   text(statement.column(4)), text(statement.column(5))};
}

// Also by position: owner_uuid, character_uuid, recipient, recipient_uuid, identity, permission,
// shared_at.
ShareRecord shareOf(const Statement& statement)
{
    return ShareRecord{text(statement.column(0)), text(statement.column(1)), text(statement.column(2)),
                       text(statement.column(3)), text(statement.column(4)), text(statement.column(5)),
                       text(statement.column(6))};
}

} // namespace

// Tries to open for writing first. Failures that suggest the file or disk cannot be written lead
// to a second, read-only open; others, such as a busy file, are thrown as StorageError.
SqliteStorage::SqliteStorage(const QString& path, int busyTimeoutMs, std::shared_ptr<WriterGate> writerGate)
    : m_writerGate(std::move(writerGate))
{
    try {
        open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
        createSchema();
        return;
    } catch (const DatabaseError& error) {
        const int primary = error.code() & 0xff;
        if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL &&
            primary != SQLITE_IOERR && primary != SQLITE_PERM)
            rethrow(error);
        // A text here is what marks the storage as read-only: begin checks it before a write
        // transaction and throws it as the reason.
        m_writeProblem = QString::fromUtf8(error.what());
    }
    // What is stored can still be served; every write is refused with the reason.
    m_prepared.clear();
    // The first open may have succeeded and only the schema step failed, so a connection can still
    // be there; when open itself failed, m_db is null and closing it does nothing.
    sqlite3_close(m_db);
    m_db = nullptr;
    // No schema step follows, since it would have to write: the file must already hold the tables.
    // If this open fails as well, the constructor throws.
    guarded([&] {
        open(path, SQLITE_OPEN_READONLY, busyTimeoutMs);
        return 0;
    });
}

void SqliteStorage::open(const QString& path, int flags, int busyTimeoutMs)
{
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not
    // use one SqliteStorage at the same time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the detailed
        // message, so that is read before the connection is closed; without one, only the code's
        // general text is left.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open the database: " + message, rc);
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Switching the journal mode writes to the file, which a read-only connection cannot do. With
    // WAL, synchronous NORMAL can lose the latest commits in a power cut but does not corrupt the
    // database.
    if ((flags & SQLITE_OPEN_READONLY) == 0) {
        execSql(m_db, "PRAGMA journal_mode = WAL");
        execSql(m_db, "PRAGMA synchronous = NORMAL");
    }
    execSql(m_db, "PRAGMA foreign_keys = ON");
}

SqliteStorage::~SqliteStorage()
{
    // The statements must be finalized first: sqlite3_close refuses with SQLITE_BUSY while any
    // remain, and the connection would stay open.
    m_prepared.clear();
    sqlite3_close(m_db);
}

// Prepares a query on first use and hands out the same statement afterwards. A second call with
// the same SQL resets the first caller's cursor, so a result must be read out before the query is
// asked for again.
Statement& SqliteStorage::prepared(const char* sql)
{
    std::unique_ptr<Statement>& statement = m_prepared[sql];
    if (!statement)
        statement = std::make_unique<Statement>(m_db, sql);
    // The last use may have stopped at a row, and SQLite refuses new bindings on a statement that
    // was stepped and not reset.
    statement->reset();
    return *statement;
}

// Creates what is missing and upgrades older files step by step: version 0 or 1 runs both steps
// below, version 2 only the second, version 3 neither.
void SqliteStorage::createSchema()
{
    // The write lock is taken before the version is read, so two connections opening the same file
    // cannot both decide to upgrade it.
    Transaction transaction(m_db, "BEGIN IMMEDIATE");
    execSql(m_db, kSchema);
    // Version 2 keeps each document's creation time beside it, so that a push reads it
    // without parsing the stored document; rows of version 1 are read from the document.
    Statement version(m_db, "PRAGMA user_version");
    version.step();
    if (version.column(0).toInt() < 2) {
        // SQLite has no ADD COLUMN IF NOT EXISTS, and adding a column twice is an error, so the
        // table is asked first.
        Statement columns(m_db,
                          "SELECT COUNT(*) FROM pragma_table_info('documents') WHERE name = 'created_at'");
        columns.step();
        if (columns.column(0).toInt() == 0)
            execSql(m_db, "ALTER TABLE documents ADD COLUMN created_at TEXT");
    }
    // Version 3 keeps each document's "name" member beside it as JSON text, so that a push
    // sharing a sheet names it without reading the sheet.
    if (version.column(0).toInt() < 3) {
        Statement columns(m_db, "SELECT COUNT(*) FROM pragma_table_info('documents') WHERE name = 'name'");
        columns.step();
        if (columns.column(0).toInt() == 0)
            execSql(m_db, "ALTER TABLE documents ADD COLUMN name TEXT");
        // json_type gives SQL NULL only when the member is absent, so such rows keep a NULL name,
        // while a name that is JSON null is stored as the text null. json_quote puts the quotes
        // back that json_extract strips from a string.
        execSql(m_db, "UPDATE documents SET name = json_quote(json_extract(body, '$.name')) "
                      "WHERE json_type(body, '$.name') IS NOT NULL");
    }
    // The version number is part of the transaction: it rises only together with the columns it
    // stands for.
    execSql(m_db, "PRAGMA user_version = 3");
    transaction.commit();
}

// Starts a transaction. A writer passes three checks in order: the storage is writable, the gate
// is free, and SQLite grants the write lock. Readers skip the first two.
void SqliteStorage::begin(bool forWriting)
{
    if (forWriting && !m_writeProblem.isEmpty())
        throw StorageError(StorageError::Kind::readOnly, m_writeProblem.toStdString());
    if (forWriting && m_writerGate) {
        // Waiting here is bounded by kWriterWaitMs, after which the request fails as busy without
        // having touched the database.
        if (!m_writerGate->try_lock_for(std::chrono::milliseconds(kWriterWaitMs)))
            throw StorageError(StorageError::Kind::busy, "another request has been writing for too long");
        m_holdsGate = true;
    }
    // A writer takes the write lock now, so a busy file fails the request before it has
    // done anything rather than halfway; readers go on beside a writer (WAL).
    try {
        guarded([&] {
            execSql(m_db, forWriting ? "BEGIN IMMEDIATE" : "BEGIN");
            return 0;
        });
    } catch (...) {
        // No transaction was started, so there is nothing to roll back; this only resets the kept
        // statements and gives up the gate if it was taken.
        endTransaction(nullptr);
        throw;
    }
}

// A failed commit is rolled back before the error goes on, so the caller finds neither an open
// transaction nor a held gate and need not call rollback itself.
void SqliteStorage::commit()
{
    try {
        guarded([&] {
            endTransaction("COMMIT");
            return 0;
        });
    } catch (...) {
        rollback();
        throw;
    }
}

void SqliteStorage::rollback()
{
    // SQLite ends a transaction by itself after some errors, such as a full disk, and a ROLLBACK
    // would then fail. Autocommit being on shows that none is open, and only the statements and
    // the gate are let go.
    endTransaction(sqlite3_get_autocommit(m_db) ? nullptr : "ROLLBACK");
}

// A kept statement that stopped at a row still holds its read snapshot after the commit:
// the next write could then never start (another process's write made that snapshot
// stale), so every kept statement lets go first.
void SqliteStorage::endTransaction(const char* sql)
{
    for (auto& [text, statement] : m_prepared)
        statement->reset();
    // The flag is cleared as it is read, so a second call, such as a rollback after a finished
    // commit, does not unlock the gate twice.
    const bool holdsGate = std::exchange(m_holdsGate, false);
    auto release = [&] {
        if (holdsGate)
            m_writerGate->unlock();
    };
    if (sql == nullptr)
        return release();
    if (std::string_view(sql) == "ROLLBACK") {
        // The result is ignored on purpose of this path: rollback runs while another error is
        // being handled, and the gate must be released either way.
        sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        return release();
    }
    try {
        // When COMMIT fails the transaction may still be open and hold the write lock, so the gate
        // is not released on this path.
        execSql(m_db, sql);
    } catch (...) {
        m_holdsGate = holdsGate; // the rollback that follows lets go
        throw;
    }
    release();
}

// Returns the record with the id the database gave it; an id passed in is not used. An email or
// username that differs from an existing one only in ASCII case breaks a UNIQUE constraint, which
// rethrow reports as Kind::other.
AccountRecord SqliteStorage::insertAccount(AccountRecord account)
{
    return guarded([&] {
        Statement(m_db, "INSERT INTO accounts (uuid, email, username, password_hash, created_at) "
                        "VALUES (?, ?, ?, ?, ?)")
            .bindAll(account.uuid, account.email, account.username, account.passwordHash, account.createdAt)
            .run();
        // The id column is an alias of the rowid, and the last rowid is kept per connection, so
        // inserts made by other connections do not disturb it.
        account.id = sqlite3_last_insert_rowid(m_db);
        return account;
    });
}

std::optional<AccountRecord> SqliteStorage::accountByLogin(const QString& login)
{
    return guarded([&]() -> std::optional<AccountRecord> {
        // One bound value is compared with both columns, without regard to ASCII case. Should one
        // account's username equal another's email, the older account, with the smaller id, is
        // found.
        Statement& statement =
            prepared("SELECT id, uuid, email, username, password_hash, created_at "
                     "FROM accounts WHERE email = ?1 OR username = ?1 ORDER BY id LIMIT 1");
        statement.bindAll(login);
        if (!statement.step())
            return std::nullopt;
        return accountOf(statement);
    });
}

std::optional<AccountRecord> SqliteStorage::accountByUuid(const QString& uuid)
{
    return guarded([&]() -> std::optional<AccountRecord> {
        Statement statement(m_db, "SELECT id, uuid, email, username, password_hash, created_at FROM accounts "
                                  "WHERE uuid = ?");
        statement.bindAll(uuid);
        if (!statement.step())
            return std::nullopt;
        return accountOf(statement);
    });
}

// An unknown uuid changes no row and raises no error. Open sessions are left alone;
// deleteSessionsOf ends those.
void SqliteStorage::setPasswordHash(const QString& uuid, const QString& hash)
{
    guarded([&] {
        Statement(m_db, "UPDATE accounts SET password_hash = ? WHERE uuid = ?").bindAll(hash, uuid).run();
        return 0;
    });
}

// Storing a token hash that is already there replaces its user and expiry.
void SqliteStorage::insertSession(const QByteArray& tokenHash, const SessionRecord& session)
{
    guarded([&] {
        Statement(m_db,
                  "INSERT OR REPLACE INTO sessions (token_hash, user_uuid, expires_at) VALUES (?, ?, ?)")
            .bindAll(tokenHash, session.userUuid, session.expiresAtMs)
            .run();
        return 0;
    });
}

// Gives the session as stored, even when its time has passed: the query does not look at
// expires_at, so the caller compares it with the present time.
std::optional<SessionRecord> SqliteStorage::session(const QByteArray& tokenHash)
{
    return guarded([&]() -> std::optional<SessionRecord> {
        Statement statement(m_db, "SELECT user_uuid, expires_at FROM sessions WHERE token_hash = ?");
        statement.bindAll(tokenHash);
        if (!statement.step())
            return std::nullopt;
        const SqlValue expires = statement.column(1);
        // An expiry that is not an integer is read as 0, which any comparison with the present
        // time finds long past.
        return SessionRecord{text(statement.column(0)), expires.isInt() ? expires.toInt() : 0};
    });
}

// Sets the expiry to the given time, whether later or earlier than the old one. A token hash
// without a session is ignored and not created.
void SqliteStorage::extendSession(const QByteArray& tokenHash, std::int64_t expiresAtMs)
{
    guarded([&] {
        Statement(m_db, "UPDATE sessions SET expires_at = ? WHERE token_hash = ?")
            .bindAll(expiresAtMs, tokenHash)
            .run();
        return 0;
    });
}

void SqliteStorage::deleteSession(const QByteArray& tokenHash)
{
    guarded([&] {
        Statement(m_db, "DELETE FROM sessions WHERE token_hash = ?").bindAll(tokenHash).run();
        return 0;
    });
}

// An empty uuid ends the sessions of all accounts, not of none, so a caller that means one account
// must be sure it has its uuid.
void SqliteStorage::deleteSessionsOf(const QString& userUuid)
{
    guarded([&] {
        if (userUuid.isEmpty())
            execSql(m_db, "DELETE FROM sessions");
        else
            Statement(m_db, "DELETE FROM sessions WHERE user_uuid = ?").bindAll(userUuid).run();
        return 0;
    });
}

// Nothing means there is no such row; a null value means the row is there but its text does not
// parse, or is itself null.
std::optional<Json> SqliteStorage::document(const QString& user, const QString& kind, const QString& key)
{
    return guarded([&]() -> std::optional<Json> {
        Statement statement(m_db, "SELECT body FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?");
        statement.bindAll(user, kind, key);
        if (!statement.step())
            return std::nullopt;
        return documentOf(statement.column(0));
    });
}

// Parses each document of the kind, in the order the keys were first stored. An unreadable one
// appears as null, so callers check each element before using it.
std::vector<Json> SqliteStorage::documents(const QString& user, const QString& kind)
{
    return guarded([&] {
        std::vector<Json> list;
        Statement statement(m_db,
                            "SELECT body FROM documents WHERE user_uuid = ? AND kind = ? ORDER BY rowid");
        statement.bindAll(user, kind);
        while (statement.step())
            list.push_back(documentOf(statement.column(0)));
        return list;
    });
}

// Hands over each document's bytes in list order. The view is valid only during the call to take,
// since the statement moves on right after it. SnapshotBuilder sizes its reply with
// documentTextBytes beforehand, so both calls need to see the same rows, which one transaction
// gives them.
void SqliteStorage::documentTexts(const QString& user, const QString& kind,
                                  const std::function<void(std::string_view)>& take)
{
    guarded([&] {
        // Only the row ids are put in order, then each body is read by its id: ordering the
        // bodies themselves made SQLite sort (and past its sort memory, spill to disk) every
        // stored byte of the list, which grew faster than the list.
        std::vector<std::int64_t> ids;
        Statement order(m_db, "SELECT rowid FROM documents WHERE user_uuid = ? AND kind = ? ORDER BY rowid");
        order.bindAll(user, kind);
        while (order.step())
            ids.push_back(order.column(0).toInt());
        // As bytes: the texts go out as they are, without a detour through UTF-16. Each is
        // handed on where SQLite holds it, never copied, and let go before the next: a large
        // list's texts are never all in memory at once, nor one of them twice.
        sqlite3_stmt* read = nullptr;
        const auto failed = [&](int rc) { return DatabaseError(sqlite3_errmsg(m_db), rc); };
        if (const int rc = sqlite3_prepare_v2(
                m_db, "SELECT CAST(body AS BLOB) FROM documents WHERE rowid = ?", -1, &read, nullptr);
            rc != SQLITE_OK)
            throw failed(rc);
        // Finalizes the statement on every way out, including an exception from take. A failed
        // prepare leaves the pointer null, so throwing above loses nothing.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(read, sqlite3_finalize);
        for (const std::int64_t id : ids) {
            sqlite3_reset(read);
            sqlite3_bind_int64(read, 1, id);
            const int rc = sqlite3_step(read);
            // The row went away between the two queries, which can happen only outside a
            // transaction; it is passed over.
            if (rc == SQLITE_DONE)
                continue;
            if (rc != SQLITE_ROW)
                throw failed(rc);
            // SQLite returns a null pointer for an empty blob, so an empty text is given in its
            // place.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(read, 0));
            take(std::string_view(bytes == nullptr ? "" : bytes, std::size_t(sqlite3_column_bytes(read, 0))));
        }
    });
}

// The bytes of the list's texts plus one separator per row. Rows of 10 and 20 bytes give 32, and
// the caller adds 1 to reach the 33 of the bracketed list with its single comma. No rows give 0.
std::int64_t SqliteStorage::documentTextBytes(const QString& user, const QString& kind)
{
    return guarded([&] {
        // LENGTH of a text counts characters, of a blob bytes; without the cast a two-byte letter
        // would count once and the reply would be sized too small. SUM over no rows is NULL, hence
        // the COALESCE.
        Statement& sum = prepared("SELECT COALESCE(SUM(LENGTH(CAST(body AS BLOB)) + 1), 0) FROM documents "
                                  "WHERE user_uuid = ? AND kind = ?");
        sum.reset();
        sum.bindAll(user, kind);
        return sum.step() ? std::int64_t(sum.column(0).toInt()) : std::int64_t(0);
    });
}

// Returns false, without calling take, when there is no such document. The view handed over lasts
// only as long as the call.
bool SqliteStorage::documentText(const QString& user, const QString& kind, const QString& key,
                                 const std::function<void(std::string_view)>& take)
{
    return guarded([&] {
        // As bytes: the text goes out as it is, without a detour through UTF-16.
        Statement& read = prepared("SELECT CAST(body AS BLOB) FROM documents "
                                   "WHERE user_uuid = ? AND kind = ? AND key = ?");
        read.bindAll(user, kind, key);
        if (!read.step())
            return false;
        const SqlValue body = read.column(0);
        const QByteArray bytes = body.isBlob() ? body.toBlob() : body.textForm().toUtf8();
        read.reset(); // SQLite's copy of a large text goes now, not at the next use
        // By now the statement is free again, so take may itself query the store, even through
        // this same method.
        take(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        return true;
    });
}

// Answers from the created_at and name columns where it can and otherwise lets SQLite look into
// the body. Nothing means the document or the member is missing; a member that is JSON null comes
// back as a null value.
std::optional<Json> SqliteStorage::documentMember(const QString& user, const QString& kind,
                                                  const QString& key, const std::string& member)
{
    return guarded([&]() -> std::optional<Json> {
        if (member == "created_at") {
            Statement& kept =
                prepared("SELECT created_at FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?");
            kept.bindAll(user, kind, key);
            if (!kept.step())
                return std::nullopt;
            // A NULL column means a row from version 1 or a created_at that was not a string, so
            // the search goes on in the body below.
            if (!kept.column(0).isNull())
                return Json(kept.column(0).textForm().toStdString());
        }
        if (member == "name") {
            Statement& kept =
                prepared("SELECT name FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?");
            kept.bindAll(user, kind, key);
            // Unlike created_at, a NULL here is final: the version 3 upgrade filled the column for
            // older rows and putDocument keeps it up, so NULL means the document has no name.
            if (!kept.step() || kept.column(0).isNull())
                return std::nullopt;
            return json::tryParse(kept.column(0).textForm());
        }
        // Read inside SQLite: parsing a whole sheet to learn one member costs more.
        static const char* const sql = "SELECT json_quote(json_extract(body, ?)), json_type(body, ?) "
                                       "FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?";
        Statement& statement = prepared(sql);
        // The quotes make the member's name one step of the path: a member called a.b is looked up
        // as such, not as b inside a.
        const QString path = QStringLiteral("$.\"%1\"").arg(QString::fromStdString(member));
        statement.bindAll(path, path, user, kind, key);
        // The type column tells a missing member, SQL NULL, from one whose value is JSON null,
        // whose type is the text null.
        if (!statement.step() || statement.column(1).isNull())
            return std::nullopt;
        return json::tryParse(statement.column(0).textForm());
    });
}

// Inserts or replaces a document, writing its created_at and name columns in the same statement,
// so that documentMember's shortcuts agree with the body.
void SqliteStorage::putDocument(const QString& user, const QString& kind, const QString& key,
                                const Json& value)
{
    guarded([&] {
        // An upsert keeps the row, and with it the key's place in the list.
        static const char* const sql =
            "INSERT INTO documents (user_uuid, kind, key, body, created_at, name) "
            "VALUES (?, ?, ?, CAST(? AS TEXT), ?, ?) "
            "ON CONFLICT (user_uuid, kind, key) DO UPDATE SET body = "
            "excluded.body, created_at = excluded.created_at, name = excluded.name";
        const Json& createdAt = json::member(value, "created_at");
        Statement& statement = prepared(sql);
        // The texts are bound where they are, not copied again: a push writes its whole size.
        const std::string body = json::dumpCompact(value);
        statement.bindAll(user, kind, key);
        statement.bindUtf8(4, body);
        // Any other type is stored as NULL, which sends documentMember to the body for the
        // member's real value.
        if (createdAt.is_string())
            statement.bindUtf8(5, createdAt.get_ref<const std::string&>());
        else
            statement.bind(5, SqlValue());
        std::string name;
        if (value.is_object() && value.contains("name")) {
            // Kept as JSON text, quotes included, so a name of \"Oak\" takes five bytes and a null
            // name is the text null, distinct from the SQL NULL of a missing one.
            name = json::dumpCompact(value["name"]);
            statement.bindUtf8(6, name);
        } else {
            statement.bind(6, SqlValue());
        }
        statement.run();
        return 0;
    });
}

// Answers from the key alone, without reading the body, so it costs little even for a large
// document.
bool SqliteStorage::hasDocument(const QString& user, const QString& kind, const QString& key)
{
    return guarded([&] {
        Statement& found = prepared("SELECT 1 FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?");
        found.bindAll(user, kind, key);
        return found.step();
    });
}

// Measured on the same cast as documentText reads, so the number is exactly the bytes that call
// hands over; SnapshotBuilder relies on this to size a reply. Nothing when there is no such
// document.
std::optional<std::int64_t> SqliteStorage::documentTextLength(const QString& user, const QString& kind,
                                                              const QString& key)
{
    return guarded([&]() -> std::optional<std::int64_t> {
        Statement& length = prepared("SELECT LENGTH(CAST(body AS BLOB)) FROM documents "
                                     "WHERE user_uuid = ? AND kind = ? AND key = ?");
        length.bindAll(user, kind, key);
        if (!length.step())
            return std::nullopt;
        return std::int64_t(length.column(0).toInt());
    });
}

// Sets one member in the stored text, adding it when absent. Without a key, all of the user's
// documents of that kind are changed. Bodies that are not JSON objects are left as they are.
void SqliteStorage::setDocumentMember(const QString& user, const QString& kind,
                                      const std::optional<QString>& key, const std::string& member,
                                      const Json& value)
{
    guarded([&] {
        // Changed inside SQLite, row by row: no stored document is read into values here.
        Statement& update = prepared("UPDATE documents SET body = json_set(body, ?1, json(?2)) "
                                     "WHERE user_uuid = ?3 AND kind = ?4 AND (?5 IS NULL OR key = ?5) "
                                     "AND json_type(body) = 'object'");
        update.bindAll(QStringLiteral("$.\"%1\"").arg(QString::fromStdString(member)),
                       QString::fromStdString(json::dumpCompact(value)), user, kind);
        // The missing key is bound as NULL explicitly, because sqlite3_reset keeps old bindings
        // and an earlier call's key could otherwise still narrow the update.
        if (key)
            update.bind(5, *key);
        else
            update.bind(5, SqlValue());
        update.run();
        return 0;
    });
}

// Shares that name a deleted sheet are not removed here; SnapshotBuilder leaves out a share whose
// document is gone. Storing the same key again puts it at the end of its list.
void SqliteStorage::deleteDocument(const QString& user, const QString& kind, const QString& key)
{
    guarded([&] {
        Statement(m_db, "DELETE FROM documents WHERE user_uuid = ? AND kind = ? AND key = ?")
            .bindAll(user, kind, key)
            .run();
        return 0;
    });
}

// Owner, sheet and recipient identify a share. Storing it again updates the permission, time and
// recipient details in place, so it keeps its position in the lists.
void SqliteStorage::putShare(const ShareRecord& share)
{
    guarded([&] {
        // Kept prepared, as the share's lookup and the recipient's: a push may carry a thousand.
        prepared("INSERT INTO shares (owner_uuid, character_uuid, recipient, recipient_uuid, identity, "
                 "permission, shared_at) VALUES (?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (owner_uuid, character_uuid, recipient) DO UPDATE SET "
                 "recipient_uuid = excluded.recipient_uuid, identity = excluded.identity, "
                 "permission = excluded.permission, shared_at = excluded.shared_at")
            .bindAll(share.ownerUuid, share.characterUuid, share.recipient, share.recipientUuid,
                     share.identity, share.permission, share.sharedAt)
            .run();
        return 0;
    });
}

// All three parts must match, so the same sheet stays shared with its other recipients.
void SqliteStorage::deleteShare(const QString& ownerUuid, const QString& characterUuid,
                                const QString& recipient)
{
    guarded([&] {
        Statement(m_db, "DELETE FROM shares WHERE owner_uuid = ? AND character_uuid = ? AND recipient = ?")
            .bindAll(ownerUuid, characterUuid, recipient)
            .run();
        return 0;
    });
}

// The column name becomes part of the SQL, as SQLite cannot bind names, so it must be a constant
// from this code, as both callers pass. The uuid is bound as a value.
std::vector<ShareRecord> SqliteStorage::shares(const char* column, const QString& uuid)
{
    return guarded([&] {
        const std::string sql = std::string("SELECT owner_uuid, character_uuid, recipient, recipient_uuid, "
                                            "identity, permission, shared_at FROM shares WHERE ") +
                                column + " = ? ORDER BY rowid";
        Statement statement(m_db, sql);
        statement.bindAll(uuid);
        std::vector<ShareRecord> found;
        while (statement.step())
            found.push_back(shareOf(statement));
        return found;
    });
}

// The three columns are the table's UNIQUE key, so at most one row matches and the lookup goes
// through its index.
std::optional<ShareRecord> SqliteStorage::share(const QString& ownerUuid, const QString& characterUuid,
                                                const QString& recipient)
{
    return guarded([&]() -> std::optional<ShareRecord> {
        Statement& statement =
            prepared("SELECT owner_uuid, character_uuid, recipient, recipient_uuid, identity, "
                     "permission, shared_at FROM shares "
                     "WHERE owner_uuid = ? AND character_uuid = ? AND recipient = ?");
        statement.bindAll(ownerUuid, characterUuid, recipient);
        if (!statement.step())
            return std::nullopt;
        return shareOf(statement);
    });
}

std::vector<ShareRecord> SqliteStorage::sharesFrom(const QString& ownerUuid)
{
    return shares("owner_uuid", ownerUuid);
}

std::vector<ShareRecord> SqliteStorage::sharesTo(const QString& recipientUuid)
{
    // A share with someone who has no account has an empty recipient_uuid, so an empty uuid would
    // match all of those; it gets an empty list instead.
    return recipientUuid.isEmpty() ? std::vector<ShareRecord>{} : shares("recipient_uuid", recipientUuid);
}

// Counts up per name: the first call gives 1, the next 2. The increment and the read are two
// statements, so the caller needs a write transaction around them, or another connection could
// count in between and both would read the same number.
std::int64_t SqliteStorage::nextNumber(const QString& name)
{
    return guarded([&] {
        Statement(m_db, "INSERT INTO numbers (name, value) VALUES (?, 1) "
                        "ON CONFLICT (name) DO UPDATE SET value = value + 1")
            .bindAll(name)
            .run();
        Statement statement(m_db, "SELECT value FROM numbers WHERE name = ?");
        statement.bindAll(name);
        statement.step();
        return statement.column(0).toInt();
    });
}

// An id already in use has its whole row replaced, owner and digest included.
void SqliteStorage::putAttachment(const AttachmentRecord& attachment)
{
    guarded([&] {
        Statement(m_db, "INSERT OR REPLACE INTO attachments (id, owner_uuid, digest, content_type, bytes) "
                        "VALUES (?, ?, ?, ?, ?)")
            .bindAll(attachment.id, attachment.ownerUuid, attachment.digest,
                     QString::fromLatin1(attachment.contentType), attachment.bytes)
            .run();
        return 0;
    });
}

std::optional<AttachmentRecord> SqliteStorage::attachment(const QString& id)
{
    return guarded([&]() -> std::optional<AttachmentRecord> {
        Statement statement(m_db, "SELECT owner_uuid, content_type, bytes FROM attachments WHERE id = ?");
        statement.bindAll(id);
        if (!statement.step())
            return std::nullopt;
        const SqlValue bytes = statement.column(2);
        // The digest is not read back and stays empty in the result, so a record from here should
        // not be passed to putAttachment unchanged.
        return AttachmentRecord{id,
                                text(statement.column(0)),
                                {},
                                text(statement.column(1)).toLatin1(),
                                bytes.isBlob() ? bytes.toBlob() : bytes.textForm().toUtf8()};
    });
}

// Finds an attachment with the same digest among the owner's own, never another account's. When
// several match, which one is returned is not defined.
std::optional<QString> SqliteStorage::attachmentIdByDigest(const QString& ownerUuid, const QByteArray& digest)
{
    return guarded([&]() -> std::optional<QString> {
        Statement statement(m_db, "SELECT id FROM attachments WHERE owner_uuid = ? AND digest = ? LIMIT 1");
        statement.bindAll(ownerUuid, digest);
        if (!statement.step())
            return std::nullopt;
        return text(statement.column(0));
    });
}

// The query sets no order, so callers must not rely on one.
std::vector<QString> SqliteStorage::attachmentIdsOf(const QString& ownerUuid)
{
    return guarded([&] {
        std::vector<QString> ids;
        Statement statement(m_db, "SELECT id FROM attachments WHERE owner_uuid = ?");
        statement.bindAll(ownerUuid);
        while (statement.step())
            ids.push_back(text(statement.column(0)));
        return ids;
    });
}

void SqliteStorage::deleteAttachment(const QString& id)
{
    guarded([&] {
        Statement(m_db, "DELETE FROM attachments WHERE id = ?").bindAll(id).run();
        return 0;
    });
}

// Nothing until setCatalog has stored a catalog for the first time. Entries or favorites that do
// not parse come back as null values.
std::optional<CatalogRecord> SqliteStorage::catalog()
{
    return guarded([&]() -> std::optional<CatalogRecord> {
        Statement statement(m_db, "SELECT revision, entries, favorites FROM catalog WHERE id = 1");
        if (!statement.step())
            return std::nullopt;
        return CatalogRecord{text(statement.column(0)), documentOf(statement.column(1)),
                             documentOf(statement.column(2))};
    });
}

// The fixed id, which the table's CHECK also demands, keeps this to a single row. Replacing it in
// one statement means a reader never sees a new revision with old entries.
void SqliteStorage::setCatalog(const CatalogRecord& catalog)
{
    guarded([&] {
        Statement(m_db,
                  "INSERT OR REPLACE INTO catalog (id, revision, entries, favorites) VALUES (1, ?, ?, ?)")
            .bindAll(catalog.revision, QString::fromStdString(json::dumpCompact(catalog.entries)),
                     QString::fromStdString(json::dumpCompact(catalog.favorites)))
            .run();
        return 0;
    });
}

// Each call adds a row, even when the same body was submitted before.
void SqliteStorage::insertSubmission(const QString& kind, const Json& body)
{
    guarded([&] {
        Statement(m_db, "INSERT INTO submissions (kind, body) VALUES (?, ?)")
            .bindAll(kind, QString::fromStdString(json::dumpCompact(body)))
            .run();
        return 0;
    });
}

// In the order they were submitted, as the ids grow with each insert; an unreadable body appears
// as null.
std::vector<Json> SqliteStorage::submissions(const QString& kind)
{
    return guarded([&] {
        std::vector<Json> list;
        Statement statement(m_db, "SELECT body FROM submissions WHERE kind = ? ORDER BY id");
        statement.bindAll(kind);
        while (statement.step())
            list.push_back(documentOf(statement.column(0)));
        return list;
    });
}

} // namespace rurevuru::server
