#pragma once

#include "data/store/live_query.h"
#include "ui/list_move_plan.h"
#include "ui/list_row_roles.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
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

    // The same, taking the items: an empty model (a page's first list) moves them in.
    void apply(std::vector<Item>&& items)
    {
        if (m_items.empty() && !items.empty() && fillEmpty(items))
            return;
        apply(std::as_const(items));
    }

    // Applies every result the query delivers, and its current one if it has one.
    void follow(LiveQuery<std::vector<Item>>& query)
    {
        connect(&query, &LiveQueryBase::resultReady, this, [this, q = &query] { apply(q->result()); });
        if (query.hasResult())
            apply(query.result());
    }

    // Follows a list that has the shown keys in the shown order, row by row, without
    // building it: `keyAt(row)` is the row's key, `fits(row, shown)` whether the shown item
    // still holds and `make(row)` the item when it does not. Only rows that changed are
    // built and announced. False, with nothing done, when the count or a key differs.
    template <typename KeyAt, typename Fits, typename Make>
    bool patchInPlace(std::size_t count, KeyAt keyAt, Fits fits, Make make)
    {
        if (count != m_keys.size())
            return false;
        for (std::size_t row = 0; row < count; ++row) {
            if (keyAt(row) != m_keys[row])
                return false;
        }
        int runStart = -1;
        for (std::size_t row = 0; row < count; ++row) {
            Item& shown = m_items[row];
            if (!fits(row, shown)) {
                shown = make(row);
                if (runStart < 0)
                    runStart = int(row);
            } else if (runStart >= 0) {
                emit dataChanged(index(runStart), index(int(row) - 1));
                runStart = -1;
            }
        }
        if (runStart >= 0)
            emit dataChanged(index(runStart), index(int(count) - 1));
        return true;
    }

    // Shows `count` rows: patched in place when the same keys are shown in the same order,
    // else all made by `make` and applied. True when the number of rows changed (a list
    // that fits its height to its rows measures itself again then).
    template <typename KeyAt, typename Fits, typename Make>
    bool patchOrApply(std::size_t count, KeyAt keyAt, Fits fits, Make make)
    {
        if (patchInPlace(count, keyAt, fits, make))
            return false;
        std::vector<Item> rows;
        rows.reserve(count);
        for (std::size_t row = 0; row < count; ++row)
            rows.push_back(make(row));
        const int before = rowCount();
        apply(std::move(rows));
        return rowCount() != before;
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
    // All rows new: one insertion of the whole list; false, with nothing done, when a key
    // comes twice.
    bool fillEmpty(std::vector<Item>& items)
    {
        std::vector<QString> keys;
        keys.reserve(items.size());
        QSet<QString> keySet;
        keySet.reserve(qsizetype(items.size()));
        for (const Item& item : items) {
            keys.push_back(m_recipe.key(item));
            // One lookup a row: a key that comes twice leaves the set as it was.
            const qsizetype before = keySet.size();
            keySet.insert(keys.back());
            if (keySet.size() == before)
                return false;
        }
        beginInsertRows({}, 0, int(items.size()) - 1);
        m_items = std::move(items);
        m_keys = std::move(keys);
        m_keySet = std::move(keySet);
        endInsertRows();
        return true;
    }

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

    // A delivery that inserts, removes or reorders rows. Only the window between the rows
    // that kept their place at either end is compared by key, so adding or removing one
    // row of thousands looks up a handful of keys.
    template <typename List> void applyKeyed(const List& items)
    {
        const auto count = std::size_t(std::distance(std::begin(items), std::end(items)));
        std::vector<const Item*> next;
        std::vector<QString> nextKeys;
        next.reserve(count);
        nextKeys.reserve(count);
        for (const Item& item : items) {
            next.push_back(&item);
            nextKeys.push_back(m_recipe.key(item));
        }
        if (!applyWindow(next, nextKeys)) {
            keepFirstOfEachKey(next, nextKeys);
            applyWindow(next, nextKeys);
        }
        updateChanged(next);
    }

    static void keepFirstOfEachKey(std::vector<const Item*>& next, std::vector<QString>& nextKeys)
    {
        QSet<QString> seen;
        seen.reserve(qsizetype(nextKeys.size()));
        std::size_t kept = 0;
        for (std::size_t i = 0; i < nextKeys.size(); ++i) {
            if (seen.contains(nextKeys[i]))
                continue;
            seen.insert(nextKeys[i]);
            next[kept] = next[i];
            if (kept != i)
                nextKeys[kept] = std::move(nextKeys[i]);
            ++kept;
        }
        next.resize(kept);
        nextKeys.resize(kept);
    }

    // Removes, moves and inserts rows until the keys are `nextKeys`; false, with nothing
    // done, when a key comes twice in it.
    bool applyWindow(const std::vector<const Item*>& next, const std::vector<QString>& nextKeys)
    {
        const int newCount = int(nextKeys.size());
        int first = 0;
        int oldEnd = int(m_keys.size());
        int newEnd = newCount;
        while (first < oldEnd && first < newEnd && nextKeys[std::size_t(first)] == m_keys[std::size_t(first)])
            ++first;
        while (oldEnd > first && newEnd > first &&
               nextKeys[std::size_t(newEnd) - 1] == m_keys[std::size_t(oldEnd) - 1]) {
            --oldEnd;
            --newEnd;
        }
        if (moveOneInWindow(nextKeys, first, oldEnd, newEnd))
            return true;
        QHash<QString, int> oldRows;
        oldRows.reserve(oldEnd - first);
        for (int row = first; row < oldEnd; ++row)
            oldRows.insert(m_keys[std::size_t(row)], row);
        QHash<QString, int> newRows;
        newRows.reserve(newEnd - first);
        for (int row = first; row < newEnd; ++row) {
            const QString& key = nextKeys[std::size_t(row)];
            // Rows outside the window keep their keys, so an old key that is not in the
            // window is one of theirs.
            if (newRows.contains(key) || (m_keySet.contains(key) && !oldRows.contains(key)))
                return false;
            newRows.insert(key, row);
        }
        const int kept = removeRowsNotIn(newRows, first, oldEnd);
        reorder(newRows, first, kept, newEnd);
        insertRowsNotIn(oldRows, next, nextKeys, first, newEnd);
        return true;
    }

    // A window that is the old one with one row moved from one end to the other (a row
    // that a change sorts to the top, or back down) is that one move: found by walking
    // the window once, with no lookup table built. False, with nothing done, otherwise.
    bool moveOneInWindow(const std::vector<QString>& nextKeys, int first, int oldEnd, int newEnd)
    {
        if (oldEnd != newEnd || oldEnd - first < 2)
            return false;
        const auto sameRun = [&](int oldFirst, int newFirst, int count) {
            for (int i = 0; i < count; ++i) {
                if (m_keys[std::size_t(oldFirst + i)] != nextKeys[std::size_t(newFirst + i)])
                    return false;
            }
            return true;
        };
        const int count = oldEnd - first;
        int from = -1;
        int before = -1;
        if (nextKeys[std::size_t(newEnd) - 1] == m_keys[std::size_t(first)] &&
            sameRun(first + 1, first, count - 1)) {
            from = first; // the top row moved down to the window's end
            before = oldEnd;
        } else if (nextKeys[std::size_t(first)] == m_keys[std::size_t(oldEnd) - 1] &&
                   sameRun(first, first + 1, count - 1)) {
            from = oldEnd - 1; // the last row of the window moved up to its top
            before = first;
        } else {
            return false;
        }
        beginMoveRows({}, from, from, {}, before);
        const int to = from < before ? before - 1 : before;
        moveOne(m_items, from, to);
        moveOne(m_keys, from, to);
        endMoveRows();
        return true;
    }

    // Removes the rows of [first, end) whose key is not in `next`; returns how many stay.
    int removeRowsNotIn(const QHash<QString, int>& next, int first, int end)
    {
        // From the end, a run of leaving rows at a time, so the rows before stay where they are.
        for (int last = end - 1; last >= first; --last) {
            if (next.contains(m_keys[std::size_t(last)]))
                continue;
            int runFirst = last;
            while (runFirst > first && !next.contains(m_keys[std::size_t(runFirst) - 1]))
                --runFirst;
            beginRemoveRows({}, runFirst, last);
            for (int row = runFirst; row <= last; ++row)
                m_keySet.remove(m_keys[std::size_t(row)]);
            m_items.erase(m_items.begin() + runFirst, m_items.begin() + last + 1);
            m_keys.erase(m_keys.begin() + runFirst, m_keys.begin() + last + 1);
            endRemoveRows();
            end -= last - runFirst + 1;
            last = runFirst;
        }
        return end - first;
    }

    // Puts the `count` rows from `first` on into the order of their new rows.
    void reorder(const QHash<QString, int>& newRows, int first, int count, int newEnd)
    {
        if (count < 2)
            return;
        // The new rows of the rows kept, numbered 0..count-1 in their new order.
        std::vector<int> newRowOf(static_cast<std::size_t>(count));
        std::vector<int> rankAt(std::size_t(newEnd - first), -1);
        for (int i = 0; i < count; ++i) {
            newRowOf[std::size_t(i)] = newRows.value(m_keys[std::size_t(first + i)]) - first;
            rankAt[std::size_t(newRowOf[std::size_t(i)])] = 0;
        }
        int rank = 0;
        for (int& at : rankAt) {
            if (at == 0)
                at = rank++;
        }
        std::vector<int> ranks(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            ranks[std::size_t(i)] = rankAt[std::size_t(newRowOf[std::size_t(i)])];
        const auto moves = planListMoves(ranks, kMaxRowMoves);
        if (!moves) {
            relayout(ranks, first);
            return;
        }
        for (const ListMove& move : *moves) {
            const int from = first + move.from;
            const int before = first + move.before;
            beginMoveRows({}, from, from, {}, before);
            const int to = from < before ? before - 1 : before;
            moveOne(m_items, from, to);
            moveOne(m_keys, from, to);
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
    void relayout(const std::vector<int>& ranks, int first)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const int count = int(ranks.size());
        std::vector<int> rowAt(ranks.size());
        for (int i = 0; i < count; ++i)
            rowAt[std::size_t(ranks[std::size_t(i)])] = first + i;
        std::vector<Item> items;
        std::vector<QString> keys;
        items.reserve(ranks.size());
        keys.reserve(ranks.size());
        for (const int row : rowAt) {
            items.push_back(std::move(m_items[std::size_t(row)]));
            keys.push_back(std::move(m_keys[std::size_t(row)]));
        }
        std::move(items.begin(), items.end(), m_items.begin() + first);
        std::move(keys.begin(), keys.end(), m_keys.begin() + first);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before) {
            const int row = index.row();
            const bool moved = row >= first && row < first + count;
            after.append(this->index(moved ? first + ranks[std::size_t(row - first)] : row));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The rows kept are in the new order; the new ones of [first, end) go in between, a
    // run at a time.
    void insertRowsNotIn(const QHash<QString, int>& old, const std::vector<const Item*>& next,
                         const std::vector<QString>& nextKeys, int first, int end)
    {
        for (int runFirst = first; runFirst < end; ++runFirst) {
            if (old.contains(nextKeys[std::size_t(runFirst)]))
                continue;
            int last = runFirst;
            while (last + 1 < end && !old.contains(nextKeys[std::size_t(last) + 1]))
                ++last;
            std::vector<Item> added;
            added.reserve(std::size_t(last - runFirst + 1));
            for (int row = runFirst; row <= last; ++row)
                added.push_back(*next[std::size_t(row)]);
            beginInsertRows({}, runFirst, last);
            m_items.insert(m_items.begin() + runFirst, std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
            m_keys.insert(m_keys.begin() + runFirst, nextKeys.begin() + runFirst,
                          nextKeys.begin() + last + 1);
            for (int row = runFirst; row <= last; ++row)
                m_keySet.insert(nextKeys[std::size_t(row)]);
            endInsertRows();
            runFirst = last;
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
    // The same keys, to tell a key repeated in a delivery without looking at every row.
    QSet<QString> m_keySet;
};

} // namespace rurevuru
