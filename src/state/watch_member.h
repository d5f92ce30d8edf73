#pragma once

#include "state/state_container.h"
#include "state/watch.h"

#include <QMetaObject>
#include <QObject>
#include <type_traits>

namespace rurevuru {

// A page's watch on one value that it can point at another key later, for example
//   WatchMember<StreamValue<std::optional<Character>>> m_character;
//   m_character.follow(container(), characterProvider(uuid), this, &CharacterScreen::render);
// Following a new value lets go of the old one (a family member or a list nobody else
// watches is then released, and its live query stops) and stops calling back for it.
// Dropping the member, or reset(), lets go as well.
template <typename V> class WatchMember
{
public:
    WatchMember() = default;
    ~WatchMember() { reset(); }
    WatchMember(const WatchMember&) = delete;
    WatchMember& operator=(const WatchMember&) = delete;

    // Holds the target's value and calls onChanged (with receiver as the connection's
    // context: a member function of it, or any callable) on each of its changes.
    // Returns the value for the first read.
    template <typename Target, typename Slot>
    V& follow(StateContainer& container, const Target& target, const QObject* receiver, Slot onChanged)
    {
        static_assert(std::is_same_v<typename Target::ValueType, V>,
                      "The target holds another kind of value");
        V& value = container.read(target);
        // Taken before the old hold goes, so following the same key again keeps its value.
        WatchHandle handle(container, value);
        const QMetaObject::Connection connection =
            QObject::connect(&value, &StateValue::changed, receiver, std::move(onChanged));
        QObject::disconnect(m_connection);
        m_connection = connection;
        m_handle = std::move(handle);
        return value;
    }

    // Lets go of the value followed; nothing is called back any more.
    void reset()
    {
        QObject::disconnect(m_connection);
        m_connection = {};
        m_handle.reset();
    }

    V* get() const { return static_cast<V*>(m_handle.value()); }
    V* operator->() const { return get(); }
    V& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QMetaObject::Connection m_connection;
    WatchHandle m_handle;
};

} // namespace rurevuru
