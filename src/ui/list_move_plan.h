#pragma once

#include <optional>
#include <vector>

namespace rurevuru {

// One row moved, in the terms of QAbstractItemModel::beginMoveRows: the row at `from`
// goes before the row that is at `before` until the move (so after the move it sits at
// `before - 1` when it moved down, at `before` when it moved up).
struct ListMove
{
    int from = 0;
    int before = 0;

    friend bool operator==(const ListMove&, const ListMove&) = default;
};

// The single-row moves that put rows into their new order while keeping the longest run
// of rows already in order where they are, so that a row dragged elsewhere costs one move
// however long the list. `ranks[i]` is the new position of the row now at i (a
// permutation of 0..n-1). The moves apply one after another, each on the order the one
// before left. None (std::nullopt) when more than `maxMoves` rows would move: a change
// that big is cheaper to announce as a new layout.
std::optional<std::vector<ListMove>> planListMoves(const std::vector<int>& ranks, int maxMoves);

} // namespace rurevuru
