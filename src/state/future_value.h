#pragma once

#include "state/async_value.h"
#include "state/dependencies.h"

#include <QPointer>
#include <exception>
#include <memory>

namespace rurevuru {

// The value of one asynchronous read: loading until the recipe delivers into its
// sink (now or later), then the result or the error. Only the first delivery of a
// run counts. The read runs again only when a value it watched changes.
template <typename T> class FutureValue final : public AsyncValue<T>
{
public:
    using Start = std::function<void(Dependencies&, Sink<T>)>;

    FutureValue(StateContainer& container, Start start) : m_container(container), m_start(std::move(start))
    {
        run();
    }

private:
    void run()
    {
        const int generation = ++m_generation;
        QPointer<FutureValue> self(this);
        auto settle = [self, generation]() {
            if (!self || self->m_generation != generation)
                return false;
            ++self->m_generation; // the first delivery wins
            return true;
        };
        Sink<T> sink{[self, settle](T data) {
                         if (settle())
                             self->deliverData(std::move(data));
                     },
                     [self, settle](QString message) {
                         if (settle())
                             self->deliverError(std::move(message));
                     }};
        auto deps = std::make_unique<Dependencies>(m_container);
        try {
            m_start(*deps, sink);
        } catch (const std::exception& e) {
            sink.error(QString::fromUtf8(e.what()));
        }
        m_deps = std::move(deps);
        m_deps->connectAll(this, [this] {
            this->markLoading();
            run();
        });
    }

    StateContainer& m_container;
    Start m_start;
    std::unique_ptr<Dependencies> m_deps;
    int m_generation = 0;
};

} // namespace rurevuru
