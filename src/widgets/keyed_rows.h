#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace rurevuru {

// Keeps one row (a widget, or a table row of cells) per item of a list that is delivered
// again and again, known by the item's key. A delivery makes rows only for new keys,
// makes a row again only when its item changed, keeps every other row as it is (with its
// focus, typed text and scroll position), and follows the new order by moving rows, so
// that a delivery that changes one item touches one row and an unchanged one touches none.
//
//   KeyedRows<Character, QWidget*> m_rows{{
//       .key = [](const Character& c) { return c.uuid; },
//       .make = [this](const Character& c) { return new CharacterRow(c); },
//       .drop = [](QWidget* row) { delete row; },
//   }};
//   if (m_rows.apply(characters).changed()) ... place m_rows.rows() in order ...
template <typename Item, typename Row> class KeyedRows
{
public:
    struct Recipe
    {
        std::function<QString(const Item&)> key;
        std::function<Row(const Item&)> make;
        // Whether a row made for `shown` still fits `item`; by default the items are equal.
        std::function<bool(const Item& shown, const Item& item)> same;
        // Gets rid of a row that is no longer shown; nothing by default (for rows whose
        // owner deletes what it no longer holds).
        std::function<void(Row&)> drop;
    };

    // What one delivery did.
    struct Delivery
    {
        int made = 0;    // rows made for new keys or changed items
        int dropped = 0; // rows whose key went away or whose item changed
        bool moved = false;
        // Whether the rows or their order differ from before the delivery.
        bool changed() const { return made > 0 || dropped > 0 || moved; }
    };

    explicit KeyedRows(Recipe recipe) : m_recipe(std::move(recipe))
    {
        if (!m_recipe.same)
            m_recipe.same = [](const Item& a, const Item& b) { return a == b; };
    }
    ~KeyedRows() { clear(); }
    KeyedRows(const KeyedRows&) = delete;
    KeyedRows& operator=(const KeyedRows&) = delete;

    // Follows a new list. An item whose key came earlier in the same list is left out.
    template <typename List> Delivery apply(const List& items)
    {
        Delivery delivery;
        QHash<QString, Entry> previous;
        previous.reserve(m_entries.size());
        QList<QString> previousOrder;
        for (Entry& entry : m_entries) {
            previousOrder.append(entry.key);
            previous.insert(entry.key, std::move(entry));
        }
        m_entries.clear();
        QList<QString> order;
        QSet<QString> seen;
        for (const Item& item : items) {
            QString key = m_recipe.key(item);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            auto it = previous.find(key);
            if (it != previous.end() && m_recipe.same(it->item, item)) {
                m_entries.append(std::move(*it));
                previous.erase(it);
            } else {
                if (it != previous.end()) {
                    dropRow(it->row);
                    previous.erase(it);
                    ++delivery.dropped;
                }
                m_entries.append(Entry{key, item, m_recipe.make(item)});
                ++delivery.made;
            }
            order.append(std::move(key));
        }
        for (Entry& gone : previous) {
            dropRow(gone.row);
            ++delivery.dropped;
        }
        delivery.moved = delivery.made == 0 && delivery.dropped == 0 && order != previousOrder;
        return delivery;
    }

    // The rows, in the order of the latest list.
    QList<Row> rows() const
    {
        QList<Row> result;
        result.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            result.append(entry.row);
        return result;
    }

    // The row shown for the key; nullptr (or an empty row) when there is none.
    Row rowFor(const QString& key) const
    {
        for (const Entry& entry : m_entries) {
            if (entry.key == key)
                return entry.row;
        }
        return Row();
    }

    int size() const { return int(m_entries.size()); }

    // Drops every row.
    void clear()
    {
        for (Entry& entry : m_entries)
            dropRow(entry.row);
        m_entries.clear();
    }

private:
    struct Entry
    {
        QString key;
        Item item;
        Row row;
    };

    void dropRow(Row& row)
    {
        if (m_recipe.drop)
            m_recipe.drop(row);
    }

    Recipe m_recipe;
    QList<Entry> m_entries;
};

} // namespace rurevuru
