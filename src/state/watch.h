#pragma once

#include "state/state_value.h"

#include <QPointer>

namespace rurevuru {

class StateContainer;

// A counted hold on one value of a container. While at least one hold exists on a
// family member, the member is kept; holds on other values change nothing but are
// harmless. Destroying or resetting the handle drops the hold. A handle that outlives
// its container or its value does nothing when it goes.
class [[nodiscard]] WatchHandle
{
public:
    WatchHandle() = default;
    WatchHandle(StateContainer& container, StateValue& value);
    ~WatchHandle() { reset(); }

    WatchHandle(WatchHandle&& other) noexcept;
    WatchHandle& operator=(WatchHandle&& other) noexcept;
    WatchHandle(const WatchHandle&) = delete;
    WatchHandle& operator=(const WatchHandle&) = delete;

    StateValue* value() const { return m_value.data(); }
    void reset();

private:
    QPointer<StateContainer> m_container;
    QPointer<StateValue> m_value;
};

// The typed face of a WatchHandle, as returned by StateContainer::watch. Dropping it at
// once would let go of the value it was meant to hold, hence [[nodiscard]].
template <typename V> class [[nodiscard]] Watch
{
public:
    Watch() = default;
    explicit Watch(WatchHandle handle) : m_handle(std::move(handle)) {}

    V* get() const { return static_cast<V*>(m_handle.value()); }
    V* operator->() const { return get(); }
    V& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { m_handle.reset(); }
    WatchHandle takeHandle() { return std::move(m_handle); }

private:
    WatchHandle m_handle;
};

} // namespace rurevuru
