/*
 * Fills a database in memory with the schema and the built-in catalog, then reads its rows back as
 * JSON objects in order of id, so nothing is left on the disk.
 */
#include "seed_catalog_record.h"

#include "data/store/schema.h"
#include "data/store/seed_catalog.h"
#include "data/store/sqlite_statement.h"
#include "platform/uuid_source.h"

#include <sqlite3.h>

namespace rurevuru::server {

CatalogRecord seedCatalogRecord()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open a database in memory");
    }
    CatalogRecord record{QStringLiteral("seed-1")};
    try {
        schema::create(db);
        SystemUuidSource uuids;
        seedCatalogs(db, uuids);
        // Declared inside the try block, so the statement is gone before sqlite3_close runs, which
        // refuses a connection with unfinished statements.
        Statement rows(
            db, "SELECT uuid, kind, name, source, data_json, is_homebrew FROM catalog_entries ORDER BY id");
        while (rows.step()) {
            const QString data = rows.column(4).textForm();
            // Stored data that does not parse as JSON becomes an empty object.
            record.entries.push_back(Json{{"uuid", rows.column(0).textForm().toStdString()},
                                          {"kind", rows.column(1).textForm().toStdString()},
                                          {"name", rows.column(2).textForm().toStdString()},
                                          {"source", rows.column(3).textForm().toStdString()},
                                          {"data_json", json::tryParse(data).value_or(Json::object())},
                                          {"is_homebrew", rows.column(5).textForm() == QLatin1String("1")}});
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return record;
}

} // namespace rurevuru::server
