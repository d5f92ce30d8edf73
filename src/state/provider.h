#pragma once

#include <functional>
#include <memory>

namespace rurevuru {

class StateContainer;

// How long the container keeps a provider's value once made.
enum class Keep {
    // Until the container is torn down: controllers, the session, the router, seams.
    always,
    // Released, like a family member, once the last watch on it has gone (a value only
    // ever read stays). For values that can be rebuilt at any time, such as a list over
    // a live query, so that a list nobody shows any more stops querying.
    whileWatched,
};

// The name and recipe of one application-wide value. Providers are declared once,
// as constants whose names end in "Provider"; the container creates the value on
// its first read and keeps it, one per container, until it is torn down (or, with
// Keep::whileWatched, until nothing watches it any more).
// A provider's identity is its address, so each one must be a single object
// (declare it `extern const` in a header and define it in one source file).
template <typename V> class Provider
{
public:
    using ValueType = V;
    using Create = std::function<std::unique_ptr<V>(StateContainer&)>;

    Provider(const char* name, Create create, Keep keep = Keep::always)
        : m_name(name), m_create(std::move(create)), m_keep(keep)
    {}
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const char* name() const { return m_name; }
    const Create& create() const { return m_create; }
    Keep keep() const { return m_keep; }

private:
    const char* m_name;
    Create m_create;
    Keep m_keep;
};

template <typename V, typename Key> class Family;

// One key of a family, as handed to StateContainer::read and watch.
template <typename V, typename Key> struct FamilyMember
{
    using ValueType = V;
    const Family<V, Key>* family;
    Key key;
};

// A keyed family of values: one member per key, created on the first read of that
// key. Keys compare by value (Key needs operator<). A member that nothing watches is
// released by the container (see StateContainer), so it must not hold anything that
// cannot be rebuilt when its key is read again.
template <typename V, typename Key> class Family
{
public:
    using ValueType = V;
    using KeyType = Key;
    using Create = std::function<std::unique_ptr<V>(StateContainer&, const Key&)>;

    Family(const char* name, Create create) : m_name(name), m_create(std::move(create)) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    FamilyMember<V, Key> operator()(Key key) const { return {this, std::move(key)}; }

    const char* name() const { return m_name; }
    const Create& create() const { return m_create; }

private:
    const char* m_name;
    Create m_create;
};

} // namespace rurevuru
