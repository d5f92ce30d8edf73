#include "state/state_container.h"

#include <QString>
#include <algorithm>

namespace rurevuru {
namespace {

// Parks a watch handle on its owner, so the hold goes when the owner goes.
class WatchKeeper final : public QObject
{
public:
    WatchKeeper(QObject* owner, WatchHandle handle) : QObject(owner), m_handle(std::move(handle)) {}

private:
    WatchHandle m_handle;
};

} // namespace

StateContainer::StateContainer(QObject* parent) : QObject(parent) {}

StateContainer::~StateContainer()
{
    teardown();
}

void StateContainer::teardown()
{
    // A disposer that reads a value creates it again; the loop tears that one down too.
    while (!m_created.empty()) {
        std::unique_ptr<Entry> entry = std::move(m_created.back());
        m_created.pop_back();
        destroy(std::move(entry));
    }
    m_singletons.clear();
    m_families.clear();
}

StateValue& StateContainer::create(const char* name, const ErasedCreate& make, std::function<void()> forget)
{
    std::unique_ptr<StateValue> value = make();
    if (!value)
        throw std::logic_error(std::string("State value recipe gave nothing: ") + name);
    value->setObjectName(QString::fromUtf8(name));
    auto entry = std::make_unique<Entry>();
    entry->value = std::move(value);
    entry->forget = std::move(forget);
    StateValue& result = *entry->value;
    m_entries.emplace(&result, entry.get());
    // Appended only now: whatever the recipe read was created, and appended, first.
    m_created.push_back(std::move(entry));
    return result;
}

void StateContainer::hold(StateValue* value)
{
    if (auto it = m_entries.find(value); it != m_entries.end())
        ++it->second->holds;
}

void StateContainer::unhold(StateValue* value)
{
    auto it = m_entries.find(value);
    if (it == m_entries.end())
        return;
    Entry* entry = it->second;
    if (--entry->holds <= 0 && entry->forget)
        scheduleReleaseCheck(value);
}

void StateContainer::scheduleReleaseCheck(StateValue* value)
{
    // Deferred so that a watcher that lets go and takes hold again in the same turn
    // (a screen rebuilding its watches) keeps the member it had.
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<StateValue>(value)] {
            if (guard)
                releaseIfUnwatched(guard.data());
        },
        Qt::QueuedConnection);
}

void StateContainer::releaseIfUnwatched(StateValue* value)
{
    auto it = m_entries.find(value);
    if (it == m_entries.end() || it->second->holds > 0 || !it->second->forget)
        return;
    auto pos = std::find_if(m_created.begin(), m_created.end(),
                            [value](const std::unique_ptr<Entry>& e) { return e->value.get() == value; });
    std::unique_ptr<Entry> entry = std::move(*pos);
    m_created.erase(pos);
    destroy(std::move(entry));
}

void StateContainer::destroy(std::unique_ptr<Entry> entry)
{
    StateValue* value = entry->value.get();
    if (entry->forget)
        entry->forget();
    else
        std::erase_if(m_singletons, [value](const auto& slot) { return slot.second == value; });
    value->runDisposers();
    // Unregistered before it is deleted: the holds it keeps on other values are
    // dropped during its destruction, and those must not find it any more.
    m_entries.erase(value);
    entry->value.reset();
}

void StateContainer::keepUntilDestroyed(QObject* owner, WatchHandle handle)
{
    new WatchKeeper(owner, std::move(handle));
}

void StateContainer::throwCycle(const char* name)
{
    throw std::logic_error(std::string("State value reads itself while being created: ") + name);
}

WatchHandle::WatchHandle(StateContainer& container, StateValue& value)
    : m_container(&container), m_value(&value)
{
    container.hold(&value);
}

WatchHandle::WatchHandle(WatchHandle&& other) noexcept
    : m_container(std::exchange(other.m_container, nullptr)), m_value(std::exchange(other.m_value, nullptr))
{}

WatchHandle& WatchHandle::operator=(WatchHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        m_container = std::exchange(other.m_container, nullptr);
        m_value = std::exchange(other.m_value, nullptr);
    }
    return *this;
}

void WatchHandle::reset()
{
    if (m_container && m_value)
        m_container->unhold(m_value.data());
    m_container = nullptr;
    m_value = nullptr;
}

} // namespace rurevuru

#include "moc_state_container.cpp"
