#pragma once

#include "storage.h"
#include "writer_gate.h"

#include <map>
#include <memory>
#include <mutex>

struct sqlite3;

namespace rurevuru {
class Statement;
}

namespace rurevuru::server {

// One SQLite file in WAL mode; every request's writes are one transaction, so a killed
// server loses at most the request it was answering.
class SqliteStorage final : public Storage
{
public:
    // Another writer (an administration command) may hold the file for a moment.
    static constexpr int kBusyTimeoutMs = 5000;

    // A writer of this process waits this long for the others before it gives up as busy.
    static constexpr int kWriterWaitMs = 60000;

    // Opens or creates the file; throws StorageError when it cannot. When it cannot be
    // written (a read-only folder or a full disk), it is opened for reading and every
    // write fails with a StorageError saying why (writeProblem()). Connections of one
    // process that share `writerGate` take turns to write instead of polling the lock.
    explicit SqliteStorage(const QString& path, int busyTimeoutMs = kBusyTimeoutMs,
                           std::shared_ptr<WriterGate> writerGate = {});
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    // Empty when writes can go through.
    QString writeProblem() const { return m_writeProblem; }

    void begin(bool forWriting) override;
    void commit() override;
    void rollback() override;

    AccountRecord insertAccount(AccountRecord account) override;
    std::optional<AccountRecord> accountByLogin(const QString& login) override;
    std::optional<AccountRecord> accountByUuid(const QString& uuid) override;
    void setPasswordHash(const QString& uuid, const QString& hash) override;

    void insertSession(const QByteArray& tokenHash, const SessionRecord& session) override;
    std::optional<SessionRecord> session(const QByteArray& tokenHash) override;
    void extendSession(const QByteArray& tokenHash, std::int64_t expiresAtMs) override;
    void deleteSession(const QByteArray& tokenHash) override;
    void deleteSessionsOf(const QString& userUuid) override;

    std::optional<Json> document(const QString& user, const QString& kind, const QString& key) override;
    std::vector<Json> documents(const QString& user, const QString& kind) override;
    void documentTexts(const QString& user, const QString& kind,
                       const std::function<void(std::string_view)>& take) override;
    std::int64_t documentTextBytes(const QString& user, const QString& kind) override;
    bool documentText(const QString& user, const QString& kind, const QString& key,
                      const std::function<void(std::string_view)>& take) override;
    std::optional<Json> documentMember(const QString& user, const QString& kind, const QString& key,
                                       const std::string& member) override;
    bool hasDocument(const QString& user, const QString& kind, const QString& key) override;
    std::optional<std::int64_t> documentTextLength(const QString& user, const QString& kind,
                                                   const QString& key) override;
    void setDocumentMember(const QString& user, const QString& kind, const std::optional<QString>& key,
                           const std::string& member, const Json& value) override;
    void putDocument(const QString& user, const QString& kind, const QString& key,
                     const Json& value) override;
    void deleteDocument(const QString& user, const QString& kind, const QString& key) override;

    void putShare(const ShareRecord& share) override;
    void deleteShare(const QString& ownerUuid, const QString& characterUuid,
                     const QString& recipient) override;
    std::optional<ShareRecord> share(const QString& ownerUuid, const QString& characterUuid,
                                     const QString& recipient) override;
    std::vector<ShareRecord> sharesFrom(const QString& ownerUuid) override;
    std::vector<ShareRecord> sharesTo(const QString& recipientUuid) override;

    std::int64_t nextNumber(const QString& name) override;

    void putAttachment(const AttachmentRecord& attachment) override;
    std::optional<AttachmentRecord> attachment(const QString& id) override;
    std::optional<QString> attachmentIdByDigest(const QString& ownerUuid, const QByteArray& digest) override;
    std::vector<QString> attachmentIdsOf(const QString& ownerUuid) override;
    void deleteAttachment(const QString& id) override;

    std::optional<CatalogRecord> catalog() override;
    void setCatalog(const CatalogRecord& catalog) override;

    void insertSubmission(const QString& kind, const Json& body) override;
    std::vector<Json> submissions(const QString& kind) override;

private:
    void open(const QString& path, int flags, int busyTimeoutMs);
    void createSchema();
    void endTransaction(const char* sql);
    // A statement prepared once and reset for each use: a push writes thousands of rows.
    Statement& prepared(const char* sql);
    std::vector<ShareRecord> shares(const char* column, const QString& uuid);

    sqlite3* m_db = nullptr;
    std::shared_ptr<WriterGate> m_writerGate;
    bool m_holdsGate = false;
    QString m_writeProblem;
    std::map<const char*, std::unique_ptr<Statement>> m_prepared; // finalised before the close
};

} // namespace rurevuru::server
