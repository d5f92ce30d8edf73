/*
 * Supplies the catalog's facts as a live query over catalog_entries. Each run reads three columns
 * per row, checks their types and reduces the row to a CatalogEntryFacts, so the JSON text is not
 * held in the result. The query function captures db by reference, so the database must outlive
 * the returned query.
 */
#include "data/catalog/catalog_facts.h"

#include "data/store/connection.h"
#include "data/store/models.h"
#include "data/store/sqlite_statement.h"
#include "data/store/watch.h"

namespace rurevuru {

std::unique_ptr<LiveQuery<std::vector<CatalogEntryFacts>>> watchCatalogFacts(AppDatabase& db)
{
    return store::watch(db, {StoreTable::catalogEntries}, [&db] {
        // The three columns the facts need, held to the rules the catalog's list reads them by.
        Statement statement(store::connection(db),
                            "SELECT kind, is_homebrew, data_json FROM catalog_entries");
        std::vector<CatalogEntryFacts> facts;
        while (statement.step()) {
            const SqlValue kind = statement.column(0);
            const SqlValue homebrew = statement.column(1);
            const SqlValue data = statement.column(2);
            // SQLite does not tie a value to its column's declared type, so each is checked; one
            // bad row throws and ends the whole read.
            if (!kind.isText())
                throw RecordTypeError("CatalogEntry", "kind", "must be text");
            if (!homebrew.isInt())
                throw RecordTypeError("CatalogEntry", "is_homebrew", "must be an integer");
            if (!data.isNull() && !data.isText())
                throw RecordTypeError("CatalogEntry", "data_json", "must be text or absent");
            // Only 1 means homebrew, and a null data_json is read as an empty object.
            facts.push_back(CatalogEntryFacts::of(kind.toText(), homebrew.toInt() == 1,
                                                  data.isNull() ? QStringLiteral("{}") : data.toText()));
        }
        return facts;
    });
}

} // namespace rurevuru
