/*
 * Wraps another storage and makes one chosen document write throw, so that a caller can be watched
 * when its work breaks off midway. All records live in the inner storage; the wrapper's only state
 * of its own is a countdown. failDocumentWrite sets it, putDocument and setDocumentMember share
 * it, and the call that brings it to zero throws before the inner storage is reached. Everything
 * else, transactions included, goes straight through.
 */
#pragma once

#include "server/storage.h"

namespace rurevuru::server::test {

// Passes everything to another storage, except that the n-th document write from now on
// fails as a full disk would.
class FailingStorage final : public Storage
{
public:
    // The inner storage is borrowed, not owned, and must outlive this object. No failure is set
    // until failDocumentWrite is called.
    explicit FailingStorage(Storage& inner) : m_inner(inner) {}

    // Counts from one: 1 fails the very next document write, 3 lets two through and fails the
    // third. A new call replaces whatever was left of the old count, and 0 calls a pending failure
    // off.
    void failDocumentWrite(int nth) { m_failAt = nth; }

    // Transaction calls are not counted and reach the inner storage, so a caller that rolls back
    // after the failure does so on the storage that took the earlier writes.
    void begin(bool forWriting) override { m_inner.begin(forWriting); }
    void commit() override { m_inner.commit(); }
    void rollback() override { m_inner.rollback(); }
    AccountRecord insertAccount(AccountRecord a) override { return m_inner.insertAccount(std::move(a)); }
    std::optional<AccountRecord> accountByLogin(const QString& l) override
    {
        return m_inner.accountByLogin(l);
    }
    std::optional<AccountRecord> accountByUuid(const QString& u) override { return m_inner.accountByUuid(u); }
    void setPasswordHash(const QString& u, const QString& h) override { m_inner.setPasswordHash(u, h); }
    void insertSession(const QByteArray& t, const SessionRecord& s) override { m_inner.insertSession(t, s); }
    std::optional<SessionRecord> session(const QByteArray& t) override { return m_inner.session(t); }
    void extendSession(const QByteArray& t, std::int64_t e) override { m_inner.extendSession(t, e); }
    void deleteSession(const QByteArray& t) override { m_inner.deleteSession(t); }
    void deleteSessionsOf(const QString& u) override { m_inner.deleteSessionsOf(u); }
    std::optional<Json> document(const QString& u, const QString& k, const QString& key) override
    {
        return m_inner.document(u, k, key);
    }
    std::vector<Json> documents(const QString& u, const QString& k) override
    {
        return m_inner.documents(u, k);
    }
    // The callback is handed on untouched, so the inner storage calls the caller's function
    // directly.
    void documentTexts(const QString& u, const QString& k,
                       const std::function<void(std::string_view)>& take) override
    {
        m_inner.documentTexts(u, k, take);
    }
    std::int64_t documentTextBytes(const QString& u, const QString& k) override
    {
        return m_inner.documentTextBytes(u, k);
    }
    bool documentText(const QString& u, const QString& k, const QString& key,
                      const std::function<void(std::string_view)>& take) override
    {
        return m_inner.documentText(u, k, key, take);
    }
    std::optional<Json> documentMember(const QString& u, const QString& k, const QString& key,
                                       const std::string& m) override
    {
        return m_inner.documentMember(u, k, key, m);
    }
    void putDocument(const QString& u, const QString& k, const QString& key, const Json& v) override
    {
        // The first test keeps an unset counter from being decremented. Reaching zero both throws
        // and switches the failure off: set to 2, the first write leaves 1 and passes, the second
        // leaves 0 and throws, and a retry passes again.
        if (m_failAt > 0 && --m_failAt == 0)
            throw StorageError(StorageError::Kind::full, "disk full");
        m_inner.putDocument(u, k, key, v);
    }
    // Deletes leave the countdown alone, so one between two writes does not change which write
    // fails.
    void deleteDocument(const QString& u, const QString& k, const QString& key) override
    {
        m_inner.deleteDocument(u, k, key);
    }
    bool hasDocument(const QString& u, const QString& k, const QString& key) override
    {
        return m_inner.hasDocument(u, k, key);
    }
    std::optional<std::int64_t> documentTextLength(const QString& u, const QString& k,
                                                   const QString& key) override
    {
        return m_inner.documentTextLength(u, k, key);
    }
    void setDocumentMember(const QString& u, const QString& k, const std::optional<QString>& key,
                           const std::string& m, const Json& v) override
    {
        // The same counter as in putDocument: set to 2, a putDocument followed by this call fails
        // here. A call counts once, with or without a key.
        if (m_failAt > 0 && --m_failAt == 0)
            throw StorageError(StorageError::Kind::full, "disk full");
        m_inner.setDocumentMember(u, k, key, m, v);
    }
    std::optional<ShareRecord> share(const QString& o, const QString& c, const QString& r) override
    {
        return m_inner.share(o, c, r);
    }
    // Writes of shares, attachments, the catalog and submissions do not count as document writes,
    // so failDocumentWrite can never make them fail.
    void putShare(const ShareRecord& s) override { m_inner.putShare(s); }
    void deleteShare(const QString& o, const QString& c, const QString& r) override
    {
        m_inner.deleteShare(o, c, r);
    }
    std::vector<ShareRecord> sharesFrom(const QString& o) override { return m_inner.sharesFrom(o); }
    std::vector<ShareRecord> sharesTo(const QString& r) override { return m_inner.sharesTo(r); }
    std::int64_t nextNumber(const QString& n) override { return m_inner.nextNumber(n); }
    void putAttachment(const AttachmentRecord& a) override { m_inner.putAttachment(a); }
    std::optional<AttachmentRecord> attachment(const QString& id) override { return m_inner.attachment(id); }
    std::optional<QString> attachmentIdByDigest(const QString& o, const QByteArray& d) override
    {
        return m_inner.attachmentIdByDigest(o, d);
    }
    std::vector<QString> attachmentIdsOf(const QString& o) override { return m_inner.attachmentIdsOf(o); }
    void deleteAttachment(const QString& id) override { m_inner.deleteAttachment(id); }
    std::optional<CatalogRecord> catalog() override { return m_inner.catalog(); }
    void setCatalog(const CatalogRecord& c) override { m_inner.setCatalog(c); }
    void insertSubmission(const QString& k, const Json& b) override { m_inner.insertSubmission(k, b); }
    std::vector<Json> submissions(const QString& k) override { return m_inner.submissions(k); }

private:
    Storage& m_inner;
    // Document writes left up to and including the one that fails. Zero or less means none will,
    // since both places that use it ask for a value above zero first.
    int m_failAt = 0;
};

} // namespace rurevuru::server::test
