#pragma once

#include "state/dependencies.h"
#include "state/value.h"

#include <QDebug>
#include <exception>
#include <memory>

namespace rurevuru {

// A plain value computed from the values it watches, computed again (and signalled)
// whenever one of them changes. A recompute that throws keeps the previous value.
template <typename T> class ComputedValue final : public Value<T>
{
public:
    using Compute = std::function<T(Dependencies&)>;

    ComputedValue(StateContainer& container, Compute compute)
        : ComputedValue(container, std::move(compute), std::make_unique<Dependencies>(container))
    {}

private:
    ComputedValue(StateContainer& container, Compute compute, std::unique_ptr<Dependencies> deps)
        : Value<T>(compute(*deps)), m_container(container), m_compute(std::move(compute)),
          m_deps(std::move(deps))
    {
        m_deps->connectAll(this, [this] { recompute(); });
    }

    void recompute()
    {
        auto deps = std::make_unique<Dependencies>(m_container);
        try {
            T next = m_compute(*deps);
            m_deps = std::move(deps);
            m_deps->connectAll(this, [this] { recompute(); });
            this->set(std::move(next));
        } catch (const std::exception& e) {
            // Runs from a change signal: nothing may escape into the event loop.
            qWarning() << "Recomputing" << this->objectName() << "failed:" << e.what();
        }
    }

    StateContainer& m_container;
    Compute m_compute;
    std::unique_ptr<Dependencies> m_deps;
};

} // namespace rurevuru
