/*
 * Checks the state behind the catalog table without a window: paging, sorting, filtering,
 * favorites, hidden columns and the change of kind. The helpers make entries in memory, the tests
 * feed them in with setRows, and the results are read back through filtered(), the page getters
 * and the footer text. Most steps build on the state left by the steps before them, so their order
 * within a test matters.
 */
#include "features/reference/catalog_table_state.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

CatalogEntry stateEntry(const QString& uuid, const QString& kind, const QString& name, const QString& data)
{
    return {uuid, kind, name, QStringLiteral("SRD"), data, false};
}

// Names are padded to three digits so that text order equals number order: "Beast 002" sorts
// before "Beast 010", whereas "Beast 2" would come after "Beast 10".
std::vector<CatalogEntry> numbered(int count)
{
    std::vector<CatalogEntry> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(stateEntry(QString::number(i), QStringLiteral("monster"),
                                  QStringLiteral("Beast %1").arg(i, 3, 10, QChar('0')),
                                  QStringLiteral("{}")));
    return rows;
}

// Reads the rows after filtering and sorting but before paging, so expectations list the matches
// of the whole table in their shown order.
QStringList names(const CatalogTableState& state)
{
    QStringList list;
    for (const CatalogEntry* row : state.filtered())
        list << row->name;
    return list;
}

TEST(CatalogTableState, PagesClampAndReturnToTheFirstPage)
{
    CatalogTableState state;
    state.setKind(QStringLiteral("monster"));
    state.setRows(numbered(112));
    // The page size starts at 50, so 112 rows make pages of 50, 50 and 12. The third page
    // therefore begins at row 2 * 50 + 1 = 101.
    EXPECT_EQ(state.pageCount(), 3);
    EXPECT_EQ(state.footerText(), QStringLiteral("1\u201350 of 112"));
    EXPECT_FALSE(state.canGoBack());
    state.nextPage();
    state.nextPage();
    EXPECT_EQ(state.shownPage(), 3);
    EXPECT_EQ(state.firstShown(), 101);
    EXPECT_EQ(state.lastShown(), 112);
    EXPECT_EQ(state.pageRows().size(), 12u);
    EXPECT_FALSE(state.canGoOn());
    EXPECT_EQ(state.footerText(), QStringLiteral("101\u2013112 of 112"));

    // Rows go away: the last page that is left shows, and "Previous" steps back from it.
    state.setRows(numbered(60));
    // page() keeps the number that was asked for, while shownPage() limits it to the pages there
    // are: 60 rows make two, so 3 shows as 2. previousPage() counts from the shown page; counting
    // from 3 would land on 2 again and seem to do nothing.
    EXPECT_EQ(state.page(), 3);
    EXPECT_EQ(state.shownPage(), 2);
    state.previousPage();
    EXPECT_EQ(state.shownPage(), 1);

    // Each of these starts again from the first page.
    const std::vector<std::function<void()>> resets{
        [&] { state.setFilter(QStringLiteral("beast")); },
        [&] { state.setFavoritesOnly(false); },
        [&] { state.setPageSize(25); },
        [&] { state.toggleSort(QStringLiteral("name")); },
        [&] { state.clearFilter(); },
    };
    // Page 2 is set anew before each call, so every setter has to do the reset itself.
    // setFavoritesOnly(false) changes no value here and still goes back to page 1.
    for (const auto& reset : resets) {
        state.setPage(2);
        reset();
        EXPECT_EQ(state.page(), 1);
    }
    // The size set by the third call outlives the sort and clearFilter() that follow it.
    EXPECT_EQ(state.pageSize(), 25);

    state.setRows({});
    // An empty table still counts one page, but its first shown row is 0 and not 1.
    EXPECT_EQ(state.pageCount(), 1);
    EXPECT_EQ(state.firstShown(), 0);
    EXPECT_TRUE(state.pageRows().empty());
}

TEST(CatalogTableState, SortsTextByCodeUnitAndKeepsNameOrderForTies)
{
    CatalogTableState state;
    state.setKind(QStringLiteral("monster"));
    // The numbers 12 and 9 are compared as the text "12" and "9", and the string "12" ties with
    // the number. Data that can't be parsed gives an empty cell.
    state.setRows({stateEntry("1", "monster", "Ape", R"({"ac": 12})"),
                   stateEntry("2", "monster", "Bat", R"({"ac": 9})"),
                   stateEntry("3", "monster", "Cat", R"({"ac": "12"})"),
                   stateEntry("4", "monster", "Dog", R"({"ac": 10})"),
                   stateEntry("5", "monster", "Eel", "not json")});
    state.toggleSort(QStringLiteral("ac"));
    EXPECT_TRUE(state.ascending());
    // Ascending text order is "", "10", "12", "12", "9", since "1" comes before "9" whatever the
    // length.
    EXPECT_EQ(names(state), (QStringList{"Eel", "Dog", "Ape", "Cat", "Bat"}));
    state.toggleSort(QStringLiteral("ac"));
    EXPECT_FALSE(state.ascending());
    // Descending is not the plain reverse: Ape and Cat tie on "12" and stay in name order both
    // ways.
    EXPECT_EQ(names(state), (QStringList{"Bat", "Ape", "Cat", "Dog", "Eel"}));
    state.toggleSort(QStringLiteral("hp"));
    EXPECT_TRUE(state.ascending()) << "another column starts ascending";
    EXPECT_EQ(state.sortKey(), QStringLiteral("hp"));
}

TEST(CatalogTableState, FilterSearchesHiddenColumnsAndFavoritesNarrow)
{
    CatalogTableState state;
    state.setKind(QStringLiteral("spell"));
    state.setRows({stateEntry("1", "spell", "Fireball", R"({"school": "Evocation"})"),
                   stateEntry("2", "spell", "Sleep", R"({"school": "Enchantment", "notes": "Fire-free"})"),
                   stateEntry("3", "spell", "Shield", R"({"school": "Abjuration"})")});
    state.toggleHidden(QStringLiteral("school"));
    ASSERT_TRUE(state.hidden().contains(QStringLiteral("school")));
    // The filter ignores case and the spaces around it, and it finds "Evocation" although that
    // column was just hidden.
    state.setFilter(QStringLiteral("  EVOCATION "));
    EXPECT_EQ(names(state), (QStringList{"Fireball"}));
    state.setFilter(QStringLiteral("fire"));
    // Fireball matches by its name, Sleep by the "Fire-free" in its notes, which the description
    // column shows.
    EXPECT_EQ(names(state), (QStringList{"Fireball", "Sleep"})) << "the hidden description counts";
    EXPECT_EQ(state.footerText(), QStringLiteral("1\u20132 of 2 matching \u201cfire\u201d"));
    state.setFilter(QStringLiteral("SPELL"));
    EXPECT_EQ(names(state).size(), 3) << "the kind counts";
    // "%" and "_" are plain text here.
    state.setFilter(QStringLiteral("%"));
    EXPECT_TRUE(names(state).isEmpty());

    state.setFilter(QString());
    state.setFavorites({QStringLiteral("3")});
    state.setFavoritesOnly(true);
    EXPECT_EQ(names(state), (QStringList{"Shield"}));
    // Favorites are matched by uuid. With none left the restriction stays on, so the table is
    // empty and doesn't fall back to all rows.
    state.setFavorites({});
    EXPECT_TRUE(names(state).isEmpty());
    state.clearFilter();
    // clearFilter() drops the favorites restriction along with the text, which brings back the
    // three rows.
    EXPECT_FALSE(state.favoritesOnly());
    EXPECT_EQ(names(state).size(), 3);
}

TEST(CatalogTableState, AKindChangeStartsAfreshButKeepsThePageSize)
{
    CatalogTableState state;
    state.setKind(QStringLiteral("monster"));
    EXPECT_EQ(state.hidden(), (QStringList{"description", "attack"}));
    // "attack" is hidden by default for monsters, so this toggle shows it. Each setting is moved
    // off its default here; otherwise the checks after the kind change could pass without any
    // reset.
    state.toggleHidden(QStringLiteral("attack"));
    state.setPageSize(100);
    state.setFilter(QStringLiteral("wolf"));
    state.setFavoritesOnly(true);
    state.toggleSort(QStringLiteral("ac"));
    state.setPage(3);
    state.setKind(QStringLiteral("monster"));
    EXPECT_EQ(state.filter(), QStringLiteral("wolf")) << "the same kind keeps everything";
    state.setKind(QStringLiteral("spell"));
    // The hidden columns are replaced by the defaults of the new kind, not carried over from the
    // monster table.
    EXPECT_EQ(state.hidden(), (QStringList{"description"}));
    EXPECT_TRUE(state.filter().isEmpty());
    EXPECT_FALSE(state.favoritesOnly());
    EXPECT_EQ(state.sortKey(), QStringLiteral("name"));
    EXPECT_TRUE(state.ascending());
    EXPECT_EQ(state.page(), 1);
    EXPECT_EQ(state.pageSize(), 100);
    // Without a kind the table mixes kinds, so its first column tells them apart.
    state.setKind(std::nullopt);
    EXPECT_EQ(state.columns().front().key, QStringLiteral("kind"));
}

} // namespace
} // namespace rurevuru
