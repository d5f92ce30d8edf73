/*
 * Keeps the local copy of contacts, shared items and notifications, and queues what the user does
 * with them for the outbox. Most methods change the rows first, so that watched lists show the
 * result at once, then notify the table and add an outbox entry with a key and the name of an
 * action. The two requests to add a contact and to share a sheet write no row here and are only
 * queued. The watch methods read their table whole and sorted.
 */
#include "data/store/app_database.h"

#include "data/store/app_database_rows.h"
#include "platform/clock.h"

#include <string_view>

namespace rurevuru {
namespace {

using rows::contactType;
using rows::notificationType;
using rows::readRecords;
using rows::shareType;

// The server's identifier of a notification, as its outbox key.
QString notificationKey(const AppNotification& notification)
{
    return QString::number(notification.remoteId);
}

} // namespace

// --- Contacts ---

void AppDatabase::removeContact(const Contact& contact)
{
    // The row is gone once this has run, so the outbox entry carries all that is still needed: the
    // uuid and the action.
    Statement(ready(), "DELETE FROM contacts WHERE uuid = ?").bindAll(contact.uuid).run();
    notifyRow(StoreTable::contacts, contact.uuid);
    enqueueOutbox(contactType, contact.uuid, QStringLiteral("remove"));
}

void AppDatabase::toggleContactFavorite(const Contact& contact)
{
    // The new value is the opposite of the one in the contact passed in, not of the stored one: a
    // contact shown as a favourite is written as 0.
    const std::int64_t favorite = contact.isFavorite ? 0 : 1;
    Statement(ready(), "UPDATE contacts SET is_favorite = ? WHERE uuid = ?")
        .bindAll(favorite, contact.uuid)
        .run();
    notifyRow(StoreTable::contacts, contact.uuid, RowMap{{"is_favorite", favorite}});
    enqueueOutbox(contactType, contact.uuid, QStringLiteral("favorite"));
}

void AppDatabase::queueAddContact(const QString& username)
{
    ready();
    // One key per person, whatever the spelling of the request, so a repeat replaces it.
    const QString name = username.trimmed().toLower();
    if (name.isEmpty())
        return;
    // " Alice " and "alice" both give the key "add:alice". The prefix keeps it apart from the
    // plain uuids that the other contact actions use as keys.
    enqueueOutbox(contactType, QStringLiteral("add:") + name, QStringLiteral("add"));
}

std::unique_ptr<LiveQuery<std::vector<Contact>>> AppDatabase::watchContacts()
{
    return watch({StoreTable::contacts}, [this] {
        return readRecords<Contact>(
            ready(), "SELECT * FROM contacts ORDER BY is_favorite DESC, username COLLATE NOCASE ASC");
    });
}

// --- Shared items ---

void AppDatabase::queueShareSheet(const QString& sheetUuid, const QString& identity,
                                  const QString& permission)
{
    ready();
    const QString recipient = identity.trimmed().toLower();
    if (sheetUuid.isEmpty() || recipient.isEmpty())
        return;
    // Sheet S1 shared with " Bob " as "view" gives the key "share:S1:bob:view". The permission is
    // part of it, so a request with another permission has a key of its own.
    enqueueOutbox(shareType,
                  QStringLiteral("share:") + sheetUuid + QLatin1Char(':') + recipient + QLatin1Char(':') +
                      permission,
                  QStringLiteral("share_sheet"));
}

void AppDatabase::unshareSheet(const QString& sheetUuid, const QString& recipientUuid)
{
    sqlite3* db = ready();
    Statement outgoing(db, "SELECT id, meta_json FROM shared_items WHERE kind = ? AND uuid = ?");
    outgoing.bindAll(QStringLiteral("sheet_out"), sheetUuid);
    // The ids are collected first and deleted after the loop, so the table is not changed while
    // the select is still stepping through it.
    std::vector<std::int64_t> matching;
    while (outgoing.step()) {
        const SqlValue meta = outgoing.column(1);
        const QString details = meta.isNull() ? QStringLiteral("{}") : meta.textForm();
        const SqlValue id = outgoing.column(0);
        // The recipient is looked for as plain text in the JSON, which is not parsed. Missing
        // details read as "{}" and do not contain a recipient's uuid.
        if (id.isInt() && details.contains(recipientUuid))
            matching.push_back(id.toInt());
    }
    for (std::int64_t id : matching)
        Statement(db, "DELETE FROM shared_items WHERE id = ?").bindAll(id).run();
    notify({StoreTable::sharedItems});
    // Queued even when no local row matched, so the request does not depend on this copy being up
    // to date.
    enqueueOutbox(shareType, QStringLiteral("sheet:") + sheetUuid + QLatin1Char(':') + recipientUuid,
                  QStringLiteral("unshare_sheet"));
}

void AppDatabase::leaveSharedCampaign(const QString& campaignUuid)
{
    // The kind limits the delete to the joined campaign; an item of another kind with the same
    // uuid stays.
    Statement(ready(), "DELETE FROM shared_items WHERE kind = ? AND uuid = ?")
        .bindAll(QStringLiteral("campaign_joined"), campaignUuid)
        .run();
    notify({StoreTable::sharedItems});
    enqueueOutbox(shareType, campaignUuid, QStringLiteral("leave_campaign"));
}

std::unique_ptr<LiveQuery<std::vector<SharedItem>>> AppDatabase::watchSharedItems()
{
    // A stored time that does not read falls back to the clock.
    return watch({StoreTable::sharedItems, StoreTable::clock}, [this] {
        Statement statement(ready(),
                            "SELECT * FROM shared_items ORDER BY updated_at DESC, name COLLATE NOCASE ASC");
        std::vector<SharedItem> items;
        while (statement.step())
            items.push_back(SharedItem::fromMap(statement.row(), m_clock));
        return items;
    });
}

// --- Notifications ---

void AppDatabase::markNotificationRead(const AppNotification& notification)
{
    ready();
    // An already read notification causes no write, notice or outbox entry.
    if (notification.isRead)
        return;
    // The local row is found by id, while the outbox key uses remoteId; the two numbers must not
    // be swapped.
    Statement(ready(), "UPDATE notifications SET is_read = 1 WHERE id = ?").bindAll(notification.id).run();
    notify({StoreTable::notifications});
    enqueueOutbox(notificationType, notificationKey(notification), QStringLiteral("mark_read"));
}

void AppDatabase::deleteNotification(const AppNotification& notification)
{
    Statement(ready(), "DELETE FROM notifications WHERE id = ?").bindAll(notification.id).run();
    notify({StoreTable::notifications});
    enqueueOutbox(notificationType, notificationKey(notification), QStringLiteral("delete"));
}

void AppDatabase::markAllNotificationsRead()
{
    Statement(ready(), "UPDATE notifications SET is_read = 1").run();
    notify({StoreTable::notifications});
    // One entry under the key "all" stands for every notification, instead of one for each row.
    enqueueOutbox(notificationType, QStringLiteral("all"), QStringLiteral("mark_all_read"));
}

std::unique_ptr<LiveQuery<std::vector<AppNotification>>> AppDatabase::watchNotifications()
{
    // A stored time that does not read falls back to the clock.
    return watch({StoreTable::notifications, StoreTable::clock}, [this] {
        Statement statement(ready(), "SELECT * FROM notifications ORDER BY created_at DESC");
        std::vector<AppNotification> notifications;
        while (statement.step())
            notifications.push_back(AppNotification::fromMap(statement.row(), m_clock));
        return notifications;
    });
}

} // namespace rurevuru
