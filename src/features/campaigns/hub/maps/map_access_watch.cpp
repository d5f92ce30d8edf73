/*
 * Gathers what is needed to fetch a campaign picture and reports when the session token or the API
 * environment changes. One callback serves both watches and carries no data, so the receiver calls
 * read() again, which builds the access anew from the current state.
 */
#include "features/campaigns/hub/maps/map_access_watch.h"

#include "data/remote/api_config.h"
#include "data/sync/push_sync.h"
#include "state/platform.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

namespace rurevuru {

void MapAccessWatch::follow(const QObject* receiver, std::function<void()> onChanged)
{
    const auto changed = [onChanged = std::move(onChanged)] { onChanged(); };
    m_token.follow(m_container, authTokenProvider, receiver, changed);
    m_env.follow(m_container, apiEnvProvider, receiver, changed);
}

MapImageAccess MapAccessWatch::read() const
{
    MapImageAccess access;
    // Without a followed token the header is built from an empty string.
    const QString token = m_token ? m_token->state().latestOr(QString()) : QString();
    access.authorization = maps::mapImageHeaders(token);
    if (m_env)
        access.apiRoot = ApiConfig::apiRoot(m_env->get(), m_container.read(sessionSeamsProvider).siteRoots());
    access.attachmentsFolder = PushSync::attachmentsFolderOf(m_container.read(platformProvider).folder());
    return access;
}

} // namespace rurevuru
