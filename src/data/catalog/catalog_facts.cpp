#include "data/catalog/catalog_facts.h"

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"

namespace rurevuru {

std::unique_ptr<LiveQuery<std::vector<CatalogEntryFacts>>> watchCatalogFacts(AppDatabase& db)
{
    return db.watch({StoreTable::catalogEntries}, [&db] {
        // Each row is read as the catalog's list reads it, so a row that list would refuse
        // fails the counts the same way.
        Statement statement(db.ready(), "SELECT * FROM catalog_entries");
        std::vector<CatalogEntryFacts> facts;
        while (statement.step())
            facts.push_back(CatalogEntryFacts::of(CatalogEntry::fromMap(statement.row())));
        return facts;
    });
}

} // namespace rurevuru
