#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace rurevuru {

// The base of every named value held by the StateContainer. Its one signal says
// "read me again"; it carries no payload so that every kind of value shares it.
class StateValue : public QObject
{
    Q_OBJECT

public:
    ~StateValue() override = default;

    // Runs when the container tears this value down (at exit, or when an unwatched
    // family member is released), before the value is destroyed. The last one
    // registered runs first.
    void onDispose(std::function<void()> disposer) { m_disposers.push_back(std::move(disposer)); }

signals:
    void changed();

protected:
    StateValue() = default;

private:
    friend class StateContainer;
    void runDisposers() noexcept;

    std::vector<std::function<void()>> m_disposers;
};

} // namespace rurevuru
