/*
 * Deletes a setting's row, so getSetting returns its fallback again.
 */
#include "data/store/app_database.h"

#include "data/store/sqlite_statement.h"

namespace rurevuru {

void AppDatabase::removeSetting(const QString& key)
{
    // A missing key matches no row.
    Statement(ready(), "DELETE FROM app_settings WHERE key = ?").bindAll(key).run();
}

} // namespace rurevuru
