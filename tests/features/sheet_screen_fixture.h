#pragma once

#include "data/app_database.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"

#include <sqlite3.h>

namespace rurevuru::test {

// The program's window, signed in, with every write of a character row counted by a
// temporary trigger, whatever writes it: the sheet page's saves are what its tests check.
class SheetScreenFixture : public ScreenFixture
{
protected:
    AppDatabase& db() const { return state().read(databaseProvider).get(); }

    void startCountingWrites()
    {
        startSignedIn();
        char* error = nullptr;
        sqlite3_exec(db().ready(),
                     "CREATE TEMP TABLE sheet_writes (uuid TEXT);"
                     "CREATE TEMP TRIGGER count_sheet_writes AFTER UPDATE ON main.characters "
                     "BEGIN INSERT INTO sheet_writes VALUES (NEW.uuid); END;",
                     nullptr, nullptr, &error);
        EXPECT_EQ(error, nullptr) << error;
        sqlite3_free(error);
    }

    int writes() const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db().ready(), "SELECT COUNT(*) FROM sheet_writes", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count;
    }
};

} // namespace rurevuru::test
