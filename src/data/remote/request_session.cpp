/*
 * Tracks in-flight requests by weak pointer so one call aborts them and any added later.
 */
#include "data/remote/request_session.h"

#include "data/remote/remote_request.h"

#include <utility>

namespace rurevuru {

void RequestSession::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Cancelling runs callbacks at once, so the loop walks a local copy that a nested track() or
    // end() cannot change.
    const std::vector<QPointer<RemoteRequest>> inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<RemoteRequest>& request : inFlight)
        if (request)
            request->cancel();
}

void RequestSession::track(RemoteRequest* request)
{
    if (request == nullptr)
        return;
    if (m_ended) {
        request->cancel();
        return;
    }
    std::erase_if(m_inFlight, [](const QPointer<RemoteRequest>& kept) { return kept.isNull(); });
    m_inFlight.emplace_back(request);
}

} // namespace rurevuru
