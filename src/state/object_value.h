#pragma once

#include "state/state_value.h"

#include <memory>
#include <utility>

namespace rurevuru {

// A plain value that is one long-lived object which is neither copied nor replaced
// (the store, a service built on it). It never signals a change.
template <typename T> class ObjectValue final : public StateValue
{
public:
    explicit ObjectValue(std::unique_ptr<T> object) : m_object(std::move(object)) {}

    T& get() const { return *m_object; }

private:
    std::unique_ptr<T> m_object;
};

} // namespace rurevuru
