#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for campaigns and their members, for code that needs nothing else of the
// store (see characters.h). Each does what the store's member of the same name does.
namespace store {

Campaign createCampaign(AppDatabase& db, const QString& name, const QString& notes,
                        const QString& dataJson = QStringLiteral("{}"));
void saveCampaign(AppDatabase& db, const Campaign& campaign, const QString& dataJson);
void deleteCampaign(AppDatabase& db, const QString& campaignUuid);
void addMember(AppDatabase& db, const QString& campaignUuid, const QString& displayName,
               const std::optional<QString>& characterUuid = std::nullopt,
               const QString& role = QStringLiteral("player"));
std::unique_ptr<LiveQuery<std::vector<Campaign>>> watchCampaigns(AppDatabase& db);
std::unique_ptr<LiveQuery<std::optional<Campaign>>> watchCampaign(AppDatabase& db, const QString& uuid);
std::vector<CampaignMember> allMembers(AppDatabase& db);
std::unique_ptr<LiveQuery<std::vector<CampaignMember>>> watchAllMembers(AppDatabase& db);

} // namespace store
} // namespace rurevuru
