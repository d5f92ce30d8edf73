#pragma once

#include "data/store/app_database.h"
#include "data/json/json_util.h"

#include "data/store/app_database_test_support.h"
#include "data/sync/pulled_full_account.h"
#include "support/scoped_time_zone.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace rurevuru::test {

class PullFixture : public ::testing::Test
{
protected:
    // New York (UTC-5 in winter, UTC-4 in summer), so that a local time read or written by
    // mistake shows up.
    ScopedTimeZone zone{"America/New_York"};
    OpenStore store;

    AppDatabase& db() { return store.db; }

    void apply(std::string_view snapshot)
    {
        db().applyRemotePull(json::parse(snapshot));
        store.settle();
    }
    void applyCatalog(std::string_view reply)
    {
        db().applyCatalogPull(json::parse(reply));
        store.settle();
    }

    void exec(std::string_view sql) { execSql(db().ready(), sql); }

    // Every row of a query, columns joined by "|", NULL written as "<null>".
    QStringList rows(std::string_view sql) { return queryRows(db().ready(), sql); }
    QString one(std::string_view sql)
    {
        const QStringList all = rows(sql);
        return all.isEmpty() ? QStringLiteral("<none>") : all.first();
    }

    // Everything the account and catalog tables, settings and outbox hold, for comparing a
    // store before and after a failed apply.
    QStringList everything()
    {
        QStringList out;
        for (const char* table :
             {"characters", "campaigns", "campaign_members", "npcs", "calendar_sessions", "entity_pins",
              "contacts", "shared_items", "notifications", "encounters", "combatants", "combat_logs",
              "catalog_entries", "catalog_favorites", "app_settings", "sync_outbox"}) {
            Statement statement(db().ready(), std::string("SELECT * FROM ") + table + " ORDER BY rowid");
            while (statement.step()) {
                QStringList cells{QString::fromLatin1(table)};
                for (int i = 0; i < statement.columnCount(); ++i)
                    cells << statement.column(i).textForm();
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

} // namespace rurevuru::test
