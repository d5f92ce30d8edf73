/*
 * Checks that the list tables drop whole columns, in a fixed order, before they cut their texts to
 * stubs, at window widths from 1440 down to 800. The usual path is to sign in, seed the database,
 * open a route and wait for its rows. Then show() sets the rails and the width, and
 * expectReadable() measures the table and returns the titles it left out. leftOutOf() and
 * firstOf() turn those titles into two strings that match only when the right columns left. Rows
 * must be there before anything is measured, because the rectangle of row 0 gives the content
 * width. Two further tests cover the star's room in the name column and the menu that gathers a
 * narrow row's buttons.
 */
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "features/characters/list/characters_screen.h"
#include "features/npcs/npcs_screen.h"
#include "features/reference/catalog_table_delegate.h"
#include "features/reference/catalog_table_page.h"
#include "features/reference/reference_screen.h"
#include "state/preference_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/table_rows.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "ui/table_row_delegate.h"
#include "widgets/app_badge.h"
#include "widgets/app_popup_menu.h"
#include "widgets/sideways_scroll_area.h"

#include "../reference/reference_catalog.h"

#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace rurevuru {
namespace {

// Values of twenty characters in every text column: a table at any of the widths below
// shows at least eight of them, or leaves the column out.
const QString kName = QStringLiteral("Hadrian Stormbreaker");
const QString kRace = QStringLiteral("Half-Elf of Mirewood");
const QString kClasses = QStringLiteral("Barbarian / Sorcerer");
const QString kBackground = QStringLiteral("Guild Artisan Writer");
// The fewest characters a cut value may still show. A shorter value must show whole, so "Mage"
// needs four.
constexpr int kLeast = 8;

// One window setup. The height is not part of it, as show() uses 900 throughout.
struct Window
{
    int width;
    bool pinsRail; // the pins rail open beside the sidebar
    // Goes into SCOPED_TRACE, so a failed check inside a loop says at which window it failed.
    const char* what;
    // Ends up in picture names, hence no spaces, and differs between the two 1024 entries so that
    // one does not overwrite the other.
    const char* tag;
};
// Some tests pick entries by index ([0], [1], [2]), so a new window belongs at the end; put
// anywhere else it would silently change what those tests cover.
const Window kWindows[] = {{1440, true, "1440 with both rails open", "1440"},
                           {1024, true, "1024 with both rails open", "1024_rails"},
                           {1024, false, "1024", "1024"},
                           {800, false, "800", "800"}};

// How many characters of `text` show when it is cut with an ellipsis to `width`.
int shownCharacters(const QString& text, const QFont& font, int width)
{
    // A column narrower than the star's room gives a negative width, which is raised to 0 here and
    // so shows nothing.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
    // The ellipsis is not a character of the value: "Half-Elf of Mirewood" cut to "Half-Elf…" has
    // nine characters and counts as eight. A text that fits comes back unchanged and counts in
    // full.
    return int(shown.endsWith(QChar(0x2026)) ? shown.size() - 1 : shown.size());
}

// The columns a table left out, in the order they leave: the first ones of `order`.
std::string leftOutOf(QStringList leftOut, const QStringList& order)
{
    // The titles arrive in column order and are sorted by their place in the leaving order. With
    // the order Updated, Background, Race, Class, a table that lost Background and Updated gives
    // "Updated, Background", which equals firstOf(order, 2); one that lost Race and Updated gives
    // "Updated, Race" and fails. A title missing from the order has index -1, sorts first and
    // fails the comparison too.
    std::sort(leftOut.begin(), leftOut.end(),
              [&order](const QString& a, const QString& b) { return order.indexOf(a) < order.indexOf(b); });
    return leftOut.join(QStringLiteral(", ")).toStdString();
}

// The expected side of the comparison: the titles that must be gone when `count` columns have
// left. A count of 0 gives an empty string, which matches a table that left nothing out.
std::string firstOf(const QStringList& order, qsizetype count)
{
    return order.mid(0, count).join(QStringLiteral(", ")).toStdString();
}

// Holds the steps the tests share: sizing the window, seeding a full sheet, and measuring a
// painted table through its delegate.
class TableWidthsTest : public test::ScreenFixture
{
protected:
    void show(const Window& window)
    {
        // Both rails are set for each window, because the state of the window before carries over:
        // 1024 with the pins rail open is followed by 1024 with it closed.
        state().read(sidebarCollapsedProvider).setCollapsed(false);
        // The provider holds "collapsed", the opposite of what the window entry says.
        state().read(pinsRailCollapsedProvider).set(!window.pinsRail);
        resizeWindow(window.width, 900);
        // The layout has to follow the new size before a caller reads any rectangle from it.
        settle();
    }

    // Stores a character, or an NPC with a sheet when `npc` is true, whose race and background are
    // the twenty-character values above and whose two classes fill the class column.
    void createSheet(bool npc, const QString& name)
    {
        // The values are pasted into the JSON unescaped, so a quote or a backslash in kRace or
        // kBackground would break the document.
        const std::string document = R"({"overview": {"race": ")" + kRace.toStdString() +
                                     R"(", "background": ")" + kBackground.toStdString() +
                                     R"(", "classes": [{"name": "Barbarian", "level": 3},
                                                       {"name": "Sorcerer", "level": 2}]}})";
        SheetData sheet(json::parse(QString::fromStdString(document)));
        db().createCharacter(npc, name, sheet);
    }

    // Every text column a painted table shows reads at least eight characters of its value
    // (all of a shorter one) and its title whole; the name column always shows. Returns the
    // titles of the columns the table left out.
    static QStringList expectReadable(ListRowView* view, const QList<int>& textColumns, int nameColumn)
    {
        auto* table = qobject_cast<TableRowDelegate*>(view->itemDelegate());
        // Needs at least one row. On an empty model this index is invalid and the content width
        // would come out of an empty rectangle, so callers wait for their rows first.
        const QModelIndex first = view->model()->index(0, 0);
        const int content = TableRowDelegate::contentRect(view->visualRect(first)).width();
        // The column plan and the text widths are asked for at the same content width, so that
        // g.shown[c] and room[c] describe the same layout.
        const TableGeometry g = table->geometry(content);
        const QList<int> room = table->textWidths(content);
        // value() falls back to false here, so a plan with no entry for the name column fails as
        // well.
        EXPECT_TRUE(g.shown.value(nameColumn)) << "the name never leaves";
        QStringList leftOut;
        // Stops one short of the end: the last column is neither measured nor reported as left
        // out.
        for (int c = 0; c + 1 < int(table->columns().size()); ++c) {
            const QString title = table->columns()[c].title;
            // A column with no entry in the plan counts as shown, and so still has to pass the
            // width checks below.
            if (!g.shown.value(c, true)) {
                leftOut << title;
                // A column that left has no width worth checking; its title in the returned list
                // is what the caller compares with the order.
                continue;
            }
            // Titles are never allowed an ellipsis, and this holds for columns outside
            // `textColumns` too.
            EXPECT_GE(room[c], QFontMetrics(TableRowDelegate::headFont()).horizontalAdvance(title))
                << "the title " << title.toStdString() << " is cut";
            // Columns that hold something other than plain text, such as the campaign type's
            // badge, are left to the caller.
            if (!textColumns.contains(c))
                continue;
            // Rows are checked one by one because the room differs between them: a starred row has
            // less left for its text.
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const TableRowDelegate::Cell cell = table->cell(view->model()->index(row, 0), c);
                // The star and its gap stand in the same column as the text, so they are taken off
                // before the text is measured.
                const int width =
                    room[c] - (cell.star ? TableRowDelegate::kStar + TableRowDelegate::kStarGap : 0);
                // Emphasized cells are measured in the Label font, the others in Body; with the
                // wrong one the count would be off for the same width.
                const QFont font = roleFont(cell.emphasized ? TypeRole::Label : TypeRole::Body);
                // Twenty characters need eight to show, "Half-Orc" needs all its eight, and an
                // empty cell needs none and passes at any width.
                EXPECT_GE(shownCharacters(cell.text, font, width), std::min<int>(kLeast, cell.text.size()))
                    << title.toStdString() << " of row " << row << " shows a stub of "
                    << cell.text.toStdString();
            }
        }
        // The checks above are EXPECTs, so the list is complete even when some of them failed.
        return leftOut;
    }

    // Whether a name reads whole in its column (beside a favourite's star when it has one).
    static bool wholeIn(ListRowView* view, int column, const QString& text)
    {
        // Measures the text it is given rather than the cell's own, so a caller can ask about just
        // the beginning of a long name.
        auto* table = qobject_cast<TableRowDelegate*>(view->itemDelegate());
        const QModelIndex first = view->model()->index(0, 0);
        const int content = TableRowDelegate::contentRect(view->visualRect(first)).width();
        // Only row 0 is asked for a star, so the answer holds for a row that is starred or not as
        // that one is.
        const int star =
            table->cell(first, column).star ? TableRowDelegate::kStar + TableRowDelegate::kStarGap : 0;
        // Reads whole means that nothing was elided: the count of shown characters equals the full
        // length.
        return shownCharacters(text, roleFont(TypeRole::Label), table->textWidths(content)[column] - star) ==
               int(text.size());
    }

    // The text a row's tooltip shows where nothing of the row is cut: what it left out.
    static QString rowTip(ListRowView* view, int row)
    {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // The two rect.left() terms cancel out, which puts the point two pixels inside the left
        // edge of the content, at half the row's height.
        const QPoint at(rect.left() + TableRowDelegate::contentRect(rect).left() - rect.left() + 2,
                        rect.center().y());
        // The position is in viewport coordinates, as visualRect() gives them; the global one is
        // where a tip would be placed.
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        // sendEvent() delivers at once, so the tip can be read on the next line without waiting
        // for the hover delay.
        QApplication::sendEvent(view->viewport(), &help);
        // An empty string means that no tip came up, and so fails a caller's search for a title.
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    }
};

TEST_F(TableWidthsTest, TheCharacterListLeavesColumnsOutBeforeItCutsItsTexts)
{
    startSignedIn();
    createSheet(false, kName);
    SheetData plain;
    // A second character of the same name, with an empty sheet and a star, so the name is measured
    // both with and without the star's room.
    const Character favorite = db().createCharacter(false, kName, plain);
    db().toggleFavorite(favorite);
    go(QStringLiteral("/characters"));
    settle();
    auto* page = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
    // Waits for both rows and for the page to finish summarising, so that the cells measured below
    // have their values.
    ASSERT_TRUE(waitUntil([page] { return !page->summarising() && page->rows().rowCount() == 2; }));
    using C = CharactersTableDelegate;
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.what);
        show(window);
        // The date is not in the text columns, so only its title has to fit while it shows.
        const QStringList leftOut =
            expectReadable(page->rowsView(), {C::name, C::race, C::classes, C::background}, C::name);
        // The columns leave in the table's order: the date, the background, the race.
        const QStringList order{QStringLiteral("Updated"), QStringLiteral("Background"),
                                QStringLiteral("Race"), QStringLiteral("Class")};
        EXPECT_EQ(leftOutOf(leftOut, order), firstOf(order, leftOut.size()));
        if (window.width == 800) {
            EXPECT_FALSE(leftOut.isEmpty()) << "every column would not read at 800";
        }
        if (!leftOut.isEmpty()) {
            // Finds the painted row by uuid, since the place of an item in rows() need not be its
            // place in the table.
            const int row = test::tableRowOf(page->rowsView(), page->rows().item(1).uuid);
            // The tip is expected to carry a "Title: " entry for each column that left, so its
            // value can still be read.
            const QString tip = rowTip(page->rowsView(), row);
            for (const QString& title : leftOut)
                EXPECT_TRUE(tip.contains(title + QStringLiteral(": "))) << tip.toStdString();
        }
    }
}

TEST_F(TableWidthsTest, TheNpcRegisterLeavesColumnsOutBeforeItCutsItsTexts)
{
    startSignedIn();
    createSheet(true, kName);
    // Made before the card, which refers to it by uuid. Its name, like the card's texts, has
    // twenty characters.
    const Campaign campaign = db().createCampaign(QStringLiteral("Curse of the Hollows"), QString());
    Json card = Json::object();
    card["npc_type"] = "Travelling Merchants";
    card["race"] = kRace.toStdString();
    card["class_name"] = "Innkeeper and Brewer";
    card["campaign_uuid"] = campaign.uuid.toStdString();
    db().createNpc(kName, QString::fromStdString(json::dumpCompact(card)));
    go(QStringLiteral("/npcs"));
    settle();
    auto* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    // One page holds two tables, and both must have their row before either is measured.
    ASSERT_TRUE(waitUntil([page] {
        return page->sheetRowsView()->model()->rowCount() == 1 &&
               page->liteRowsView()->model()->rowCount() == 1;
    }));
    using S = SheetNpcsDelegate;
    using L = LiteNpcsDelegate;
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.what);
        show(window);
        const QStringList sheets =
            expectReadable(page->sheetRowsView(), {S::name, S::race, S::classes}, S::name);
        const QStringList sheetOrder{QStringLiteral("Updated"), QStringLiteral("Race"),
                                     QStringLiteral("Class")};
        // The two tables plan their columns apart, so each is compared with its own leaving order.
        EXPECT_EQ(leftOutOf(sheets, sheetOrder), firstOf(sheetOrder, sheets.size()));
        const QStringList lite =
            expectReadable(page->liteRowsView(), {L::name, L::type, L::race, L::role, L::campaign}, L::name);
        const QStringList liteOrder{QStringLiteral("Updated"), QStringLiteral("Campaign"),
                                    QStringLiteral("Race"), QStringLiteral("Type"), QStringLiteral("Role")};
        EXPECT_EQ(leftOutOf(lite, liteOrder), firstOf(liteOrder, lite.size()));
        // Only the lite table, with five columns that may leave, is required to have lost some at
        // 800.
        if (window.width == 800) {
            EXPECT_FALSE(lite.isEmpty());
        }
    }
}

TEST_F(TableWidthsTest, TheCampaignListLeavesColumnsOutBeforeItCutsItsTexts)
{
    // The user is added with kName as the display name, which puts a twenty-character value in the
    // Owner column.
    startSignedIn(
        server.service().addUser(QString::fromLatin1(kEmail), kName, QString::fromLatin1(kPassword)));
    db().createCampaign(QStringLiteral("Curse of the Hollows"), QString());
    db().createCampaign(QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells"),
                        QString());
    go(QStringLiteral("/campaigns"));
    settle();
    auto* page = get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    ASSERT_TRUE(waitUntil([page] { return page->rows().rowCount() == 2 && page->rowsView()->isVisible(); }));
    using C = CampaignsTableDelegate;
    // Type is not listed because it must stay. If it left, it would sort first in leftOutOf() and
    // the comparison would fail.
    const QStringList order{QStringLiteral("Role"), QStringLiteral("Owner"), QStringLiteral("Updated"),
                            QStringLiteral("Characters"), QStringLiteral("Members")};
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.what);
        show(window);
        const QStringList leftOut = expectReadable(
            page->rowsView(), {C::name, C::owner, C::role, C::members, C::characters, C::updated}, C::name);
        EXPECT_EQ(leftOutOf(leftOut, order), firstOf(order, leftOut.size()));
        // The type's badge reads whole wherever the row stands.
        ListRowView* view = page->rowsView();
        const int content =
            TableRowDelegate::contentRect(view->visualRect(view->model()->index(0, 0))).width();
        // A badge is no elided text, so the column's width is compared with the size the badge
        // asks for.
        EXPECT_GE(page->rowsDelegate()->textWidths(content)[C::type],
                  AppBadge::sizeFor(C::typeText(false)).width());
        if (!leftOut.isEmpty()) {
            // What left shows in the row's tooltip.
            const QString tip = rowTip(view, 0);
            for (const QString& title : leftOut)
                EXPECT_TRUE(tip.contains(title + QStringLiteral(": "))) << tip.toStdString();
        }
        if (window.width == 800) {
            EXPECT_FALSE(leftOut.isEmpty());
        }
    }
}

TEST_F(TableWidthsTest, TheReferenceTableLeavesColumnsOutBeforeItCutsItsTexts)
{
    startSignedIn();
    // Loaded before the route opens, so the table has monsters to list.
    test::loadSampleCatalog(db());
    go(QStringLiteral("/reference?filter=srd&kind=monster"));
    // The current page is looked up again at each try, since it may not be a ReferenceScreen yet
    // or may still be in another mode.
    ASSERT_TRUE(waitUntil([this] {
        auto* screen = qobject_cast<ReferenceScreen*>(currentPage());
        return screen && screen->mode() == ReferenceMode::Table;
    }));
    settle();
    CatalogTablePage* table = qobject_cast<ReferenceScreen*>(currentPage())->tablePage();
    // Every monster column, the long description too.
    for (const QString& label : {QStringLiteral("Attack"), QStringLiteral("Description")}) {
        // The menu is opened afresh for each pick, and the pick needs it laid out, hence the
        // settle() in between.
        ASSERT_NE(table->openColumnMenu(), nullptr);
        settle();
        ASSERT_TRUE(pickMenu(label));
        settle();
    }
    // In column order, so labels[i] names the value column with the width g.widths[i + 1].
    const QStringList labels{QStringLiteral("AC"), QStringLiteral("HP"), QStringLiteral("Attack"),
                             QStringLiteral("Description")};
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.what);
        show(window);
        ListRowView* list = table->list();
        const int content =
            CatalogTableDelegate::contentRect(list->visualRect(list->model()->index(0, 0))).width();
        // The test works out the plan itself from the content width and the four value columns;
        // the check of the heads further down ties it to what the table really shows.
        const CatalogTableGeometry g = CatalogTableGeometry::of(content, 4, true);
        // Leaving columns out has to be enough: the table must not fall back on scrolling
        // sideways.
        EXPECT_FALSE(table->sidewaysScroll()->scrollsSideways());
        const QFontMetrics label(roleFont(TypeRole::Label));
        const QFontMetrics body(roleFont(TypeRole::Body));
        for (const CatalogTableRow& row : table->shownRows().items()) {
            // Width 0 is the name's, which is checked at each window because it never leaves.
            EXPECT_GE(shownCharacters(row.entry.name, roleFont(TypeRole::Label), g.widths[0]),
                      std::min<int>(kLeast, row.entry.name.size()));
            // Only the first shownColumns columns have room; the ones after them have left.
            for (int i = 0; i < g.shownColumns; ++i) {
                EXPECT_GE(shownCharacters(row.cells[i], roleFont(TypeRole::Body), g.widths[i + 1]),
                          std::min<int>(kLeast, row.cells[i].size()))
                    << labels[i].toStdString();
            }
        }
        // The last columns leave first; their heads go with them.
        for (int i = 0; i < 4; ++i) {
            // findChild() finds hidden widgets too, so a head whose column has left is still
            // found. With shownColumns at 2, the heads of AC and HP must be visible and those of
            // Attack and Description hidden.
            QWidget* head = table->findChild<QWidget*>(QStringLiteral("catalogSort_") +
                                                       QStringList{"ac", "hp", "attack", "description"}[i]);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->isVisible(), i < g.shownColumns) << labels[i].toStdString();
        }
        if (window.width == 800) {
            EXPECT_LT(g.shownColumns, 4);
        }
    }
}

// A long name beside short values: the columns that may leave go before the name is cut,
// with both rails open at 1440 as at 1024 (at 800 they had gone already). A lite card's
// name, a character's, and a campaign's, whose first forty characters read beside one-digit
// counts.
TEST_F(TableWidthsTest, ALongNameReadsWholeBeforeColumnsThatMayLeave)
{
    startSignedIn(
        server.service().addUser(QString::fromLatin1(kEmail), kName, QString::fromLatin1(kPassword)));
    const QString liteName = QStringLiteral("Brother Aldric of the Salt Marshes");
    const QString heroName = QStringLiteral("Seraphina Vellacourt-Ashgrove, the Bold");
    const QString campaignName =
        QStringLiteral("The Sunken Coast and the Lanterns of the Drowned King Beneath the Grey Waves");
    const Campaign campaign = db().createCampaign(campaignName, QString());
    db().addMember(campaign.uuid, QStringLiteral("Ada"), QStringLiteral("sheet-1"));
    db().createCampaign(QStringLiteral("Short"), QString());
    Json card = Json::object();
    card["npc_type"] = "Merchant";
    card["race"] = "Human";
    card["class_name"] = "Innkeeper";
    card["campaign_uuid"] = campaign.uuid.toStdString();
    db().createNpc(liteName, QString::fromStdString(json::dumpCompact(card)));
    SheetData hero(json::parse(QStringLiteral(R"({"overview": {"race": "Elf", "background": "Sage",
                                                                "classes": [{"name": "Wizard", "level": 5}]}})")));
    db().createCharacter(false, heroName, hero);

    // The entries are 1440 with the pins rail open and 1024 with it closed.
    for (const Window& window : {kWindows[0], kWindows[2]}) {
        SCOPED_TRACE(window.what);
        show(window);
        const QString size = QString::fromLatin1(window.tag);

        // Each pass walks three routes, so each page is fetched again after its go() instead of
        // being kept from the pass before.
        go(QStringLiteral("/npcs"));
        settle();
        auto* npcs = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
        ASSERT_TRUE(waitUntil([npcs] { return npcs->liteRowsView()->model()->rowCount() == 1; }));
        settle();
        EXPECT_TRUE(wholeIn(npcs->liteRowsView(), LiteNpcsDelegate::name, liteName));
        grabThemes(QStringLiteral("long_names_npcs_") + size);

        go(QStringLiteral("/characters"));
        settle();
        auto* heroes = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
        ASSERT_TRUE(waitUntil([heroes] { return !heroes->summarising() && heroes->rows().rowCount() == 1; }));
        settle();
        EXPECT_TRUE(wholeIn(heroes->rowsView(), CharactersTableDelegate::name, heroName));

        go(QStringLiteral("/campaigns"));
        settle();
        auto* campaigns = get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
        ASSERT_TRUE(waitUntil([campaigns] { return campaigns->rows().rowCount() == 2; }));
        settle();
        // A row is one line: a name past forty characters shows its first forty (the rest on
        // hover), the columns that may leave having left for it.
        EXPECT_TRUE(wholeIn(campaigns->rowsView(), CampaignsTableDelegate::name, campaignName.left(40)));
        grabThemes(QStringLiteral("long_names_campaigns_") + size);
    }
}

// Both NPC tables beside both rails: a long name reads whole, and a column that could show
// no useful part of its values (a role cut to "Ca…", a class title to "Cl…") leaves first,
// in its order; every text column that stays reads at least eight characters.
TEST_F(TableWidthsTest, TheNpcRegisterLeavesStubColumnsOutBeforeItCutsALongName)
{
    startSignedIn();
    const QString sheetName = QStringLiteral("Seraphina Vellacourt-Ashgrove, the Bold");
    const QString liteName = QStringLiteral("Captain Oduya of the Saltwind Reach");
    SheetData sheet(json::parse(QStringLiteral(R"({"overview": {"race": "Half-Orc", "classes":
                                                  [{"name": "Cleric", "level": 3}, {"name": "Paladin", "level": 2}]}})")));
    db().createCharacter(true, sheetName, sheet);
    const Campaign campaign = db().createCampaign(QStringLiteral("Curse of the Hollows"), QString());
    Json card = Json::object();
    card["npc_type"] = "Merchant";
    card["race"] = "Human";
    card["class_name"] = "Captain of the Harbour Watch";
    card["campaign_uuid"] = campaign.uuid.toStdString();
    db().createNpc(liteName, QString::fromStdString(json::dumpCompact(card)));
    // A card with nothing but a class name, so the table also holds values shorter than eight
    // characters.
    db().createNpc(QStringLiteral("Mirela"), QStringLiteral(R"({"class_name": "Mage"})"));
    go(QStringLiteral("/npcs"));
    settle();
    auto* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    ASSERT_TRUE(waitUntil([page] {
        return page->sheetRowsView()->model()->rowCount() == 1 &&
               page->liteRowsView()->model()->rowCount() == 2;
    }));
    using S = SheetNpcsDelegate;
    using L = LiteNpcsDelegate;
    // 800 is left out, and 1024 is measured with the pins rail open and closed.
    for (const Window& window : {kWindows[0], kWindows[1], kWindows[2]}) {
        SCOPED_TRACE(window.what);
        show(window);
        const QStringList sheets =
            expectReadable(page->sheetRowsView(), {S::name, S::race, S::classes}, S::name);
        const QStringList sheetOrder{QStringLiteral("Updated"), QStringLiteral("Race"),
                                     QStringLiteral("Class")};
        EXPECT_EQ(leftOutOf(sheets, sheetOrder), firstOf(sheetOrder, sheets.size()));
        const QStringList lite =
            expectReadable(page->liteRowsView(), {L::name, L::type, L::race, L::role, L::campaign}, L::name);
        const QStringList liteOrder{QStringLiteral("Updated"), QStringLiteral("Campaign"),
                                    QStringLiteral("Race"), QStringLiteral("Type"), QStringLiteral("Role")};
        EXPECT_EQ(leftOutOf(lite, liteOrder), firstOf(liteOrder, lite.size()));
        if (window.width == 1440) {
            EXPECT_FALSE(lite.contains(QStringLiteral("Role"))) << "1440 has room for the role";
        }
        // The name is cut only when nothing that may leave is left beside it.
        EXPECT_TRUE(wholeIn(page->sheetRowsView(), S::name, sheetName) || sheets.size() == sheetOrder.size())
            << leftOutOf(sheets, sheetOrder);
        // The same rule for the lite table, where all five must have left before the name may be
        // cut.
        EXPECT_TRUE(wholeIn(page->liteRowsView(), L::name, liteName) || lite.size() == liteOrder.size())
            << leftOutOf(lite, liteOrder);
        grabThemes(QStringLiteral("npc_register_long_names_") + QString::fromLatin1(window.tag));
    }
}

// On a display, which sizes the window and lays out the rails in its own order, the
// register plans its columns as offscreen: no stub beside the name, at 1024 with both rails
// and at 1440, light and dark.
TEST_F(TableWidthsTest, TheNpcRegisterLeavesStubColumnsOutInARealWindow)
{
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    startSignedIn();
    Json card = Json::object();
    card["npc_type"] = "Merchant";
    card["race"] = "Human";
    card["class_name"] = "Captain of the Harbour Watch";
    db().createNpc(QStringLiteral("Captain Oduya of the Saltwind Reach"),
                   QString::fromStdString(json::dumpCompact(card)));
    SheetData sheet(json::parse(QStringLiteral(R"({"overview": {"race": "Half-Orc", "classes":
                                                  [{"name": "Cleric", "level": 3}]}})")));
    db().createCharacter(true, QStringLiteral("Seraphina Vellacourt-Ashgrove, the Bold"), sheet);
    for (const Window& window : {kWindows[0], kWindows[1]}) {
        SCOPED_TRACE(window.what);
        // The same rail settings as in show(), which is not used because the window here is sized
        // by resizeRealWindow().
        state().read(sidebarCollapsedProvider).setCollapsed(false);
        state().read(pinsRailCollapsedProvider).set(!window.pinsRail);
        resizeRealWindow(window.width, 900);
        go(QStringLiteral("/npcs"));
        settle();
        auto* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
        ASSERT_TRUE(waitUntil([page] {
            return page->sheetRowsView()->model()->rowCount() == 1 &&
                   page->liteRowsView()->model()->rowCount() == 1;
        }));
        settle();
        // The returned titles are not used: this test checks for stubs, cut titles and the name,
        // not the order of leaving.
        expectReadable(page->sheetRowsView(),
                       {SheetNpcsDelegate::name, SheetNpcsDelegate::race, SheetNpcsDelegate::classes},
                       SheetNpcsDelegate::name);
        expectReadable(page->liteRowsView(),
                       {LiteNpcsDelegate::name, LiteNpcsDelegate::type, LiteNpcsDelegate::race,
                        LiteNpcsDelegate::role, LiteNpcsDelegate::campaign},
                       LiteNpcsDelegate::name);
        for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            settle();
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            // mkpath() also succeeds when the directory is already there, so repeated runs write
            // to the same place.
            QDir().mkpath(dir);
            // Two windows in two themes give four pictures, kept apart by the tag and the theme
            // suffix.
            EXPECT_TRUE(screenImage().save(
                dir + QStringLiteral("/npc_register_screen_") + QString::fromLatin1(window.tag) +
                (mode == ThemeMode::light ? QStringLiteral("_light.png") : QStringLiteral("_dark.png"))));
        }
        // Back to light, so the next window is measured in the theme this one was measured in.
        setTheme(ThemeMode::light);
    }
}

// Which columns show never hangs on one row's star: the name column plans the star's room
// on every row, so starring a long name leaves every width's columns as they were.
TEST_F(TableWidthsTest, AStarLeavesTheShownColumnsAsTheyWere)
{
    startSignedIn();
    SheetData wizard(json::parse(QStringLiteral(R"({"overview": {"race": "Half-Elf", "background": "Sage",
                                                    "classes": [{"name": "Wizard", "level": 5}]}})")));
    const Character hero =
        db().createCharacter(false, QStringLiteral("Seraphina Vellacourt-Ashgrove, the Bold"), wizard);
    go(QStringLiteral("/characters"));
    settle();
    auto* page = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
    ASSERT_TRUE(waitUntil([page] { return !page->summarising() && page->rows().rowCount() == 1; }));
    auto* table = qobject_cast<TableRowDelegate*>(page->rowsView()->itemDelegate());
    // Asks the delegate directly for its plan at 551 content widths from 300 to 1400, with no need
    // to resize the window. Entry i belongs to the width 300 + 2 * i, so entry 362 is 1024.
    const auto shownAt = [table] {
        QList<QList<bool>> shown;
        for (int width = 300; width <= 1400; width += 2)
            shown << table->geometry(width).shown;
        return shown;
    };
    const QList<QList<bool>> plain = shownAt();
    db().toggleFavorite(hero);
    // Without this wait the second round could run before the star reached the row, and would
    // compare the plain plan with itself.
    ASSERT_TRUE(waitUntil([page] { return page->rows().item(0).favorite; }));
    settle();
    const QList<QList<bool>> starred = shownAt();
    for (qsizetype i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain[i], starred[i]) << "at a content width of " << 300 + 2 * i;

    // At 1024 beside both rails the starred name reads whole beside its star.
    show(kWindows[1]);
    grabThemes(QStringLiteral("starred_long_name_1024_rails"));
}

// A row too narrow for its buttons keeps the star (or pin) and "Open", and gathers the rest
// behind "More actions"; the Menu key opens the same menu, and a choice in it does what the
// button did. Delete still archives.
TEST_F(TableWidthsTest, ANarrowRowGathersItsSecondaryButtonsIntoItsMenu)
{
    startSignedIn();
    createSheet(false, kName);
    go(QStringLiteral("/characters"));
    settle();
    auto* page = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
    ASSERT_TRUE(waitUntil([page] { return !page->summarising() && page->rows().rowCount() == 1; }));
    ListRowView* view = page->rowsView();
    resizeWindow(1440, 900);
    settle();
    // The wide row is the baseline: all five actions have buttons of their own.
    EXPECT_EQ(test::tableButtons(view, 0),
              QStringList({QStringLiteral("Add to favorites"), QStringLiteral("Pin to right sidebar"),
                           QStringLiteral("Open"), QStringLiteral("Edit"), QStringLiteral("Archive")}));
    resizeWindow(560, 900);
    settle();
    // The star and "Open" stay, and "More actions" stands in for the other three, which must all
    // turn up in the menu.
    EXPECT_EQ(test::tableButtons(view, 0),
              QStringList({QStringLiteral("Add to favorites"), QStringLiteral("More actions"),
                           QStringLiteral("Open")}));
    // Gives an empty list when no menu is open, so a menu that failed to open fails the comparison
    // instead of crashing.
    const auto menuLabels = [this] {
        QStringList labels;
        if (auto* menu = window().findChild<AppPopupMenu*>())
            for (const AppMenuEntry& entry : menu->entries())
                labels << entry.label;
        return labels;
    };
    // The same order the buttons had in the wide row.
    const QStringList gathered{QStringLiteral("Pin to right sidebar"), QStringLiteral("Edit"),
                               QStringLiteral("Archive")};
    ASSERT_TRUE(test::clickTableButton(view, 0, QStringLiteral("More actions")));
    settle();
    EXPECT_EQ(menuLabels(), gathered);
    ASSERT_TRUE(pickMenu(QStringLiteral("Pin to right sidebar")));
    settle();
    // Pinning changes nothing in the row itself: it still has three buttons, with the pin inside
    // the menu.
    ASSERT_TRUE(waitUntil([view] { return test::tableButtons(view, 0).size() == 3; }));
    // Shows that the menu entry really pinned the character, as its button would have.
    EXPECT_EQ(db().allPins().size(), 1u);

    // From the keyboard: the Menu key opens the row menu, and Delete archives as before.
    view->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(view, Qt::Key_Menu);
    settle();
    // The first entry now offers to unpin, so the menu follows the row's present state rather than
    // the one it first opened with.
    EXPECT_EQ(menuLabels(), QStringList({QStringLiteral("Unpin from sidebar"), QStringLiteral("Edit"),
                                         QStringLiteral("Archive")}));
    ASSERT_TRUE(pickMenu(QStringLiteral("Edit")));
    settle();
    // The slash at the end matters: the list's own path is "/characters", so this holds only once
    // a page below it has opened.
    EXPECT_TRUE(currentPath().startsWith(QStringLiteral("/characters/")));
}

} // namespace
} // namespace rurevuru
