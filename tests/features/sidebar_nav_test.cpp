/*
 * Tests the model behind the sidebar without any window: buildOrderedNav takes a NavInputs value
 * and returns the rows to show, nested where a row has children. The helpers reduce those rows to
 * something easy to compare: a list of keys and captions, the keys of the active rows, or one row
 * found by its key. Table cases then cover order, hiding, labels, active rows, counts and routes.
 * The last test builds the same inputs with and without a kept memo and demands equal rows.
 */
#include "features/shell/sidebar_nav_model.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The rows in order as "caption:Text", "gap", "key" (a group's rows follow as "key>child").
QStringList shape(const std::vector<NavRow>& rows)
{
    QStringList out;
    for (const NavRow& row : rows) {
        if (row.kind == NavRow::Kind::Gap)
            out << "gap";
        else if (row.kind == NavRow::Kind::Caption)
            out << "caption:" + row.label;
        else
            out << row.key;
    }
    return out;
}

// Goes depth first and puts a parent before its children, so the expected lists in the tests must
// name the group first, as in experimental, builder.
void collectActive(const std::vector<NavRow>& rows, QStringList& out)
{
    for (const NavRow& row : rows) {
        if (row.active)
            out << row.key;
        collectActive(row.children, out);
    }
}

// Splits a location into the inputs the model takes. "/reference?filter=srd&kind=subrace" becomes
// the path /reference with filter srd and kind subrace; a parameter that is absent leaves its
// input unset, which is different from an empty one.
QStringList activeAt(const QString& location)
{
    const QUrl url(location);
    NavInputs in;
    in.path = url.path();
    const QString query = url.query(QUrl::FullyDecoded);
    for (const QString& pair : query.split('&', Qt::SkipEmptyParts)) {
        const QString key = pair.section('=', 0, 0);
        // Takes everything behind the first equals sign, so a value may contain further ones.
        const QString value = pair.section('=', 1);
        if (key == "filter")
            in.filter = value;
        else if (key == "kind")
            in.kind = value;
        else if (key == "category")
            in.category = value;
    }
    QStringList active;
    collectActive(buildOrderedNav(in), active);
    return active;
}

// Searches depth first by the full key, such as "homebrew/magic/spells". The pointer leads into
// the given rows and is good only until they are changed or destroyed; it is null when no row has
// the key.
const NavRow* find(const std::vector<NavRow>& rows, const QString& key)
{
    for (const NavRow& row : rows) {
        if (row.key == key)
            return &row;
        if (const NavRow* inner = find(row.children, key))
            return inner;
    }
    return nullptr;
}

// These two lists are the expected default order, group by group, so a row added to the defaults
// has to be added here too.
const QStringList kPlatform = {"dashboard",     "characters", "campaigns",   "one-shot",
                               "contacts",      "shared",     "npcs",        "calendar",
                               "notifications", "create",     "experimental"};
const QStringList kReference = {"reference", "favorites", "homebrew", "srd"};

TEST(SidebarNav, LayoutsDecideRowsAndCaptions)
{
    struct Case
    {
        const char* name;
        QStringList order;
        QStringList hidden;
        bool narrow;
        QStringList rows;
    };
    // Hiding dashboard and reference together leaves dashboard, and the Reference caption goes
    // with its last row. Hiding the three children of experimental removes the parent row as well.
    // A caption is repeated whenever the order changes group, so dashboard, reference, calendar
    // gives Platform, Reference, Platform with a gap between them.
    const Case cases[] = {
        {"defaults",
         {},
         {},
         false,
         QStringList{"caption:Platform"} + kPlatform + QStringList{"gap", "caption:Reference"} + kReference},
        {"dashboard cannot be hidden",
         {"dashboard", "reference"},
         {"dashboard", "reference"},
         false,
         {"caption:Platform", "dashboard"}},
        {"all experimental children hidden",
         {"experimental", "favorites"},
         {"builder", "action-guild", "games"},
         false,
         {"caption:Platform", "gap", "caption:Reference", "favorites"}},
        {"groups alternate",
         {"dashboard", "reference", "calendar"},
         {},
         false,
         {"caption:Platform", "dashboard", "gap", "caption:Reference", "reference", "gap", "caption:Platform",
          "calendar"}},
        {"unknown ids are skipped",
         {"nothing", "favorites", "dashboard"},
         {},
         false,
         {"caption:Reference", "favorites", "gap", "caption:Platform", "dashboard"}},
        {"narrow: no captions or gaps",
         {"dashboard", "reference", "calendar"},
         {},
         true,
         {"dashboard", "reference", "calendar"}},
    };
    for (const Case& c : cases) {
        NavInputs in;
        // An empty order in a case means the layout's own default order, so it is not copied over
        // it.
        if (!c.order.isEmpty())
            in.layout.order = c.order;
        in.layout.hidden = c.hidden;
        in.narrow = c.narrow;
        EXPECT_EQ(shape(buildOrderedNav(in)), c.rows) << c.name;
    }
}

TEST(SidebarNav, LabelsChildrenAndNarrowFlags)
{
    NavInputs in;
    // A label of blanks counts as none and falls back to the built-in one, while " Sessions "
    // loses its outer spaces.
    in.layout.labels.insert("characters", "   ");
    in.layout.labels.insert("calendar", "  Sessions ");
    in.layout.labels.insert("games", "Party");
    // Children are hidden and renamed through the same lists as top rows, by their plain id.
    in.layout.hidden = {"action-guild"};
    in.layout.childOrder.insert("experimental", {"games", "builder"});
    in.narrow = true;
    const auto rows = buildOrderedNav(in);
    EXPECT_EQ(find(rows, "characters")->label, "Characters");
    EXPECT_EQ(find(rows, "calendar")->label, "Sessions");
    const NavRow* experimental = find(rows, "experimental");
    ASSERT_NE(experimental, nullptr);
    // action-guild is hidden and the stored child order puts games before builder, so exactly
    // these two remain, in that order.
    EXPECT_EQ(shape(experimental->children), QStringList({"games", "builder"}));
    EXPECT_EQ(experimental->children[0].label, "Party");
    EXPECT_TRUE(experimental->collapsed);
    EXPECT_FALSE(experimental->children[0].collapsed) << "children are never collapsed";
    // The group's own route leads to the builder even though games now comes first among the
    // children.
    EXPECT_EQ(experimental->route, "/characters/builder");
    EXPECT_EQ(find(rows, "homebrew")->route, "/reference?filter=homebrew");
    EXPECT_EQ(find(rows, "srd")->route, "/reference?filter=srd");
    EXPECT_TRUE(find(rows, "dashboard")->collapsed);
    EXPECT_EQ(find(rows, "create")->action, NavRow::Action::CreateCharacter);
    // The create row starts an action instead of leading somewhere, so its route is unset.
    EXPECT_FALSE(find(rows, "create")->route);
}

TEST(SidebarNav, ActiveRowsFollowTheLocation)
{
    struct Case
    {
        const char* location;
        QStringList active;
    };
    // A more specific row wins over its section: /characters/new marks create, while any other
    // character path such as /characters/1234-uuid marks characters. In the catalogs a kind marks
    // the leaf and its parents, but one that matches no leaf marks only the filter's row, as with
    // kind=item. Without a filter, a kind marks nothing at all, whereas a category alone keeps
    // reference active.
    const Case cases[] = {
        {"/", {"dashboard"}},
        {"/characters", {"characters"}},
        {"/characters/1234-uuid", {"characters"}},
        {"/characters/new", {"create"}},
        {"/characters/builder", {"experimental", "builder"}},
        {"/characters/action-guild", {"experimental", "action-guild"}},
        {"/games/bingo", {"experimental", "games"}},
        {"/campaigns/abc", {"campaigns"}},
        {"/notifications", {"notifications"}},
        {"/reference", {"reference"}},
        {"/reference?category=leveled", {"reference"}},
        {"/reference?kind=spell", {}},
        {"/reference?filter=favorites", {"favorites"}},
        {"/reference?filter=homebrew", {"homebrew", "homebrew/all"}},
        {"/reference?filter=homebrew&kind=spell&category=leveled",
         {"homebrew", "homebrew/magic", "homebrew/magic/spells"}},
        {"/reference?filter=srd&kind=subrace", {"srd", "srd/character", "srd/character/subraces"}},
        {"/reference?filter=srd&kind=subrace&category=subrace", {"srd"}},
        {"/reference?filter=srd&kind=race", {"srd", "srd/character", "srd/character/races"}},
        {"/reference?filter=srd&kind=item", {"srd"}},
        {"/settings/account", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(activeAt(c.location), c.active) << c.location;
}

TEST(SidebarNav, CountsAndTrees)
{
    NavInputs in;
    // The first number is the one shown on reference and the second the one on homebrew.
    in.counts = {1234, 34, 1200};
    in.typeCounts.insert("hb:spells", 5);
    in.typeCounts.insert("hb:cantrips", 2);
    in.typeCounts.insert("srd:weapons", 9);
    auto rows = buildOrderedNav(in);
    EXPECT_FALSE(find(rows, "notifications")->count) << "no count below 1";
    EXPECT_EQ(find(rows, "reference")->count, 1234);
    EXPECT_FALSE(find(rows, "favorites")->count);
    EXPECT_EQ(find(rows, "homebrew")->count, 34);
    EXPECT_EQ(find(rows, "homebrew/all")->count, 34);
    // A group in the tree adds up its leaves: 5 spells and 2 cantrips make 7.
    EXPECT_EQ(find(rows, "homebrew/magic")->count, 7);
    // Clicking the group leads to its cantrips, not to a page for the group as a whole.
    EXPECT_EQ(find(rows, "homebrew/magic")->route, "/reference?filter=homebrew&kind=spell&category=cantrip");
    EXPECT_EQ(find(rows, "homebrew/magic/spells")->count, 5);
    // The comparison is with an optional count, so this demands a count that is present and 0; an
    // unset one would fail.
    EXPECT_EQ(find(rows, "homebrew/gear/weapons")->count, 0) << "a missing key shows 0";
    EXPECT_EQ(find(rows, "srd/gear")->count, 9);
    EXPECT_EQ(find(rows, "srd/character/subraces")->route, "/reference?filter=srd&kind=subrace");
    EXPECT_EQ(find(rows, "srd")->children.size(), 6u);

    // Only the totals are cleared; the counts by type stay in the inputs for the second build.
    in.counts = {};
    in.unread = 1;
    // The new rows replace the old ones, so no pointer found in the earlier build may be used
    // after this.
    rows = buildOrderedNav(in);
    EXPECT_EQ(find(rows, "notifications")->count, 1);
    EXPECT_EQ(find(rows, "reference")->count, 0) << "all catalogs always shows its count";
}

// A build that keeps its catalog trees for the next one gives what a build from nothing
// gives, whichever input changed in between.
TEST(SidebarNav, KeptCatalogTreesFollowEveryChangeOfTheirInputs)
{
    struct Step
    {
        const char* path;
        std::optional<QString> filter;
        std::optional<QString> kind;
        std::optional<QString> category;
        bool narrow;
        int spells;
        int homebrew;
    };
    // Neighbouring steps differ in few inputs, so that a memo which overlooks one of them is
    // caught: first the path alone, then filter, kind and category, then the narrow flag, and
    // later the spell count (5 to 6) and the homebrew total (7 to 8).
    const Step steps[] = {
        {"/", {}, {}, {}, false, 5, 7},
        {"/npcs", {}, {}, {}, false, 5, 7},
        {"/reference", "homebrew", {}, {}, false, 5, 7},
        {"/reference", "homebrew", "spells", {}, false, 5, 7},
        {"/reference", "homebrew", "spells", "cantrips", false, 5, 7},
        {"/reference", "srd", "spells", {}, false, 5, 7},
        {"/reference", "srd", "spells", {}, true, 5, 7},
        {"/calendar", {}, {}, {}, true, 6, 7},
        {"/calendar", {}, {}, {}, false, 6, 8},
        {"/reference", "favorites", {}, {}, false, 6, 8},
    };
    // One memo lives through all the steps; a new one for each step would have nothing old to give
    // back, and the test would prove nothing.
    CatalogTreeMemo memo;
    for (const Step& step : steps) {
        // Names the inputs of the step in a failure message, with "-" for one that is unset.
        SCOPED_TRACE(testing::Message() << step.path << " " << step.filter.value_or("-").toStdString() << " "
                                        << step.kind.value_or("-").toStdString() << " "
                                        << step.category.value_or("-").toStdString() << " " << step.narrow);
        NavInputs in;
        in.path = QString::fromLatin1(step.path);
        in.filter = step.filter;
        in.kind = step.kind;
        in.category = step.category;
        in.narrow = step.narrow;
        in.counts.homebrew = step.homebrew;
        in.typeCounts.insert("hb:spells", step.spells);
        // The whole rows are compared, not just their keys, so a stale count, active mark or
        // collapsed flag in a kept tree shows up.
        EXPECT_TRUE(buildOrderedNav(in, &memo) == buildOrderedNav(in));
    }
}

} // namespace
} // namespace rurevuru
