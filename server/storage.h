#pragma once

#include "data/json/json_util.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rurevuru::server {

struct AccountRecord
{
    std::int64_t id = 0; // given by the storage
    QString uuid;
    QString email;
    QString username;
    QString passwordHash;
    QString createdAt;
};

struct SessionRecord
{
    QString userUuid;
    std::int64_t expiresAtMs = 0;
};

// A sheet one account shares with another. `recipient` is the recipient's account
// identifier when the name resolved to one, else the name as typed.
struct ShareRecord
{
    QString ownerUuid;
    QString characterUuid;
    QString recipient;
    QString recipientUuid; // empty when no account carries that name
    QString identity;
    QString permission;
    QString sharedAt;
};

struct AttachmentRecord
{
    QString id;
    QString ownerUuid;
    QByteArray digest;
    QByteArray contentType;
    QByteArray bytes;
};

struct CatalogRecord
{
    QString revision;
    Json entries = Json::array();
    Json favorites = Json::array();
};

// The storage failed for a reason of its own (busy, full, broken); the request that met
// it is refused as a whole and the service goes on.
class StorageError : public std::runtime_error
{
public:
    enum class Kind { busy, full, readOnly, other };
    StorageError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Where the service keeps everything. Every request runs between begin() and commit();
// rollback() undoes all of its writes. A request that is meant to write says so at its
// begin, so that it waits for other writers before it has done anything. Account documents are JSON values
// kept per account, kind and key ("characters" by UUID, "account" by "appearance", ...), listed in the order
// in which each key was first stored.
class Storage
{
public:
    virtual ~Storage() = default;

    virtual void begin(bool forWriting) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Accounts; logins compare email and username without regard to letter case.
    virtual AccountRecord insertAccount(AccountRecord account) = 0;
    virtual std::optional<AccountRecord> accountByLogin(const QString& login) = 0;
    virtual std::optional<AccountRecord> accountByUuid(const QString& uuid) = 0;
    virtual void setPasswordHash(const QString& uuid, const QString& hash) = 0;

    // Sessions, keyed by the hash of their token.
    virtual void insertSession(const QByteArray& tokenHash, const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> session(const QByteArray& tokenHash) = 0;
    virtual void extendSession(const QByteArray& tokenHash, std::int64_t expiresAtMs) = 0;
    virtual void deleteSession(const QByteArray& tokenHash) = 0;
    virtual void deleteSessionsOf(const QString& userUuid) = 0; // every account when empty

    virtual std::optional<Json> document(const QString& user, const QString& kind, const QString& key) = 0;
    virtual std::vector<Json> documents(const QString& user, const QString& kind) = 0;
    // The same as compact JSON texts, each handed to `take` in turn, for replies that pass
    // them on without reading them: only one is held at a time.
    virtual void documentTexts(const QString& user, const QString& kind,
                               const std::function<void(std::string_view)>& take) = 0;
    // How many bytes those texts take in a reply, a separator after each, without keeping
    // them in memory.
    virtual std::int64_t documentTextBytes(const QString& user, const QString& kind) = 0;
    // One stored document as compact JSON text, handed to `take`, for replies that carry
    // parts of it as they are; false when there is none.
    virtual bool documentText(const QString& user, const QString& kind, const QString& key,
                              const std::function<void(std::string_view)>& take) = 0;
    // One top-level member of a stored object document; nothing when there is no document
    // or no such member.
    virtual std::optional<Json> documentMember(const QString& user, const QString& kind, const QString& key,
                                               const std::string& member) = 0;
    // Whether that document is stored, without reading it.
    virtual bool hasDocument(const QString& user, const QString& kind, const QString& key) = 0;
    // How many bytes its compact text takes, without reading it; nothing when there is none.
    virtual std::optional<std::int64_t> documentTextLength(const QString& user, const QString& kind,
                                                           const QString& key) = 0;
    // Sets one top-level member of the stored object documents of that kind, or of the one
    // with `key` when it is given, leaving the rest of each as it is.
    virtual void setDocumentMember(const QString& user, const QString& kind,
                                   const std::optional<QString>& key, const std::string& member,
                                   const Json& value) = 0;
    virtual void putDocument(const QString& user, const QString& kind, const QString& key,
                             const Json& value) = 0;
    virtual void deleteDocument(const QString& user, const QString& kind, const QString& key) = 0;

    // One share per owner, sheet and recipient; a second put replaces the first.
    virtual void putShare(const ShareRecord& share) = 0;
    virtual void deleteShare(const QString& ownerUuid, const QString& characterUuid,
                             const QString& recipient) = 0;
    virtual std::optional<ShareRecord> share(const QString& ownerUuid, const QString& characterUuid,
                                             const QString& recipient) = 0;
    virtual std::vector<ShareRecord> sharesFrom(const QString& ownerUuid) = 0;
    virtual std::vector<ShareRecord> sharesTo(const QString& recipientUuid) = 0;

    // A number never handed out before under that name, from 1 upwards.
    virtual std::int64_t nextNumber(const QString& name) = 0;

    virtual void putAttachment(const AttachmentRecord& attachment) = 0;
    virtual std::optional<AttachmentRecord> attachment(const QString& id) = 0;
    virtual std::optional<QString> attachmentIdByDigest(const QString& ownerUuid,
                                                        const QByteArray& digest) = 0;
    virtual std::vector<QString> attachmentIdsOf(const QString& ownerUuid) = 0;
    virtual void deleteAttachment(const QString& id) = 0;

    virtual std::optional<CatalogRecord> catalog() = 0;
    virtual void setCatalog(const CatalogRecord& catalog) = 0;

    // What the public pages send in: "waitlist", "feedback", "reset".
    virtual void insertSubmission(const QString& kind, const Json& body) = 0;
    virtual std::vector<Json> submissions(const QString& kind) = 0;
};

} // namespace rurevuru::server
