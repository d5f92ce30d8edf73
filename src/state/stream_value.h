#pragma once

#include "state/async_value.h"
#include "state/subscription.h"

#include <QPointer>
#include <exception>

namespace rurevuru {

// A source of results: started with the sink to deliver into, it answers with the
// Subscription that stops it. A live query, a test's fake, or anything else that
// emits data and errors can be adapted into one.
template <typename T> using StreamSource = std::function<Subscription(Sink<T>)>;

// The value of a stream: loading until the first result, then the latest result.
// After an error it keeps that error, and whatever the source sends later is ignored.
// The source is started when the value is created and stopped when it is destroyed.
template <typename T> class StreamValue final : public AsyncValue<T>
{
public:
    explicit StreamValue(StreamSource<T> source) : m_source(std::move(source)) { start(); }
    ~StreamValue() override { stop(); }

    // Replaces the running source by a fresh one; the value reads loading (the latest
    // data still at hand) until the new source delivers.
    void restart()
    {
        stop();
        this->markLoading();
        start();
    }

private:
    void start()
    {
        const int generation = ++m_generation;
        QPointer<StreamValue> self(this);
        Sink<T> sink{[self, generation](T data) {
                         if (self && self->m_generation == generation)
                             self->deliverData(std::move(data));
                     },
                     [self, generation](QString message) {
                         if (self && self->m_generation == generation) {
                             ++self->m_generation; // nothing more from this source
                             self->deliverError(std::move(message));
                         }
                     }};
        try {
            m_subscription = m_source(std::move(sink));
        } catch (const std::exception& e) {
            ++m_generation;
            this->deliverError(QString::fromUtf8(e.what()));
        }
    }

    void stop()
    {
        ++m_generation;
        m_subscription.cancel();
    }

    StreamSource<T> m_source;
    Subscription m_subscription;
    int m_generation = 0;
};

} // namespace rurevuru
