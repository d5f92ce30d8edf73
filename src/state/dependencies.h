#pragma once

#include "state/state_container.h"

#include <functional>
#include <vector>

namespace rurevuru {

// The values one computation watched. A computed or future value hands a fresh
// Dependencies to each run of its recipe; the recipe reads what it needs through
// watch(), and any later change of those values runs the recipe again.
class Dependencies
{
public:
    explicit Dependencies(StateContainer& container) : m_container(container) {}
    ~Dependencies() { disconnectAll(); }
    Dependencies(const Dependencies&) = delete;
    Dependencies& operator=(const Dependencies&) = delete;

    StateContainer& container() const { return m_container; }

    template <typename Target> typename Target::ValueType& watch(const Target& target)
    {
        auto& value = m_container.read(target);
        m_handles.emplace_back(m_container, value);
        return value;
    }

    // Calls onChange, in context's thread and lifetime, when any watched value changes.
    void connectAll(QObject* context, const std::function<void()>& onChange)
    {
        for (const WatchHandle& handle : m_handles)
            if (StateValue* value = handle.value())
                m_connections.push_back(QObject::connect(value, &StateValue::changed, context, onChange));
    }

private:
    void disconnectAll()
    {
        for (const auto& connection : m_connections)
            QObject::disconnect(connection);
        m_connections.clear();
    }

    StateContainer& m_container;
    std::vector<WatchHandle> m_handles;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace rurevuru
