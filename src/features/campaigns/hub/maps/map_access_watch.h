#pragma once

#include "data/documents/map_records.h"
#include "state/future_value.h"
#include "state/preference_controllers.h"
#include "state/watch_member.h"

#include <functional>

class QObject;

namespace rurevuru {

class StateContainer;

// How a campaign picture is reached (the session's header, the server root, the attachments
// folder), followed for a section: onChanged runs when the session or the server choice
// changes, after which read() gives the new access.
class MapAccessWatch
{
public:
    explicit MapAccessWatch(StateContainer& container) : m_container(container) {}

    void follow(const QObject* receiver, std::function<void()> onChanged);
    MapImageAccess read() const;

private:
    StateContainer& m_container;
    WatchMember<FutureValue<QString>> m_token;
    WatchMember<ApiEnvController> m_env;
};

} // namespace rurevuru
