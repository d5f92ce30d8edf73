#pragma once

#include "data/live_query.h"
#include "ui/list_move_plan.h"
#include "ui/list_row_roles.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <concepts>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace rurevuru {

// A list model over a list that is delivered again and again (a live query's result, a
// stream value's data), for lists that can grow to thousands of rows. Each delivery is
// compared with the rows shown by key and announced as what it did: rows removed, moved
// and inserted, and dataChanged for rows whose item changed, never a reset, so a view
// keeps its selection, current row and scroll position, and one changed row repaints one
// row. A delivery with the same keys in the same order (the common case: a write
// elsewhere) is compared row by row in place, with no lookup table built.
//
//   LiveListModel<CatalogEntry> m_model{{
//       .key = [](const CatalogEntry& e) { return e.uuid; },
//       .same = [](const CatalogEntry& a, const CatalogEntry& b) { return a.name == b.name; },
//       .data = [](const CatalogEntry& e, int role) -> QVariant {
//           return role == Qt::DisplayRole ? QVariant(e.name) : QVariant();
//       },
//   }};
//   m_model.apply(entries);
//
// Short lists of widget rows use KeyedRowList instead.
template <typename Item> class LiveListModel final : public QAbstractListModel
{
public:
    struct Recipe
    {
        std::function<QString(const Item&)> key;
        // Whether a row showing `shown` still fits `item`; by default the items are equal
        // (required for items that have no ==).
        std::function<bool(const Item& shown, const Item& item)> same;
        // What the row shows for a role (Qt::DisplayRole, ListRowDetailRole,
        // Qt::AccessibleTextRole, ...); an invalid QVariant for roles it has nothing for.
        std::function<QVariant(const Item&, int role)> data;
    };

    // Above this many single-row moves, a reorder is announced as a new layout instead.
    static constexpr int kMaxRowMoves = 32;

    explicit LiveListModel(Recipe recipe, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_recipe(std::move(recipe))
    {
        if constexpr (std::equality_comparable<Item>) {
            if (!m_recipe.same)
                m_recipe.same = [](const Item& a, const Item& b) { return a == b; };
        }
        Q_ASSERT_X(m_recipe.same, "LiveListModel", "items without == need a `same` function");
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const std::size_t row = std::size_t(index.row());
        if (role == ListRowKeyRole)
            return m_keys[row];
        if (!m_recipe.data)
            return {};
        QVariant value = m_recipe.data(m_items[row], role);
        if (role == Qt::AccessibleTextRole && !value.isValid())
            return m_recipe.data(m_items[row], Qt::DisplayRole);
        return value;
    }

    // Follows a new list (any range of Item). An item whose key came earlier in the same
    // list is left out.
    template <typename List> void apply(const List& items)
    {
        if (!applyInPlace(items))
            applyKeyed(items);
    }

    // Applies every result the query delivers, and its current one if it has one.
    void follow(LiveQuery<std::vector<Item>>& query)
    {
        connect(&query, &LiveQueryBase::resultReady, this, [this, q = &query] { apply(q->result()); });
        if (query.hasResult())
            apply(query.result());
    }

    const std::vector<Item>& items() const { return m_items; }
    const Item& item(int row) const { return m_items[std::size_t(row)]; }
    const QString& keyAt(int row) const { return m_keys[std::size_t(row)]; }
    // The row shown for the key; -1 when there is none.
    int rowOf(const QString& key) const
    {
        const auto at = std::find(m_keys.begin(), m_keys.end(), key);
        return at == m_keys.end() ? -1 : int(at - m_keys.begin());
    }

private:
    // Same keys in the same order: only rows whose item changed are touched.
    template <typename List> bool applyInPlace(const List& items)
    {
        if (std::size_t(std::distance(std::begin(items), std::end(items))) != m_keys.size())
            return false;
        std::size_t row = 0;
        for (const Item& item : items) {
            if (m_recipe.key(item) != m_keys[row])
                return false;
            ++row;
        }
        updateChanged(items);
        return true;
    }

    template <typename List> void applyKeyed(const List& items)
    {
        std::vector<const Item*> next;
        std::vector<QString> nextKeys;
        QHash<QString, int> nextRows;
        const auto count = std::size_t(std::distance(std::begin(items), std::end(items)));
        next.reserve(count);
        nextKeys.reserve(count);
        nextRows.reserve(qsizetype(count));
        for (const Item& item : items) {
            QString key = m_recipe.key(item);
            if (nextRows.contains(key))
                continue;
            nextRows.insert(key, int(next.size()));
            next.push_back(&item);
            nextKeys.push_back(std::move(key));
        }
        removeRowsNotIn(nextRows);
        QHash<QString, int> kept;
        kept.reserve(qsizetype(m_keys.size()));
        for (std::size_t row = 0; row < m_keys.size(); ++row)
            kept.insert(m_keys[row], int(row));
        reorder(nextKeys, kept);
        insertRowsNotIn(kept, next, nextKeys);
        updateChanged(next);
    }

    void removeRowsNotIn(const QHash<QString, int>& nextRows)
    {
        // From the end, a run of leaving rows at a time, so the rows before stay where they are.
        for (int last = int(m_keys.size()) - 1; last >= 0; --last) {
            if (nextRows.contains(m_keys[std::size_t(last)]))
                continue;
            int first = last;
            while (first > 0 && !nextRows.contains(m_keys[std::size_t(first) - 1]))
                --first;
            beginRemoveRows({}, first, last);
            m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
            m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
            endRemoveRows();
            last = first;
        }
    }

    void reorder(const std::vector<QString>& nextKeys, const QHash<QString, int>& kept)
    {
        std::vector<int> ranks(m_keys.size());
        int rank = 0;
        for (const QString& key : nextKeys) {
            const auto at = kept.constFind(key);
            if (at != kept.constEnd())
                ranks[std::size_t(*at)] = rank++;
        }
        const auto moves = planListMoves(ranks, kMaxRowMoves);
        if (!moves) {
            relayout(ranks);
            return;
        }
        for (const ListMove& move : *moves) {
            beginMoveRows({}, move.from, move.from, {}, move.before);
            const int to = move.from < move.before ? move.before - 1 : move.before;
            moveOne(m_items, move.from, to);
            moveOne(m_keys, move.from, to);
            endMoveRows();
        }
    }

    template <typename T> static void moveOne(std::vector<T>& list, int from, int to)
    {
        if (from < to)
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }

    // A reorder too big for single moves: one layout change, persistent indexes following
    // their rows.
    void relayout(const std::vector<int>& ranks)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> rowAt(ranks.size());
        for (std::size_t row = 0; row < ranks.size(); ++row)
            rowAt[std::size_t(ranks[row])] = int(row);
        std::vector<Item> items;
        std::vector<QString> keys;
        items.reserve(ranks.size());
        keys.reserve(ranks.size());
        for (const int row : rowAt) {
            items.push_back(std::move(m_items[std::size_t(row)]));
            keys.push_back(std::move(m_keys[std::size_t(row)]));
        }
        m_items = std::move(items);
        m_keys = std::move(keys);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(ranks[std::size_t(index.row())]));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The rows left are in the new order; the new ones go in between, a run at a time.
    void insertRowsNotIn(const QHash<QString, int>& kept, const std::vector<const Item*>& next,
                         const std::vector<QString>& nextKeys)
    {
        const int count = int(next.size());
        for (int first = 0; first < count; ++first) {
            if (kept.contains(nextKeys[std::size_t(first)]))
                continue;
            int last = first;
            while (last + 1 < count && !kept.contains(nextKeys[std::size_t(last) + 1]))
                ++last;
            std::vector<Item> added;
            added.reserve(std::size_t(last - first + 1));
            for (int row = first; row <= last; ++row)
                added.push_back(*next[std::size_t(row)]);
            beginInsertRows({}, first, last);
            m_items.insert(m_items.begin() + first, std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
            m_keys.insert(m_keys.begin() + first, nextKeys.begin() + first, nextKeys.begin() + last + 1);
            endInsertRows();
            first = last;
        }
    }

    static const Item& deref(const Item& item) { return item; }
    static const Item& deref(const Item* item) { return *item; }

    // Rows with the same keys as `items`, in order: those whose item changed take the new
    // one, announced as one dataChanged per run of neighbouring rows.
    template <typename List> void updateChanged(const List& items)
    {
        int runStart = -1;
        int row = 0;
        for (const auto& entry : items) {
            const Item& item = deref(entry);
            Item& shown = m_items[std::size_t(row)];
            if (!m_recipe.same(shown, item)) {
                shown = item;
                if (runStart < 0)
                    runStart = row;
            } else if (runStart >= 0) {
                emit dataChanged(index(runStart), index(row - 1));
                runStart = -1;
            }
            ++row;
        }
        if (runStart >= 0)
            emit dataChanged(index(runStart), index(row - 1));
    }

    Recipe m_recipe;
    std::vector<Item> m_items;
    // The key of each row, kept beside it so that a delivery does not ask it again.
    std::vector<QString> m_keys;
};

} // namespace rurevuru
