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
    explicit ObjectValue(std::unique_ptr<T> object) : m_object(object.release(), &destroy) {}

    T& get() const { return *m_object; }

private:
    // Deleted through a function made where the value is made, so that a reader that only
    // names T (the store, forward-declared in most places) need not see its definition.
    static void destroy(T* object) { delete object; }

    std::unique_ptr<T, void (*)(T*)> m_object;
};

} // namespace rurevuru
