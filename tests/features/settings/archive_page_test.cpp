/*
 * Checks the archive settings page, from the text of a single row up to restoring a record from
 * its table. Page tests put archived records straight into the database after signing in and open
 * the page last, so that its two tables, one for sheets and one for lite NPCs, have rows to show.
 * A restore is followed through to the table, the record and the sync outbox, which is emptied
 * beforehand so that the count covers the restore alone.
 */
#include "data/sheet/sheet_data.h"
#include "features/screen_rig.h"
#include "features/settings/archive_page.h"
#include "state/character_providers.h"
#include "support/scoped_time_zone.h"
#include "theme/text_label.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_alert.h"
#include "features/settings/settings_panel_wait.h"

#include <QPushButton>

namespace rurevuru {
namespace {

TEST(ArchiveRows, TypesAndDates)
{
    // The zone is fixed because the date is shown in local time: 03:00 UTC is 22:00 the evening
    // before at UTC-5, so a row dated in UTC would be a day late.
    test::ScopedTimeZone zone("America/New_York");
    Npc npc;
    npc.uuid = QStringLiteral("n");
    npc.name = QStringLiteral("Barkeep");
    // Late on the 1st in UTC is still the 1st... and early on the 2nd is the 1st in New York.
    npc.updatedAt = *Timestamp::parse(QStringLiteral("2025-03-02T03:00:00Z"));
    // The type is trimmed and a number is turned into text. A missing, blank or null type shows a
    // dash, as does data that is not an object or not JSON at all.
    const QList<std::pair<QString, QString>> types{
        {R"({"npc_type":"Merchant"})", "Merchant"},
        {R"({"npc_type":"  Guard  "})", "Guard"},
        {R"({})", "\u2014"},
        {R"({"npc_type":"   "})", "\u2014"},
        {R"({"npc_type":null})", "\u2014"},
        {R"({"npc_type":7})", "7"},
        {R"(["npc_type"])", "\u2014"},
        {"not json", "\u2014"},
    };
    for (const auto& [data, expected] : types) {
        npc.dataJson = data;
        const ArchiveItem row = ArchivePage::liteArchiveRow(npc);
        EXPECT_EQ(row.type, expected) << data.toStdString();
        EXPECT_EQ(row.archived, QStringLiteral("Mar 1, 2025"));
    }
    Character sheet;
    sheet.uuid = QStringLiteral("c");
    sheet.name = QStringLiteral("<b>Vex</b>");
    sheet.updatedAt = *Timestamp::parse(QStringLiteral("2024-12-31T12:00:00Z"));
    const ArchiveItem row = ArchivePage::sheetArchiveRow(sheet, QStringLiteral("Full NPC sheet"));
    // Markup in a name must reach the row as typed, neither stripped nor escaped.
    EXPECT_EQ(row.name, QStringLiteral("<b>Vex</b>"));
    EXPECT_EQ(row.type, QStringLiteral("Full NPC sheet"));
    EXPECT_EQ(row.archived, QStringLiteral("Dec 31, 2024"));
}

class ArchivePageTest : public test::ScreenRig
{
protected:
    ArchivePage* open()
    {
        go(QStringLiteral("/settings/archive"));
        test::waitForSettingsPanel();
        return get<ArchivePage>(QStringLiteral("ArchivePage"));
    }
    // The record is read again after archiving, so the returned updatedAt is what the database
    // holds at that point; the restore test compares against it.
    Character archivedSheet(const QString& name, bool npc)
    {
        SheetData sheet;
        const Character made = db().createCharacter(npc, name, sheet);
        db().archiveCharacter(made);
        return *db().characterByUuid(made.uuid);
    }
    // Returns the copy made before archiving, so its archive state and time may be out of date;
    // the uuid still finds the record.
    Npc archivedNpc(const QString& name, const QString& data)
    {
        const Npc made = db().createNpc(name, data);
        db().archiveNpc(made);
        return made;
    }
    // An empty text stands for a cell of another type or without a label, so such a cell fails a
    // comparison and does not crash the test.
    static QString cellText(AdminTable* table, int row, int column)
    {
        auto* cell = qobject_cast<BodyCell*>(table->cellAt(row, column));
        return cell && cell->label() ? cell->label()->text() : QString();
    }
    static QStringList column(AdminTable* table, int column)
    {
        QStringList result;
        for (int row = 0; row < table->rowCount(); ++row)
            result << cellText(table, row, column);
        return result;
    }
    void dropOutbox() const { Statement(db().ready(), "DELETE FROM sync_outbox").run(); }
    QPushButton* restoreButton(AdminTable* table, int row) const
    {
        return table->cellAt(row, 3)->findChild<QPushButton*>(QStringLiteral("archive-restore"));
    }
};

TEST_F(ArchivePageTest, BothEmptyStates)
{
    startSignedIn();
    ArchivePage* page = open();
    EXPECT_TRUE(page->sheetsEmpty()->isVisible());
    EXPECT_EQ(page->sheetsEmpty()->titleLabel()->text(), QStringLiteral("No archived sheets"));
    EXPECT_FALSE(page->sheetsTable()->isVisible());
    EXPECT_TRUE(page->liteEmpty()->isVisible());
    EXPECT_EQ(page->liteEmpty()->messageLabel()->text(), QStringLiteral("No archived lite NPCs."));
    // The lite list's empty state has a message but no title, so titleLabel() is null here.
    EXPECT_EQ(page->liteEmpty()->titleLabel(), nullptr);
    EXPECT_FALSE(page->liteTable()->isVisible());
}

TEST_F(ArchivePageTest, CharactersComeBeforeNpcSheetsAndRestoreLeavesTheList)
{
    startSignedIn();
    archivedSheet(QStringLiteral("zed"), true);
    archivedSheet(QStringLiteral("Bree"), false);
    const Character ash = archivedSheet(QStringLiteral("ash"), false);
    archivedSheet(QStringLiteral("Aldo"), true);
    archivedNpc(QStringLiteral("Barkeep"), QStringLiteral(R"({"npc_type":"Merchant"})"));
    ArchivePage* page = open();
    AdminTable* sheets = page->sheetsTable();
    EXPECT_TRUE(sheets->isVisible());
    EXPECT_FALSE(page->sheetsEmpty()->isVisible());
    // Characters come first, then NPC sheets, each group by name without regard to case. By
    // character code Bree would come before ash, as B is 66 and a is 97.
    EXPECT_EQ(column(sheets, 0), QStringList({"ash", "Bree", "Aldo", "zed"}));
    EXPECT_EQ(column(sheets, 1), QStringList({"Character", "Character", "Full NPC sheet", "Full NPC sheet"}));
    EXPECT_EQ(column(page->liteTable(), 1), QStringList({"Merchant"}));

    dropOutbox();
    // Row 1 is Bree. Once ash in row 0 is gone, the same cell widget must be found in row 0.
    QWidget* keptRow = sheets->cellAt(1, 0);
    ASSERT_TRUE(restoreButton(sheets, 0));
    restoreButton(sheets, 0)->click();
    settle();
    EXPECT_EQ(column(sheets, 0), QStringList({"Bree", "Aldo", "zed"}));
    EXPECT_EQ(sheets->cellAt(0, 0), keptRow) << "the other rows are kept, not made again";
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'character'"), 1);
    const std::optional<Character> restored = db().characterByUuid(ash.uuid);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isArchived);
    EXPECT_EQ(restored->updatedAt, ash.updatedAt) << "a restored sheet keeps its saved time";
    EXPECT_EQ(snackBarText(), QString()) << "restoring says nothing";
}

TEST_F(ArchivePageTest, RestoringAnNpcStampsTheRestore)
{
    startSignedIn();
    const Npc npc = archivedNpc(QStringLiteral("Barkeep"), QStringLiteral("{}"));
    ArchivePage* page = open();
    EXPECT_EQ(column(page->liteTable(), 1), QStringList({"\u2014"}));
    dropOutbox();
    // Thirty hours pass between archiving and restoring, so a time left over from archiving cannot
    // be mistaken for the stamp of the restore.
    clock.advanceMillis(30LL * 3600 * 1000);
    restoreButton(page->liteTable(), 0)->click();
    settle();
    EXPECT_TRUE(page->liteEmpty()->isVisible());
    EXPECT_FALSE(page->liteTable()->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'npc'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM npcs WHERE is_archived = 0"), 1);
    Statement stamp(db().ready(), "SELECT updated_at FROM npcs WHERE uuid = ?");
    stamp.bindAll(npc.uuid);
    ASSERT_TRUE(stamp.step());
    EXPECT_EQ(*Timestamp::parse(stamp.column(0).toText()), clock.utcNow());
}

TEST_F(ArchivePageTest, AListThatCannotBeReadIsNamedNotShownAsEmpty)
{
    // The failure is set up before sign-in and before the page opens, so it is in place when the
    // page asks for its lists.
    failQuery(archivedNpcsProvider, QStringLiteral("disk I/O error"));
    startSignedIn();
    archivedSheet(QStringLiteral("Bree"), false);
    ArchivePage* page = open();
    auto* failure = get<AppAlert>(QStringLiteral("archive-failure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->message(), QStringLiteral("disk I/O error"));
    EXPECT_EQ(column(page->sheetsTable(), 0), QStringList({"Bree"})) << "the lists that were read still show";
}

} // namespace
} // namespace rurevuru
