#pragma once

#include "data/store/models.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// Campaigns and their members as the store holds them.
extern const Provider<StreamValue<std::vector<Campaign>>> campaignsProvider;
extern const Provider<StreamValue<std::vector<CampaignMember>>> campaignMembersProvider;

// Keyed by uuid; none while no such row exists.
extern const Family<StreamValue<std::optional<Campaign>>, QString> campaignProvider;

} // namespace rurevuru
