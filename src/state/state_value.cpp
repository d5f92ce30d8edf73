#include "state/state_value.h"

#include <QDebug>
#include <exception>

namespace rurevuru {

void StateValue::runDisposers() noexcept
{
    auto disposers = std::move(m_disposers);
    m_disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) {
        try {
            (*it)();
        } catch (const std::exception& e) {
            // Teardown goes on: one failing disposer must not keep the others from running.
            qWarning() << "State value disposal failed:" << e.what();
        } catch (...) {
            qWarning() << "State value disposal failed";
        }
    }
}

} // namespace rurevuru

#include "moc_state_value.cpp"
