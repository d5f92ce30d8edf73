/*
 * Keeps the background names in a function-local static list, built on the first call and returned
 * by reference to every caller after that.
 */
#include "rules/rules.h"

namespace rurevuru {

const QStringList& backgroundNames()
{
    // clang-format off
    static const QStringList table = {
        "Acolyte",
        "Charlatan",
        "Criminal",
        "Entertainer",
        "Folk Hero",
        "Guild Artisan",
        "Hermit",
        "Noble",
        "Outlander",
        "Sage",
        "Sailor",
        "Soldier",
        "Urchin",
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
