#pragma once

#include "state/state_value.h"

#include <utility>

namespace rurevuru {

// A value that is simply held: a plain value, a switch, or the base of a controller
// (a controller derives from Value<T> and calls set() from its operations).
// set() always signals, even with an equal value, so watchers can be asked to repaint.
template <typename T> class Value : public StateValue
{
public:
    explicit Value(T initial = T{}) : m_value(std::move(initial)) {}

    const T& get() const { return m_value; }

    void set(T value)
    {
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};

// A switch: a flag that starts false and that screens set and read.
using Switch = Value<bool>;

} // namespace rurevuru
