#pragma once

#include "state/stream_value.h"

#include <memory>

namespace rurevuru::test {

// A stream source driven by hand: source() hands out a StreamSource that records
// every start and cancel; push() and fail() deliver into the latest started sink.
template <typename T> class FakeStreamSource
{
public:
    StreamSource<T> source()
    {
        auto shared = m_shared;
        return [shared](Sink<T> sink) {
            ++shared->starts;
            shared->sink = std::move(sink);
            shared->running = true;
            return Subscription([shared] {
                ++shared->cancels;
                shared->running = false;
            });
        };
    }

    void push(T data) { m_shared->sink.data(std::move(data)); }
    void fail(const QString& message) { m_shared->sink.error(message); }

    int starts() const { return m_shared->starts; }
    int cancels() const { return m_shared->cancels; }
    bool running() const { return m_shared->running; }

private:
    struct Shared
    {
        Sink<T> sink;
        int starts = 0;
        int cancels = 0;
        bool running = false;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

} // namespace rurevuru::test
