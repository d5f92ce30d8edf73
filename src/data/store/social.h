#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <memory>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for contacts, shares and notifications, for code that needs nothing else
// of the store (see characters.h). Each does what the store's member of the same name does.
namespace store {

void removeContact(AppDatabase& db, const Contact& contact);
void toggleContactFavorite(AppDatabase& db, const Contact& contact);
void queueAddContact(AppDatabase& db, const QString& username);
std::unique_ptr<LiveQuery<std::vector<Contact>>> watchContacts(AppDatabase& db);

void queueShareSheet(AppDatabase& db, const QString& sheetUuid, const QString& identity,
                     const QString& permission);
void unshareSheet(AppDatabase& db, const QString& sheetUuid, const QString& recipientUuid);
void leaveSharedCampaign(AppDatabase& db, const QString& campaignUuid);
std::unique_ptr<LiveQuery<std::vector<SharedItem>>> watchSharedItems(AppDatabase& db);

void markNotificationRead(AppDatabase& db, const AppNotification& notification);
void deleteNotification(AppDatabase& db, const AppNotification& notification);
void markAllNotificationsRead(AppDatabase& db);
std::unique_ptr<LiveQuery<std::vector<AppNotification>>> watchNotifications(AppDatabase& db);

} // namespace store
} // namespace rurevuru
