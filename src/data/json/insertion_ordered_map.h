#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace rurevuru {

// A small map from text to V that keeps its keys in the order they were first
// inserted, like the JSON object it is read from and written back to. Replacing the
// value of a key keeps the key's place.
template <typename V> class InsertionOrderedMap
{
public:
    using Item = std::pair<QString, V>;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(std::initializer_list<Item> items)
    {
        for (const Item& item : items)
            insert(item.first, item.second);
    }

    const V* find(const QString& key) const
    {
        for (const Item& item : m_items)
            if (item.first == key)
                return &item.second;
        return nullptr;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }

    void insert(const QString& key, V value)
    {
        for (Item& item : m_items)
            if (item.first == key) {
                item.second = std::move(value);
                return;
            }
        m_items.emplace_back(key, std::move(value));
    }

    void remove(const QString& key)
    {
        std::erase_if(m_items, [&key](const Item& item) { return item.first == key; });
    }

    bool isEmpty() const { return m_items.empty(); }
    int size() const { return int(m_items.size()); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const InsertionOrderedMap&) const = default;

private:
    std::vector<Item> m_items;
};

} // namespace rurevuru
