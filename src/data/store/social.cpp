/*
 * Forwards free-function calls on contacts, shares and notifications to the AppDatabase passed in,
 * keeping no state of its own. The full AppDatabase definition is needed only here, since the
 * header merely declares the class, so callers can include that header without pulling in the
 * whole store. Results and exceptions pass through unchanged.
 */
#include "data/store/social.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

void removeContact(AppDatabase& db, const Contact& contact)
{
    db.removeContact(contact);
}

void toggleContactFavorite(AppDatabase& db, const Contact& contact)
{
    db.toggleContactFavorite(contact);
}

void queueAddContact(AppDatabase& db, const QString& username)
{
    db.queueAddContact(username);
}

// The caller owns the returned live query, as with the other watch functions here; nothing in this
// layer keeps a reference to it.
std::unique_ptr<LiveQuery<std::vector<Contact>>> watchContacts(AppDatabase& db)
{
    return db.watchContacts();
}

void queueShareSheet(AppDatabase& db, const QString& sheetUuid, const QString& identity,
                     const QString& permission)
{
    db.queueShareSheet(sheetUuid, identity, permission);
}

void unshareSheet(AppDatabase& db, const QString& sheetUuid, const QString& recipientUuid)
{
    db.unshareSheet(sheetUuid, recipientUuid);
}

void leaveSharedCampaign(AppDatabase& db, const QString& campaignUuid)
{
    db.leaveSharedCampaign(campaignUuid);
}

std::unique_ptr<LiveQuery<std::vector<SharedItem>>> watchSharedItems(AppDatabase& db)
{
    return db.watchSharedItems();
}

void markNotificationRead(AppDatabase& db, const AppNotification& notification)
{
    db.markNotificationRead(notification);
}

void deleteNotification(AppDatabase& db, const AppNotification& notification)
{
    db.deleteNotification(notification);
}

void markAllNotificationsRead(AppDatabase& db)
{
    db.markAllNotificationsRead();
}

std::unique_ptr<LiveQuery<std::vector<AppNotification>>> watchNotifications(AppDatabase& db)
{
    return db.watchNotifications();
}

} // namespace rurevuru::store
