#pragma once

#include "data/sheet/sheet_data.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/table_rows.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"

#include <sqlite3.h>

namespace rurevuru::test {

// The NPC pages' fixture: cards and sheets written straight to the store.
class NpcsFixture : public ScreenFixture
{
protected:
    Npc card(const QString& name, const char* dataJson = "{}")
    {
        return db().createNpc(name, QString::fromUtf8(dataJson));
    }

    Character sheet(const QString& name, const Json& document = Json::object())
    {
        SheetData data(document);
        return db().createCharacter(true, name, data);
    }

    // Replaces a sheet's stored text, as a bad import or a broken pull might leave it.
    void storeSheetText(const QString& uuid, const QString& text)
    {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db().ready(), "UPDATE characters SET sheet_json = ? WHERE uuid = ?", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        const QByteArray body = text.toUtf8();
        const QByteArray key = uuid.toUtf8();
        sqlite3_bind_text(statement, 1, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        db().notify({StoreTable::characters});
    }

    // A card's row as stored: name, data_json and whether it is archived.
    struct StoredNpc
    {
        QString name;
        QString dataJson;
        bool archived = false;
    };
    std::optional<StoredNpc> storedNpc(const QString& uuid)
    {
        settle();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db().ready(), "SELECT name, data_json, is_archived FROM npcs WHERE uuid = ?",
                               -1, &statement, nullptr) != SQLITE_OK)
            return std::nullopt;
        const QByteArray key = uuid.toUtf8();
        sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        std::optional<StoredNpc> row;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
            };
            row = StoredNpc{text(0), text(1), sqlite3_column_int(statement, 2) != 0};
        }
        sqlite3_finalize(statement);
        return row;
    }

    static QString cellText(ListRowView* table, int row, int column) { return tableCell(table, row, column); }
    static int rowCount(ListRowView* table) { return table->model()->rowCount(); }
    // Presses a row's painted button by its name ("Open", "Edit", "Archive", the pin's tooltip).
    bool press(ListRowView* table, const QString& uuid, const QString& button)
    {
        const bool pressed = clickTableButton(table, tableRowOf(table, uuid), button);
        settle();
        return pressed;
    }
    static bool pinned(ListRowView* table, const QString& uuid)
    {
        return tableButtons(table, tableRowOf(table, uuid)).contains(QStringLiteral("Unpin from sidebar"));
    }
};

} // namespace rurevuru::test
