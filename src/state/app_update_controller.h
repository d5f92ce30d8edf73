#pragma once

#include "data/remote/app_update.h"
#include "state/value.h"

#include <QFuture>
#include <optional>

namespace rurevuru {

class StateContainer;

// Asks the server whether a newer version exists and holds the offer while it has not
// been dismissed. Checks once when made and again on every change of the server choice
// and of the session, and after every pull of the account; a check asked for while one runs is dropped, and a
// failed check leaves the value as it was, silently. Lives on the interface thread.
class AppUpdateController final : public Value<std::optional<AppUpdateInfo>>
{
public:
    static const QString dismissedKey; // "update_dismissed_version"

    explicit AppUpdateController(StateContainer& container);

    // Stores the offered version as dismissed, then offers nothing. Does nothing while
    // nothing is offered. A failed write reaches the caller and leaves the offer.
    void dismiss();

    // One check; finishes when it has ended (at once when dropped). Never fails.
    QFuture<void> check();
    bool checking() const { return m_checking; }

private:
    StateContainer& m_container;
    bool m_checking = false;
};

} // namespace rurevuru
