#pragma once

#include "platform/random_source.h"

#include <QList>

#include <cassert>
#include <utility>

namespace rurevuru {

class StateContainer;

// The one random source of every game: the platform's, so that every game's draws interleave
// on one sequence and tests script them all in one place.
RandomSource& rng(StateContainer& container);

// One element of a non-empty list, uniformly.
template <typename T> const T& pick(RandomSource& random, const QList<T>& items)
{
    assert(!items.isEmpty());
    return items.at(random.nextInt(int(items.size())));
}

// Shuffles in place: Fisher–Yates from the back, one draw per position.
template <typename T> void shuffleInPlace(RandomSource& random, QList<T>& items)
{
    for (qsizetype i = items.size() - 1; i > 0; --i) {
        const int j = random.nextInt(int(i) + 1);
        std::swap(items[i], items[j]);
    }
}

// A shuffled copy; the argument stays as it was.
template <typename T> QList<T> shuffled(RandomSource& random, QList<T> items)
{
    shuffleInPlace(random, items);
    return items;
}

} // namespace rurevuru
