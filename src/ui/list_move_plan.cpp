#include "ui/list_move_plan.h"

#include <algorithm>

namespace rurevuru {
namespace {

// Which ranks belong to one longest increasing subsequence of `ranks` (patience sorting,
// n log n): those rows never move.
std::vector<bool> longestIncreasingRun(const std::vector<int>& ranks)
{
    const int n = int(ranks.size());
    std::vector<int> tails;         // tails[k]: position of the smallest tail of a run of length k+1
    std::vector<int> before(n, -1); // the position preceding each one in its run
    tails.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), ranks[i],
                                         [&ranks](int position, int rank) { return ranks[position] < rank; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(n, false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i])
        kept[ranks[i]] = true;
    return kept;
}

int positionOf(const std::vector<int>& order, int rank)
{
    return int(std::find(order.begin(), order.end(), rank) - order.begin());
}

} // namespace

std::optional<std::vector<ListMove>> planListMoves(const std::vector<int>& ranks, int maxMoves)
{
    const std::vector<bool> kept = longestIncreasingRun(ranks);
    const auto moving = std::count(kept.begin(), kept.end(), false);
    if (moving > maxMoves)
        return std::nullopt;
    std::vector<ListMove> moves;
    if (moving == 0)
        return moves;
    moves.reserve(std::size_t(moving));
    // Each moving row goes straight after the row that precedes it in the new order. Rows
    // that stay keep their relative order, and a row placed after its predecessor is never
    // separated from it again, so once every moving row is placed the order is the new one.
    std::vector<int> order = ranks;
    for (int rank = 0; rank < int(order.size()); ++rank) {
        if (kept[rank])
            continue;
        const int from = positionOf(order, rank);
        const int before = rank == 0 ? 0 : positionOf(order, rank - 1) + 1;
        if (before == from || before == from + 1)
            continue;
        moves.push_back({from, before});
        order.erase(order.begin() + from);
        order.insert(order.begin() + (from < before ? before - 1 : before), rank);
    }
    return moves;
}

} // namespace rurevuru
