#pragma once

#include "data/remote/request_session.h"

#include <memory>
#include <utility>

namespace rurevuru {

// The one owner of the session's requests: a request started now belongs to `current()`.
// `end()` ends that session (Log out, another account's sign-in, the server ending it),
// aborting what is still in flight for it, and begins the next one, so that no reply
// meant for the session that ended is ever taken for the next account's. Lives on the
// interface thread.
class CurrentSession final
{
public:
    CurrentSession() : m_session(std::make_shared<RequestSession>()) {}
    CurrentSession(const CurrentSession&) = delete;
    CurrentSession& operator=(const CurrentSession&) = delete;

    const std::shared_ptr<RequestSession>& current() const { return m_session; }
    void end()
    {
        const std::shared_ptr<RequestSession> ended =
            std::exchange(m_session, std::make_shared<RequestSession>());
        ended->end();
    }

private:
    std::shared_ptr<RequestSession> m_session;
};

} // namespace rurevuru
