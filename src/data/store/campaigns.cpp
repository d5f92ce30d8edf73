/*
 * Offers the campaign and member calls as free functions over a store passed in by reference,
 * which keeps the full AppDatabase definition out of the code that calls them. Each forwards to
 * one member and adds no check or state of its own. The watch functions hand the live query over
 * to the caller, who owns it through the unique_ptr.
 */
#include "data/store/campaigns.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

Campaign createCampaign(AppDatabase& db, const QString& name, const QString& notes, const QString& dataJson)
{
    return db.createCampaign(name, notes, dataJson);
}

void saveCampaign(AppDatabase& db, const Campaign& campaign, const QString& dataJson)
{
    db.saveCampaign(campaign, dataJson);
}

void deleteCampaign(AppDatabase& db, const QString& campaignUuid)
{
    db.deleteCampaign(campaignUuid);
}

void addMember(AppDatabase& db, const QString& campaignUuid, const QString& displayName,
               const std::optional<QString>& characterUuid, const QString& role)
{
    db.addMember(campaignUuid, displayName, characterUuid, role);
}

std::unique_ptr<LiveQuery<std::vector<Campaign>>> watchCampaigns(AppDatabase& db)
{
    return db.watchCampaigns();
}

std::unique_ptr<LiveQuery<std::optional<Campaign>>> watchCampaign(AppDatabase& db, const QString& uuid)
{
    return db.watchCampaign(uuid);
}

std::vector<CampaignMember> allMembers(AppDatabase& db)
{
    return db.allMembers();
}

std::unique_ptr<LiveQuery<std::vector<CampaignMember>>> watchAllMembers(AppDatabase& db)
{
    return db.watchAllMembers();
}

} // namespace rurevuru::store
