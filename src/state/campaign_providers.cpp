/*
 * Turns three store queries into stream values: the campaign list, one member list that is not
 * narrowed to a campaign, and a single campaign looked up by uuid.
 */
#include "state/campaign_providers.h"

#include "data/store/campaigns.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

namespace rurevuru {

const Provider<StreamValue<std::vector<Campaign>>> campaignsProvider(
    "campaignsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Campaign>>(c,
                                                  [](AppDatabase& db) { return store::watchCampaigns(db); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<CampaignMember>>> campaignMembersProvider(
    "campaignMembersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CampaignMember>>(
            c, [](AppDatabase& db) { return store::watchAllMembers(db); });
    },
    Keep::whileWatched);

const Family<StreamValue<std::optional<Campaign>>, QString>
    campaignProvider("campaignProvider", [](StateContainer& c, const QString& uuid) {
        // The uuid is captured by copy because the query lambda is handed on to the stream, while
        // the parameter is only a reference to the caller's key.
        return storeStream<std::optional<Campaign>>(
            c, [uuid](AppDatabase& db) { return store::watchCampaign(db, uuid); });
    });

} // namespace rurevuru
