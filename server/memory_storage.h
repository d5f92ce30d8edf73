/*
 * Keeps the server's records in ordinary containers behind the Storage interface. All of them sit
 * in one State value, so a transaction is undone by swapping that value back rather than by
 * reversing single writes. Callers such as the push handler see only Storage and do their
 * read-then-write steps through it.
 */
#pragma once

#include "storage.h"

#include <map>
#include <optional>
#include <utility>

namespace rurevuru::server {

// Everything in memory, for tests: a rollback puts back the state begin() saw.
class MemoryStorage final : public Storage
{
public:
    void begin(bool forWriting) override;
    void commit() override;
    void rollback() override;

    AccountRecord insertAccount(AccountRecord account) override;
    // Contacts pass the entry's uuid here when it gives no identity.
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
    // State holds parsed values, not text, so a caller copies what it needs inside take, as
    // unusedPictures does with the picture ids.
    void documentTexts(const QString& user, const QString& kind,
                       const std::function<void(std::string_view)>& take) override;
    std::int64_t documentTextBytes(const QString& user, const QString& kind) override;
    bool documentText(const QString& user, const QString& kind, const QString& key,
                      const std::function<void(std::string_view)>& take) override;
    std::optional<Json> documentMember(const QString& user, const QString& kind, const QString& key,
                                       const std::string& member) override;
    // sheetName asks this before documentMember, so a stored sheet without a name still counts as
    // existing.
    bool hasDocument(const QString& user, const QString& kind, const QString& key) override;
    std::optional<std::int64_t> documentTextLength(const QString& user, const QString& kind,
                                                   const QString& key) override;
    // No key means every document of that user and kind, which is how mark_all_read reaches all
    // notices in one call.
    void setDocumentMember(const QString& user, const QString& kind, const std::optional<QString>& key,
                           const std::string& member, const Json& value) override;
    void putDocument(const QString& user, const QString& kind, const QString& key,
                     const Json& value) override;
    // The push handler deletes without checking and reports success, so an absent key must not be
    // an error.
    void deleteDocument(const QString& user, const QString& kind, const QString& key) override;

    void putShare(const ShareRecord& share) override;
    void deleteShare(const QString& ownerUuid, const QString& characterUuid,
                     const QString& recipient) override;
    // The recipient is an account uuid when the identity matched another account, else the
    // identity as typed. shareSheet calls this before putShare to carry the first sharedAt over.
    std::optional<ShareRecord> share(const QString& ownerUuid, const QString& characterUuid,
                                     const QString& recipient) override;
    std::vector<ShareRecord> sharesFrom(const QString& ownerUuid) override;
    std::vector<ShareRecord> sharesTo(const QString& recipientUuid) override;

    // Each name counts separately. The counters are part of State, so a number drawn before a
    // rollback is given out again.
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
    // Whatever a rollback must restore belongs in here; a field placed beside m_state would keep
    // its changes.
    struct State
    {
        std::vector<AccountRecord> accounts;
        std::map<QByteArray, SessionRecord> sessions;
        // (user, kind) -> object keyed by document key, in first-stored order
        std::map<std::pair<QString, QString>, Json> documents;
        // The list itself does not keep owner, sheet and recipient unique; putShare has to.
        std::vector<ShareRecord> shares;
        std::map<QString, std::int64_t> numbers;
        // Sorted by id as text: pushed pictures get decimal ids, and "10" comes before "9".
        std::map<QString, AttachmentRecord> attachments;
        std::optional<CatalogRecord> catalog;
        std::map<QString, std::vector<Json>> submissions;
    };

    State m_state;
    // Room for one snapshot, not a stack, so transactions cannot nest.
    std::optional<State> m_saved;
};

} // namespace rurevuru::server
