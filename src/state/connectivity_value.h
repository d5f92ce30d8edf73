#pragma once

#include "data/sync/connectivity_controller.h"
#include "state/state_value.h"

#include <memory>

namespace rurevuru {

// The online flag as a named value: the connectivity controller, whose every change of
// the flag is a change of this value.
class ConnectivityValue final : public StateValue
{
public:
    explicit ConnectivityValue(std::unique_ptr<ConnectivityController> controller)
        : m_controller(std::move(controller))
    {
        connect(m_controller.get(), &ConnectivityController::onlineChanged, this, &StateValue::changed);
    }

    bool get() const { return m_controller->isOnline(); }
    ConnectivityController& controller() const { return *m_controller; }

private:
    std::unique_ptr<ConnectivityController> m_controller;
};

} // namespace rurevuru
