#pragma once

#include "data/sqlite_statement.h"

#include <QString>
#include <string_view>
#include <vector>

namespace rurevuru {

// What one announced change touched, as far as its writer could tell. Most writers cannot
// (a pull, an import, several tables at once) and announce a change to anything; a few hot
// ones name the one row they wrote, so that live queries over other rows need not read
// the store again.
struct StoreChange
{
    // The table written; empty when anything may have changed.
    std::string_view table;
    // The row's uuid.
    QString key;
    // Every column the write set, with the values exactly as stored; empty when the row
    // changed in ways the writer does not list.
    RowMap written;

    bool isScoped() const { return !table.empty(); }
};

// The changes announced after some event, oldest first. The pointers stay valid until the
// next change is announced.
using StoreChanges = std::vector<const StoreChange*>;

// The refresher of a live query that reads nothing but these tables (string literals) and
// nothing else that moves, such as the clock: changes to other tables leave its result as
// it is, and any change to one of these reads the store again.
struct ReadsOnly
{
    std::vector<std::string_view> tables;

    template <typename Result> bool operator()(Result&, const StoreChanges& changes) const
    {
        for (const StoreChange* change : changes) {
            for (std::string_view table : tables) {
                if (change->table == table)
                    return false;
            }
        }
        return true;
    }
};

} // namespace rurevuru
