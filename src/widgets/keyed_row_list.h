#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace rurevuru {

// A short list of row widgets (up to about a hundred) that follows a list delivered again
// and again, in place, inside a layout: a box layout (a `RowStackLayout` where the list runs
// long), or a layout without insertion (a `WrapLayout`) whose last items are the rows.
//
// A row belongs to its item's key, or to its position when the items have no identity of
// their own. A delivery makes rows only for new keys, brings a changed item's row up to
// date (in place when the recipe can, otherwise with a new row), leaves every other row
// alone with its focus, typed text and scroll position, and follows a new order by moving
// the rows it has: a delivery that changes one item touches one row, an unchanged one
// touches none. A row that goes is taken out of the layout and deleted once control is
// back in the event loop, since its own button may be what removed it. An empty-state
// widget, when given, shows exactly while the list is empty.
//
//   KeyedRowList<Character, CharacterRow> m_rows{column, {
//       .key = [](const Character& c) { return c.uuid; },
//       .make = [this](const Character&, int) { return new CharacterRow; },
//       .update = [](CharacterRow* row, const Character& c) { row->setCharacter(c); },
//   }};
//   m_rows.setEmptyState(m_empty);
//   m_rows.apply(characters);
//
// The rows are children of the layout's widget, which owns and deletes them.
//
// Without a layout the list leaves placing its rows to its owner (the cells of an
// `AdminTable` row, say): it keeps them by key and deletes the ones that go, later for
// widgets, at once for plain records.
template <typename Item, typename Row = QWidget> class KeyedRowList
{
public:
    struct Recipe
    {
        // The item's identity. Without one, rows belong to positions: a row is made again
        // only where the item at its position changed.
        std::function<QString(const Item&)> key;
        // A new row for the item at this position of the delivery.
        std::function<Row*(const Item&, int position)> make;
        // Brings a row up to date for its item, right after it is made and whenever its item
        // changes. Without it a changed item gets a new row.
        std::function<void(Row*, const Item&)> update;
        // What a row does as it goes, before it is hidden and deleted later (a player in it
        // stops at once, say).
        std::function<void(Row*)> leave;
        // Whether the row shown for `shown` still fits `item`; by default the items are equal
        // (items that cannot be compared always count as changed).
        std::function<bool(const Item& shown, const Item& item)> same;
    };

    // What one delivery did.
    struct Delivery
    {
        int made = 0;    // rows made for new keys or (without an update) changed items
        int updated = 0; // rows brought up to date in place
        int dropped = 0; // rows whose key went away or whose item changed
        bool moved = false;
        bool changed() const { return made > 0 || updated > 0 || dropped > 0 || moved; }
    };

    // Rows go into the layout from index `first` on, in list order; a null layout places none.
    KeyedRowList(QLayout* layout, Recipe recipe, int first = 0)
        : m_layout(layout), m_recipe(std::move(recipe)), m_first(first)
    {
        if (!m_recipe.same) {
            if constexpr (std::equality_comparable<Item>)
                m_recipe.same = [](const Item& a, const Item& b) { return a == b; };
            else
                m_recipe.same = [](const Item&, const Item&) { return false; };
        }
    }
    ~KeyedRowList()
    {
        // Widgets belong to their parent; plain records belong to the list.
        if constexpr (!std::is_base_of_v<QWidget, Row>) {
            for (Entry& entry : m_entries)
                delete entry.row;
        }
    }
    KeyedRowList(const KeyedRowList&) = delete;
    KeyedRowList& operator=(const KeyedRowList&) = delete;

    // Shows the widget (which lives wherever its owner put it, given once it is there) while
    // the list is empty.
    void setEmptyState(QWidget* empty)
    {
        m_empty = empty;
        showEmptyState();
    }

    // Follows a new list. An item whose key came earlier in the same list is left out.
    template <typename List> Delivery apply(const List& items)
    {
        Delivery delivery;
        QList<QString> previousOrder;
        if (!m_layout) {
            for (const Entry& entry : m_entries)
                previousOrder.append(entry.key);
        }
        // Rows by position need no index: the previous row at a position is at that index.
        const bool byKey = bool(m_recipe.key);
        QHash<QString, qsizetype> previous;
        if (byKey) {
            previous.reserve(qsizetype(m_entries.size()));
            for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i)
                previous.insert(m_entries[std::size_t(i)].key, i);
        }
        std::vector<bool> kept(m_entries.size(), false);
        std::vector<Entry> next;
        next.reserve(m_entries.size());
        QSet<QString> seen;
        int position = 0;
        for (const Item& item : items) {
            QString key;
            qsizetype at = -1;
            if (byKey) {
                key = m_recipe.key(item);
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                at = previous.value(key, -1);
            } else {
                at = position < qsizetype(m_entries.size()) ? position : -1;
            }
            if (at >= 0) {
                Entry& entry = m_entries[std::size_t(at)];
                if (m_recipe.same(entry.item, item)) {
                    kept[std::size_t(at)] = true;
                    next.push_back(std::move(entry));
                } else if (m_recipe.update) {
                    kept[std::size_t(at)] = true;
                    entry.item = item;
                    m_recipe.update(entry.row, item);
                    ++delivery.updated;
                    next.push_back(std::move(entry));
                } else {
                    next.push_back(makeEntry(std::move(key), item, position));
                    ++delivery.made;
                }
            } else {
                next.push_back(makeEntry(std::move(key), item, position));
                ++delivery.made;
            }
            ++position;
        }
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!kept[i]) {
                dropRow(m_entries[i].row);
                ++delivery.dropped;
            }
        }
        m_entries = std::move(next);
        bool placed = false;
        if constexpr (std::is_base_of_v<QWidget, Row>) {
            if (m_layout) {
                delivery.moved = placeRows();
                placed = true;
            }
        }
        if (!placed && delivery.made == 0 && delivery.dropped == 0) {
            for (std::size_t i = 0; i < m_entries.size() && !delivery.moved; ++i)
                delivery.moved = m_entries[i].key != previousOrder.value(qsizetype(i));
        }
        showEmptyState();
        return delivery;
    }

    // The rows, in the order of the latest list.
    QList<Row*> rows() const
    {
        QList<Row*> result;
        result.reserve(qsizetype(m_entries.size()));
        for (const Entry& entry : m_entries)
            result.append(entry.row);
        return result;
    }

    // The row shown for the key (or, for rows by position, the position as text), or null.
    Row* rowFor(const QString& key) const
    {
        for (const Entry& entry : m_entries) {
            if (entry.key == key)
                return entry.row;
        }
        return nullptr;
    }
    Row* row(int position) const { return m_entries[std::size_t(position)].row; }
    // The item the row at this position shows.
    const Item& item(int position) const { return m_entries[std::size_t(position)].item; }
    int indexOf(const Row* row) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].row == row)
                return int(i);
        }
        return -1;
    }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

private:
    struct Entry
    {
        QString key;
        Item item;
        Row* row = nullptr;
    };

    Entry makeEntry(QString key, const Item& item, int position)
    {
        if (!m_recipe.key)
            key = QString::number(position);
        Row* row = m_recipe.make(item, position);
        if (m_recipe.update)
            m_recipe.update(row, item);
        return Entry{std::move(key), item, row};
    }

    void dropRow(Row* row)
    {
        if (m_recipe.leave)
            m_recipe.leave(row);
        if constexpr (std::is_base_of_v<QWidget, Row>) {
            if (m_layout)
                m_layout->removeWidget(row);
            row->hide();
            row->deleteLater();
        } else {
            delete row;
        }
    }

    // Puts every row at its index, moving only those that are elsewhere; returns whether a
    // row that was already shown moved.
    bool placeRows()
    {
        bool moved = false;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Row* row = m_entries[i].row;
            const int at = m_first + int(i);
            QLayoutItem* there = m_layout->itemAt(at);
            if (there && there->widget() == row)
                continue;
            const bool shown = m_layout->indexOf(row) >= 0;
            if (shown) {
                m_layout->removeWidget(row);
                moved = true;
            }
            insertAt(at, row);
        }
        return moved;
    }

    void insertAt(int at, QWidget* row)
    {
        if (auto* box = qobject_cast<QBoxLayout*>(m_layout)) {
            box->insertWidget(at, row);
            return;
        }
        // Without insertion the rows after the place go to the end again, behind this one.
        QList<QWidget*> after;
        while (m_layout->count() > at) {
            QLayoutItem* item = m_layout->takeAt(at);
            after.append(item->widget());
            delete item;
        }
        m_layout->addWidget(row);
        for (QWidget* widget : after)
            m_layout->addWidget(widget);
    }

    void showEmptyState()
    {
        if (!m_empty)
            return;
        // Shown before it has a parent, the widget would open as a window of its own; it
        // shows with its parent instead.
        if (m_entries.empty() && !m_empty->parentWidget())
            return;
        m_empty->setVisible(m_entries.empty());
    }

    QLayout* m_layout;
    Recipe m_recipe;
    int m_first;
    QPointer<QWidget> m_empty;
    std::vector<Entry> m_entries;
};

// A key for an item known by identity: items that share an identity are told apart by how
// many came before them in the same list.
inline QString occurrenceKey(QHash<QString, int>& seen, const QString& identity)
{
    return identity + QLatin1Char('#') + QString::number(seen[identity]++);
}

} // namespace rurevuru
