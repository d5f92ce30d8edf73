/*
 * Keeps all the server's records in one state value in memory. Writes change that state at once; a
 * transaction is a full copy set aside by begin, dropped by commit and put back by rollback.
 * Documents are grouped by user and kind, each group one JSON object from document key to value,
 * and their texts are dumped afresh whenever they are asked for. Lookups hand out copies, so
 * changing a result changes nothing stored.
 */
#include "memory_storage.h"

#include <algorithm>

namespace rurevuru::server {

void MemoryStorage::begin(bool)
{
    // The copy costs as much as everything stored. A second begin before the end of the first
    // replaces it, so a rollback then returns only to the later point.
    m_saved = m_state;
}

void MemoryStorage::commit()
{
    m_saved.reset();
}

void MemoryStorage::rollback()
{
    // Without a begin there is nothing to return to and the state stays. The reset below matters
    // after the move: the optional would still hold the moved-from state, and another rollback
    // would put that back.
    if (m_saved)
        m_state = std::move(*m_saved);
    m_saved.reset();
}

AccountRecord MemoryStorage::insertAccount(AccountRecord account)
{
    // Both names are checked against both fields, ignoring case, so a new username equal to
    // someone's email is refused too. Otherwise one login could match two accounts.
    if (accountByLogin(account.email) || accountByLogin(account.username))
        throw std::runtime_error("account exists");
    // With two accounts held the next gets 3. This stays unique because no method here removes an
    // account; one that did would need another way to number them.
    account.id = static_cast<std::int64_t>(m_state.accounts.size()) + 1;
    m_state.accounts.push_back(account);
    return account;
}

std::optional<AccountRecord> MemoryStorage::accountByLogin(const QString& login)
{
    for (const AccountRecord& account : m_state.accounts)
        if (login.compare(account.email, Qt::CaseInsensitive) == 0 ||
            login.compare(account.username, Qt::CaseInsensitive) == 0)
            return account;
    return std::nullopt;
}

std::optional<AccountRecord> MemoryStorage::accountByUuid(const QString& uuid)
{
    for (const AccountRecord& account : m_state.accounts)
        if (account.uuid == uuid)
            return account;
    return std::nullopt;
}

void MemoryStorage::setPasswordHash(const QString& uuid, const QString& hash)
{
    for (AccountRecord& account : m_state.accounts)
        if (account.uuid == uuid)
            account.passwordHash = hash;
}

void MemoryStorage::insertSession(const QByteArray& tokenHash, const SessionRecord& session)
{
    m_state.sessions[tokenHash] = session;
}

// Expiry is not looked at: a session past its `expiresAtMs` is returned like any other, and the
// caller has to compare the time.
std::optional<SessionRecord> MemoryStorage::session(const QByteArray& tokenHash)
{
    auto it = m_state.sessions.find(tokenHash);
    if (it == m_state.sessions.end())
        return std::nullopt;
    return it->second;
}

void MemoryStorage::extendSession(const QByteArray& tokenHash, std::int64_t expiresAtMs)
{
    // Looked up with find, since indexing would create an empty session for an unknown token.
    auto it = m_state.sessions.find(tokenHash);
    if (it != m_state.sessions.end())
        it->second.expiresAtMs = expiresAtMs;
}

void MemoryStorage::deleteSession(const QByteArray& tokenHash)
{
    m_state.sessions.erase(tokenHash);
}

void MemoryStorage::deleteSessionsOf(const QString& userUuid)
{
    // An empty `userUuid` matches every session and so signs everyone out.
    std::erase_if(m_state.sessions,
                  [&](const auto& item) { return userUuid.isEmpty() || item.second.userUuid == userUuid; });
}

std::optional<Json> MemoryStorage::document(const QString& user, const QString& kind, const QString& key)
{
    auto it = m_state.documents.find({user, kind});
    if (it == m_state.documents.end())
        return std::nullopt;
    auto found = it->second.find(key.toStdString());
    if (found == it->second.end())
        return std::nullopt;
    return *found;
}

std::vector<Json> MemoryStorage::documents(const QString& user, const QString& kind)
{
    std::vector<Json> list;
    auto it = m_state.documents.find({user, kind});
    if (it != m_state.documents.end())
        for (const auto& [key, value] : it->second.items())
            list.push_back(value);
    return list;
}

// Works on the copies from `documents`, so `take` may itself write to this storage without
// upsetting the loop. It must not keep the view after it returns.
void MemoryStorage::documentTexts(const QString& user, const QString& kind,
                                  const std::function<void(std::string_view)>& take)
{
    for (const Json& value : documents(user, kind))
        take(json::dumpCompact(value));
}

std::int64_t MemoryStorage::documentTextBytes(const QString& user, const QString& kind)
{
    std::int64_t bytes = 0;
    // Each document counts one byte more than its text: {} and [1] together give 3 + 4 = 7.
    documentTexts(user, kind, [&](std::string_view text) { bytes += std::int64_t(text.size()) + 1; });
    return bytes;
}

bool MemoryStorage::documentText(const QString& user, const QString& kind, const QString& key,
                                 const std::function<void(std::string_view)>& take)
{
    const std::optional<Json> stored = document(user, kind, key);
    if (!stored)
        return false;
    take(json::dumpCompact(*stored));
    return true;
}

std::optional<Json> MemoryStorage::documentMember(const QString& user, const QString& kind,
                                                  const QString& key, const std::string& member)
{
    const std::optional<Json> value = document(user, kind, key);
    // The member must be known to exist before the read below, as indexing a const object by a
    // missing key is undefined. A member stored as null is still found and comes back as a null
    // value.
    if (!value || !value->is_object() || !value->contains(member))
        return std::nullopt;
    return (*value)[member];
}

bool MemoryStorage::hasDocument(const QString& user, const QString& kind, const QString& key)
{
    return document(user, kind, key).has_value();
}

std::optional<std::int64_t> MemoryStorage::documentTextLength(const QString& user, const QString& kind,
                                                              const QString& key)
{
    const std::optional<Json> value = document(user, kind, key);
    if (!value)
        return std::nullopt;
    return std::int64_t(json::dumpCompact(*value).size());
}

void MemoryStorage::setDocumentMember(const QString& user, const QString& kind,
                                      const std::optional<QString>& key, const std::string& member,
                                      const Json& value)
{
    auto it = m_state.documents.find({user, kind});
    if (it == m_state.documents.end())
        return;
    // Without a key, every document of the group gets the member, added or replaced. Documents
    // that are not objects are passed over, and none is created.
    for (auto& [stored, document] : it->second.items())
        if ((!key || QString::fromStdString(stored) == *key) && document.is_object())
            document[member] = value;
}

void MemoryStorage::putDocument(const QString& user, const QString& kind, const QString& key,
                                const Json& value)
{
    Json& object = m_state.documents[{user, kind}];
    // A user and kind seen for the first time start as null and become an object here, which the
    // lookups and erasures by key rely on.
    if (!object.is_object())
        object = Json::object();
    object[key.toStdString()] = value;
}

void MemoryStorage::deleteDocument(const QString& user, const QString& kind, const QString& key)
{
    auto it = m_state.documents.find({user, kind});
    if (it != m_state.documents.end())
        it->second.erase(key.toStdString());
}

void MemoryStorage::putShare(const ShareRecord& share)
{
    // Owner, character and recipient together identify a share. A match is overwritten whole, in
    // its place, so there is at most one share for the three.
    for (ShareRecord& stored : m_state.shares)
        if (stored.ownerUuid == share.ownerUuid && stored.characterUuid == share.characterUuid &&
            stored.recipient == share.recipient) {
            stored = share;
            return;
        }
    m_state.shares.push_back(share);
}

void MemoryStorage::deleteShare(const QString& ownerUuid, const QString& characterUuid,
                                const QString& recipient)
{
    std::erase_if(m_state.shares, [&](const ShareRecord& share) {
        return share.ownerUuid == ownerUuid && share.characterUuid == characterUuid &&
               share.recipient == recipient;
    });
}

std::optional<ShareRecord> MemoryStorage::share(const QString& ownerUuid, const QString& characterUuid,
                                                const QString& recipient)
{
    for (const ShareRecord& stored : m_state.shares)
        if (stored.ownerUuid == ownerUuid && stored.characterUuid == characterUuid &&
            stored.recipient == recipient)
            return stored;
    return std::nullopt;
}

std::vector<ShareRecord> MemoryStorage::sharesFrom(const QString& ownerUuid)
{
    std::vector<ShareRecord> found;
    std::copy_if(m_state.shares.begin(), m_state.shares.end(), std::back_inserter(found),
                 [&](const ShareRecord& share) { return share.ownerUuid == ownerUuid; });
    return found;
}

std::vector<ShareRecord> MemoryStorage::sharesTo(const QString& recipientUuid)
{
    std::vector<ShareRecord> found;
    // Matches `recipientUuid`, not the `recipient` by which shares are stored and deleted.
    std::copy_if(m_state.shares.begin(), m_state.shares.end(), std::back_inserter(found),
                 [&](const ShareRecord& share) { return share.recipientUuid == recipientUuid; });
    return found;
}

std::int64_t MemoryStorage::nextNumber(const QString& name)
{
    // A new name starts from zero, so its first number is 1 and the next 2. The counters are part
    // of the state: a rollback takes numbers back, and they are given out again.
    return ++m_state.numbers[name];
}

void MemoryStorage::putAttachment(const AttachmentRecord& attachment)
{
    m_state.attachments[attachment.id] = attachment;
}

std::optional<AttachmentRecord> MemoryStorage::attachment(const QString& id)
{
    auto it = m_state.attachments.find(id);
    if (it == m_state.attachments.end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> MemoryStorage::attachmentIdByDigest(const QString& ownerUuid, const QByteArray& digest)
{
    // Looks through all attachments, and the owner must match as well, so the same digest under
    // another owner is not found.
    for (const auto& [id, stored] : m_state.attachments)
        if (stored.ownerUuid == ownerUuid && stored.digest == digest)
            return id;
    return std::nullopt;
}

std::vector<QString> MemoryStorage::attachmentIdsOf(const QString& ownerUuid)
{
    std::vector<QString> ids;
    for (const auto& [id, stored] : m_state.attachments)
        if (stored.ownerUuid == ownerUuid)
            ids.push_back(id);
    return ids;
}

void MemoryStorage::deleteAttachment(const QString& id)
{
    m_state.attachments.erase(id);
}

std::optional<CatalogRecord> MemoryStorage::catalog()
{
    return m_state.catalog;
}

void MemoryStorage::setCatalog(const CatalogRecord& catalog)
{
    m_state.catalog = catalog;
}

void MemoryStorage::insertSubmission(const QString& kind, const Json& body)
{
    m_state.submissions[kind].push_back(body);
}

std::vector<Json> MemoryStorage::submissions(const QString& kind)
{
    auto it = m_state.submissions.find(kind);
    // An unknown kind gives an empty list and leaves no entry behind; otherwise the bodies come in
    // the order they were inserted.
    return it == m_state.submissions.end() ? std::vector<Json>{} : it->second;
}

} // namespace rurevuru::server
