#pragma once

#include <QPointer>
#include <vector>

namespace rurevuru {

class RemoteRequest;

// The requests started for one signed-in session. A session ends once (Log out, another
// account's sign-in, the server ending it): its requests still in flight are aborted then,
// and whoever handles a reply asks `ended()` before writing anything, since a reply can
// already be on its way (read on a worker) when the session ends. Lives on the interface
// thread.
class RequestSession final
{
public:
    bool ended() const { return m_ended; }
    // Aborts every request of the session still in flight; later ones are aborted as they
    // start.
    void end();
    // Called for each request started for the session.
    void track(RemoteRequest* request);

private:
    bool m_ended = false;
    std::vector<QPointer<RemoteRequest>> m_inFlight;
};

} // namespace rurevuru
