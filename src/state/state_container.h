#pragma once

#include "state/provider.h"
#include "state/state_value.h"
#include "state/watch.h"

#include <QObject>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace rurevuru {

// Holds the application-wide values. Rules:
// - A value is created on its first read or watch, by its provider's recipe (or by
//   an override given before that read), and belongs to this container.
// - Values are torn down in reverse order of creation, at teardown() or when the
//   container is destroyed; a value's disposers run just before it goes.
// - Plain providers live until teardown, unless declared Keep::whileWatched: such a
//   value is released like a family member once its last watch has gone (a value that
//   has only ever been read stays). A family member lives while something
//   watches it: when it has no watch left, it is released once control is back in
//   the event loop (unless it has been watched again by then). A read alone does not
//   hold a member, so a member that is only read lasts until the event loop runs.
//   Reading or watching its key later creates it afresh.
// - Watching is counted: watch() returns a Watch handle that holds the value until it
//   goes, or the owner form holds it until the owner QObject is destroyed.
//
// Declaring and using values:
//   // header:  extern const Provider<Switch> pinsRailCollapsedProvider;
//   const Provider<Switch> pinsRailCollapsedProvider("pinsRailCollapsedProvider",
//       [](StateContainer&) { return std::make_unique<Switch>(); });
//   const Family<StreamValue<std::optional<Campaign>>, QString> campaignProvider("campaignProvider",
//       [](StateContainer& c, const QString& uuid) {
//           AppDatabase& db = ...; // read from databaseProvider
//           return std::make_unique<StreamValue<std::optional<Campaign>>>(
//               liveQuerySource([&db, uuid] { return db.watchCampaign(uuid); }));
//       });
//
//   bool collapsed = container.read(pinsRailCollapsedProvider).get();       // read
//   auto& campaign = container.watch(campaignProvider(uuid), this, [this] { // watch
//       refresh();
//   });
class StateContainer : public QObject
{
    Q_OBJECT

public:
    explicit StateContainer(QObject* parent = nullptr);
    ~StateContainer() override;

    template <typename V> V& read(const Provider<V>& provider);
    template <typename V, typename Key> V& read(const FamilyMember<V, Key>& member);

    // A counted hold on the value; connect to its changed() signal to follow it.
    template <typename Target> Watch<typename Target::ValueType> watch(const Target& target)
    {
        auto& value = read(target);
        return Watch<typename Target::ValueType>(WatchHandle(*this, value));
    }

    // Holds the value until owner is destroyed and calls onChanged (with owner as the
    // connection's context) on every change. Returns the value for the first read.
    template <typename Target, typename Slot>
    typename Target::ValueType& watch(const Target& target, QObject* owner, Slot onChanged)
    {
        if (!owner)
            throw std::logic_error("A watch needs an owner");
        auto& value = read(target);
        connect(&value, &StateValue::changed, owner, std::move(onChanged));
        keepUntilDestroyed(owner, WatchHandle(*this, value));
        return value;
    }

    // Whether the value exists now; never creates it.
    template <typename V> bool contains(const Provider<V>& provider) const
    {
        return m_singletons.count(&provider) != 0;
    }
    template <typename V, typename Key> bool contains(const FamilyMember<V, Key>& member) const;

    // Replaces a provider's recipe in this container (tests, and the program's own
    // seams). Must come before the first read.
    template <typename V> void override(const Provider<V>& provider, typename Provider<V>::Create create);
    template <typename V, typename Key>
    void override(const Family<V, Key>& family, typename Family<V, Key>::Create create);

    // Destroys every value, last created first. Also run by the destructor.
    void teardown();

    // The number of values alive now.
    int valueCount() const { return int(m_created.size()); }

private:
    friend class WatchHandle;

    using ErasedCreate = std::function<std::unique_ptr<StateValue>()>;

    struct Entry
    {
        std::unique_ptr<StateValue> value;
        int holds = 0;
        std::function<void()> forget; // set for released values: drops the key
    };

    struct FamilyTableBase
    {
        virtual ~FamilyTableBase() = default;
    };

    template <typename V, typename Key> struct FamilyTable final : FamilyTableBase
    {
        std::map<Key, StateValue*> members;
        std::set<Key> creating;
        typename Family<V, Key>::Create overrideCreate;
    };

    template <typename V, typename Key> FamilyTable<V, Key>& tableOf(const Family<V, Key>* family);

    StateValue& create(const char* name, const ErasedCreate& make, std::function<void()> forget);
    void hold(StateValue* value);
    void unhold(StateValue* value);
    void scheduleReleaseCheck(StateValue* value);
    void releaseIfUnwatched(StateValue* value);
    void destroy(std::unique_ptr<Entry> entry);
    void keepUntilDestroyed(QObject* owner, WatchHandle handle);
    [[noreturn]] static void throwCycle(const char* name);

    std::vector<std::unique_ptr<Entry>> m_created; // in order of creation
    std::unordered_map<const StateValue*, Entry*> m_entries;
    std::unordered_map<const void*, StateValue*> m_singletons;
    std::unordered_map<const void*, std::unique_ptr<FamilyTableBase>> m_families;
    std::unordered_map<const void*, ErasedCreate> m_overrides;
    std::set<const void*> m_creating;
};

template <typename V> V& StateContainer::read(const Provider<V>& provider)
{
    if (auto it = m_singletons.find(&provider); it != m_singletons.end())
        return static_cast<V&>(*it->second);
    if (!m_creating.insert(&provider).second)
        throwCycle(provider.name());
    struct Done
    {
        std::set<const void*>& set;
        const void* key;
        ~Done() { set.erase(key); }
    } done{m_creating, &provider};

    ErasedCreate make = [this, &provider]() -> std::unique_ptr<StateValue> {
        return provider.create()(*this);
    };
    if (auto it = m_overrides.find(&provider); it != m_overrides.end())
        make = it->second;
    std::function<void()> forget;
    if (provider.keep() == Keep::whileWatched)
        forget = [this, key = static_cast<const void*>(&provider)] { m_singletons.erase(key); };
    StateValue& value = create(provider.name(), make, std::move(forget));
    m_singletons.emplace(&provider, &value);
    return static_cast<V&>(value);
}

template <typename V, typename Key>
StateContainer::FamilyTable<V, Key>& StateContainer::tableOf(const Family<V, Key>* family)
{
    auto& slot = m_families[family];
    if (!slot)
        slot = std::make_unique<FamilyTable<V, Key>>();
    return static_cast<FamilyTable<V, Key>&>(*slot);
}

template <typename V, typename Key> V& StateContainer::read(const FamilyMember<V, Key>& member)
{
    auto& table = tableOf(member.family);
    if (auto it = table.members.find(member.key); it != table.members.end())
        return static_cast<V&>(*it->second);
    if (!table.creating.insert(member.key).second)
        throwCycle(member.family->name());
    struct Done
    {
        std::set<Key>& set;
        const Key& key;
        ~Done() { set.erase(key); }
    } done{table.creating, member.key};

    const auto& recipe = table.overrideCreate ? table.overrideCreate : member.family->create();
    ErasedCreate make = [this, &recipe, &member]() -> std::unique_ptr<StateValue> {
        return recipe(*this, member.key);
    };
    auto* tablePtr = &table;
    StateValue& value =
        create(member.family->name(), make, [tablePtr, key = member.key] { tablePtr->members.erase(key); });
    table.members.emplace(member.key, &value);
    scheduleReleaseCheck(&value);
    return static_cast<V&>(value);
}

template <typename V, typename Key> bool StateContainer::contains(const FamilyMember<V, Key>& member) const
{
    auto it = m_families.find(member.family);
    if (it == m_families.end())
        return false;
    const auto& table = static_cast<const FamilyTable<V, Key>&>(*it->second);
    return table.members.count(member.key) != 0;
}

template <typename V>
void StateContainer::override(const Provider<V>& provider, typename Provider<V>::Create create)
{
    m_overrides[&provider] = [this, create = std::move(create)]() -> std::unique_ptr<StateValue> {
        return create(*this);
    };
}

template <typename V, typename Key>
void StateContainer::override(const Family<V, Key>& family, typename Family<V, Key>::Create create)
{
    tableOf(&family).overrideCreate = std::move(create);
}

} // namespace rurevuru
