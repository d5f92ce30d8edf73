#pragma once

#include "state/async_state.h"
#include "state/state_value.h"

#include <functional>

namespace rurevuru {

// Where a source delivers: results and at most one failure.
template <typename T> struct Sink
{
    std::function<void(T)> data;
    std::function<void(QString)> error;
};

// The common part of stream and future values: an AsyncState that signals on change.
template <typename T> class AsyncValue : public StateValue
{
public:
    const AsyncState<T>& state() const { return m_state; }
    // How many results were delivered: the latest data is the same object, unchanged, for as
    // long as this stays the same.
    quint64 deliveries() const { return m_deliveries; }

protected:
    void deliverData(T data)
    {
        m_state.setData(std::move(data));
        ++m_deliveries;
        emit changed();
    }
    void deliverError(QString message)
    {
        m_state.setError(std::move(message));
        emit changed();
    }
    void markLoading()
    {
        m_state.setLoading();
        emit changed();
    }

private:
    AsyncState<T> m_state;
    quint64 m_deliveries = 0;
};

} // namespace rurevuru
