/*
 * Checks the dashboard page in two stages. Plain tests first feed hand-built records to the page's
 * static functions, which turn characters, NPCs and sessions into text, order, column counts and
 * routes. Fixture tests then write records through the database, with the test clock supplying
 * their times, open the page inside the shell and read back its cards, rows, geometry and clicks.
 * The clock is shared by all writes of a test, so it has to be set before a write whose time
 * matters. Two tests build the page on its own to follow how its parts are held back and then
 * painted, and the last one takes pictures in both themes.
 */
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "features/dashboard/dash_empty.h"
#include "features/dashboard/dash_list_row.h"
#include "features/dashboard/dash_panel.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/dashboard/responsive_grid.h"
#include "features/dashboard/stat_card.h"
#include "features/dashboard/welcome_row.h"
#include "support/scoped_time_zone.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Builds a character in memory, with no database behind it. The name repeats the uuid, and micros
// becomes updatedAt, the key the lists sort by, so a test controls order through that one number.
Character sheetOf(const QString& uuid, const QString& json, bool favorite = false, std::int64_t micros = 0)
{
    Character character;
    character.uuid = uuid;
    character.name = uuid;
    character.sheetJson = json;
    character.isFavorite = favorite;
    character.updatedAt = Timestamp::fromUtcMicros(micros);
    return character;
}

// The lite counterpart of sheetOf(): the JSON goes into dataJson, and isLite keeps its default
// unless a test changes it.
Npc cardOf(const QString& uuid, const QString& json, std::int64_t micros = 0)
{
    Npc npc;
    npc.uuid = uuid;
    npc.name = uuid;
    npc.dataJson = json;
    npc.updatedAt = Timestamp::fromUtcMicros(micros);
    return npc;
}

TEST(DashboardMeta, LinesOfSheetsAndCards)
{
    // The spaces around the race must be trimmed, the class names joined with a slash in their
    // stored order, and the levels added: 5 + 2 gives Lv 7.
    const QString twoClasses = QStringLiteral(
        R"({"overview":{"race":" Elf ","classes":[{"name":"Wizard","level":5},{"name":"Cleric","level":2}]}})");
    // An empty class list leaves the class out and falls back to level 1. That differs from a
    // sheet with no overview at all: "{}" reads as "Fighter · Lv 1" in the NPC rows further down.
    const QString noClass = QStringLiteral(R"({"overview":{"classes":[]}})");
    // Text that does not parse must still give a line: a dash for a character, and the bare "Full
    // sheet" for an NPC.
    const QString broken = QStringLiteral("{not json");
    struct Case
    {
        const char* sheet;
        QString json;
        QString character;
        QString npcSheet;
    };
    const Case cases[] = {
        {"race and two classes", twoClasses, "Elf · Wizard / Cleric · Lv 7",
         "Full sheet · Wizard / Cleric · Lv 7"},
        {"no race, no class", noClass, "Lv 1", "Full sheet · Lv 1"},
        {"unreadable", broken, "—", "Full sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(DashboardScreen::characterMeta(sheetOf("a", c.json)), c.character);
        EXPECT_EQ(DashboardScreen::sheetNpcMeta(sheetOf("a", c.json)), c.npcSheet);
    }

    struct CardCase
    {
        const char* json;
        const char* meta;
    };
    // Two spellings of each key are read, npc_type before type and class_name before class. A null
    // in the first falls through to the second, but an empty string counts as present and hides
    // it, so the fifth case shows neither Guard nor Rogue. A number is shown as text, and JSON
    // that is not an object, or not JSON, leaves just "Lite".
    const CardCase cards[] = {
        {R"({"npc_type":"Merchant"})", "Lite · Merchant"},
        {R"({"npc_type":"Merchant","class_name":3})", "Lite · Merchant · 3"},
        {R"({"type":" Guard ","class":"Fighter"})", "Lite · Guard · Fighter"},
        {R"({"npc_type":null,"type":"Guard","class_name":null,"class":"Rogue"})", "Lite · Guard · Rogue"},
        {R"({"npc_type":"","type":"Guard","class_name":"","class":"Rogue"})", "Lite"},
        {"[1,2]", "Lite"},
        {"not json", "Lite"},
    };
    for (const CardCase& c : cards) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(DashboardScreen::liteNpcMeta(cardOf("n", QString::fromUtf8(c.json))),
                  QString::fromUtf8(c.meta));
    }
}

TEST(DashboardLayout, ColumnsFollowThePageWidth)
{
    struct Case
    {
        int width;
        int stats;
        int panels;
    };
    // The widths sit on both sides of each step: stat cards go from one column to two at 720 and
    // to four at 1100, where the panels also go from one to two. The pair 751 and 752 gives equal
    // results because the columns go by the full width, while the welcome row splits on the width
    // less 32, which reaches 720 at 752.
    for (const Case& c : {Case{719, 1, 1}, Case{720, 2, 1}, Case{751, 2, 1}, Case{752, 2, 1},
                          Case{1099, 2, 1}, Case{1100, 4, 2}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(DashboardScreen::statColumns(c.width), c.stats);
        EXPECT_EQ(DashboardScreen::panelColumns(c.width), c.panels);
    }
}

TEST(DashboardLists, SortsCopiesAndCuts)
{
    const std::vector<Character> characters = {
        sheetOf("old-fav", "{}", true, 1), sheetOf("new", "{}", false, 50),
        sheetOf("newer-fav", "{}", true, 9), sheetOf("mid", "{}", false, 20)};
    // Favourites come before the rest, and each part runs newest first. With times 9 and 1 the two
    // favourites lead, although "new" at 50 is more recent; the limit of 3 then cuts "mid".
    const auto recent = DashboardScreen::recentCharacters(characters, 3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0]->uuid, "newer-fav");
    EXPECT_EQ(recent[1]->uuid, "old-fav");
    EXPECT_EQ(recent[2]->uuid, "new");
    EXPECT_EQ(characters[0].uuid, "old-fav"); // the input keeps its order

    std::vector<CalendarSession> sessions;
    for (int i = 0; i < 9; ++i) {
        CalendarSession session;
        session.uuid = QString::number(i);
        session.startsAt = Timestamp::fromUtcMicros(100 - i * 10); // 100, 90, ..., 20
        sessions.push_back(session);
    }
    // Seven sessions start at 40 or later, numbers 6 down to 0. Sorted by start they run 40, 50,
    // ..., 100, and the limit of 6 drops the furthest one, number 0 at 100. The input is in
    // descending order, so the result also proves that the sort happens before the cut.
    const auto upcoming = DashboardScreen::upcomingSessions(sessions, Timestamp::fromUtcMicros(40), 6);
    ASSERT_EQ(upcoming.size(), 6u); // 40 counts: a session starting now is upcoming
    EXPECT_EQ(upcoming.front()->uuid, "6");
    EXPECT_EQ(upcoming.back()->uuid, "1");

    const std::vector<Character> sheets = {sheetOf("s1", "{}", false, 5), sheetOf("s2", "{}", false, 30)};
    std::vector<Npc> cards = {cardOf("c1", "{}", 10), cardOf("c2", "{}", 40), cardOf("c3", "{}", 1)};
    cards[2].isLite = false; // every card row counts as lite
    // Full sheets and cards are merged into one list by time, not listed one kind after the other:
    // 40, 30, 10, 5, 1 gives c2, s2, c1, s1, c3. The route tells the kinds apart, since a full
    // sheet opens under /characters and a card under /npcs.
    const auto rows = DashboardScreen::npcRows(sheets, cards, 5);
    QStringList routes;
    for (const DashNpc& row : rows)
        routes.append(row.route + QLatin1Char('=') + row.meta);
    EXPECT_EQ(routes,
              QStringList({"/npcs/c2=Lite", "/characters/s2=Full sheet · Fighter · Lv 1", "/npcs/c1=Lite",
                           "/characters/s1=Full sheet · Fighter · Lv 1", "/npcs/c3=Lite"}));
}

TEST(DashboardLists, RoutesEncodeIdentifiersAsPathSegments)
{
    // Stored identifiers are data: a "/" or "#" in one must not step into another route.
    const std::vector<Character> sheets = {sheetOf("s/1", "{}", false, 5)};
    const std::vector<Npc> cards = {cardOf("c#2", "{}", 10)};
    QStringList routes;
    for (const DashNpc& row : DashboardScreen::npcRows(sheets, cards, 5))
        routes.append(row.route);
    // Only the identifier is encoded, never the slash that belongs to the route. The card comes
    // first because its time, 10, is later than the sheet's 5.
    EXPECT_EQ(routes, QStringList({"/npcs/c%232", "/characters/s%2F1"}));
}

// There are three outcomes: no campaign on the session means Personal, a campaign found in the
// list gives its name, and one that is not in the list gives the general word Campaign instead of
// an empty text.
TEST(DashboardLists, SessionOwner)
{
    Campaign ash;
    ash.uuid = QStringLiteral("ash");
    ash.name = QStringLiteral("Tomb of Ash");
    CalendarSession session;
    EXPECT_EQ(DashboardScreen::sessionOwner(session, {ash}), "Personal");
    session.campaignUuid = QStringLiteral("ash");
    EXPECT_EQ(DashboardScreen::sessionOwner(session, {ash}), "Tomb of Ash");
    session.campaignUuid = QStringLiteral("gone");
    EXPECT_EQ(DashboardScreen::sessionOwner(session, {ash}), "Campaign");
}

class DashboardScreenTest : public test::ScreenFixture
{
protected:
    // Returns null when the current page is not a dashboard, so callers assert on the result
    // before using it. Going back to "/" brings back the page object made earlier, which is why a
    // pointer from a first call can still be used after later ones.
    DashboardScreen* open()
    {
        go(QStringLiteral("/"));
        settle();
        return qobject_cast<DashboardScreen*>(currentPage());
    }

    // Moves the clock before the write, because the stored time comes from it and decides the row
    // order. The clock stays at that time afterwards, so a test that needs another "now" for later
    // writes or for the page must set it again.
    Character character(const QString& name, std::int64_t at, bool npc = false,
                        const Json& document = Json::object())
    {
        clock.setMicros(at);
        SheetData data(document);
        return db().createCharacter(npc, name, data);
    }

    // Reads the rows in layout order, which is the order on screen. Hidden rows and layout items
    // that are not list rows are skipped. The panels are numbered 0 recent characters, 1
    // campaigns, 2 upcoming sessions and 3 NPCs.
    QStringList rows(DashboardScreen* page, int panel) const
    {
        QStringList shown;
        QVBoxLayout* layout = page->panel(panel)->rowsLayout();
        for (int i = 0; i < layout->count(); ++i) {
            auto* row = qobject_cast<DashListRow*>(layout->itemAt(i)->widget());
            if (row && !row->isHidden())
                shown.append(row->title() + QStringLiteral(" | ") + row->meta());
        }
        return shown;
    }

    // Held as a member so that the zone covers the whole test. The expected texts depend on it:
    // 12:00 UTC has to read 7:00 AM whatever zone the machine is set to.
    test::ScopedTimeZone zone{"America/New_York"};
};

// Wednesday 1 January 2025, 12:00 UTC: 7:00 AM in New York.
constexpr std::int64_t kNow = 1'735'732'800'000'000;
// An hour in microseconds, the unit Timestamp::fromUtcMicros() takes. The value does not fit in 32
// bits, so the type has to stay 64 bits wide.
constexpr std::int64_t kHour = 3'600'000'000;

TEST_F(DashboardScreenTest, GreetsTheUserOrAnAdventurer)
{
    // With nobody signed in, the page is built straight from the state instead of through open(),
    // and it is never shown. The greeting must be in place without a show event.
    startSignedOut();
    DashboardScreen signedOut(state(), PageRoute{});
    settle();
    EXPECT_EQ(signedOut.welcomeRow()->heading()->text(), "Welcome back, adventurer");
}

TEST_F(DashboardScreenTest, EmptyTableShowsEmptyStatesAndLeadsOn)
{
    startSignedIn();
    DashboardScreen* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->welcomeRow()->heading()->text(), "Welcome back, gamemaster");
    EXPECT_EQ(page->statCard(0)->valueText()->text(), "0");
    EXPECT_EQ(page->statCard(2)->valueText()->text(), "0");
    EXPECT_EQ(page->statCard(2)->captionText()->text(), "0 full · 0 lite");
    EXPECT_EQ(page->statCard(3)->valueText()->text(), "Nothing scheduled");
    EXPECT_EQ(page->statCard(3)->captionText()->text(), "Open the calendar to plan one");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(page->panel(i)->emptyState()->isVisible()) << i;

    struct Lead
    {
        const char* button;
        const char* path;
    };
    // Every button gets a fresh open(), because the click before it has left the dashboard. The
    // table must stay empty here, since the last three buttons belong to the panels' empty states.
    for (const Lead& lead :
         {Lead{"dashHelp", "/help"}, Lead{"dashShared", "/shared"}, Lead{"dashCalendar", "/calendar"},
          Lead{"dashExplore", "/characters/builder"}, Lead{"statCharacters", "/characters"},
          Lead{"statCampaigns", "/campaigns"}, Lead{"statNpcs", "/npcs"},
          Lead{"statNextSession", "/calendar"}, Lead{"recentPanelAction", "/characters"},
          Lead{"campaignsPanelAction", "/campaigns"}, Lead{"campaignsPanelNew", "/campaigns"},
          Lead{"upcomingPanelAction", "/calendar"}, Lead{"npcsPanelAction", "/npcs"},
          Lead{"campaignsPanelEmptyButton", "/campaigns"}, Lead{"upcomingPanelEmptyButton", "/calendar"},
          Lead{"npcsPanelEmptyButton", "/npcs"}}) {
        SCOPED_TRACE(lead.button);
        open();
        ASSERT_TRUE(click(QString::fromLatin1(lead.button)));
        EXPECT_TRUE(waitUntil([&] { return currentPath() == QString::fromLatin1(lead.path); }));
    }
    // Upcoming sessions are planned in the calendar, so this panel offers no button of its own for
    // a new one.
    EXPECT_EQ(page->panel(2)->newButton(), nullptr);
}

TEST_F(DashboardScreenTest, CreatorButtonsOpenTheCreator)
{
    startSignedIn();
    for (const char* button :
         {"dashNewCharacter", "recentPanelNew", "recentPanelEmptyButton", "npcsPanelNew"}) {
        SCOPED_TRACE(button);
        open();
        ASSERT_TRUE(click(QString::fromLatin1(button)));
        settle();
        ASSERT_NE(overlay(), nullptr);
        // The creator opens as an overlay on top of the dashboard, so the path must not change.
        EXPECT_EQ(currentPath(), "/");
        // Closes the overlay before the next button is tried. The key goes to the widget with the
        // focus, as a real key press would, or to the window when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window(),
                        Qt::Key_Escape);
        settle();
    }
}

TEST_F(DashboardScreenTest, FilledTableListsNewestFirst)
{
    startSignedIn();
    // Aria is by far the oldest, at 400 days, so her first place in the list can come only from
    // being a favourite.
    const Character fav =
        character(QStringLiteral("Aria"), kNow - 400 * 24 * kHour, false,
                  Json::parse(R"({"overview":{"race":"Elf","classes":[{"name":"Wizard","level":3}]}})"));
    db().toggleFavorite(fav);
    clock.setMicros(kNow - 300 * 24 * kHour);
    // Hero 0 is ten hours old and Hero 5 five hours, so Hero 5 is the newest. With Aria that makes
    // seven characters, of which the panel shows five while the stat card still counts all seven.
    for (int i = 0; i < 6; ++i)
        character(QStringLiteral("Hero %1").arg(i), kNow - (10 - i) * kHour);
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    character(QStringLiteral("Mayor"), kNow - 5 * kHour, true);
    character(QStringLiteral("Priest"), kNow - 3 * kHour, true);
    character(QStringLiteral("Smith"), kNow - 7 * kHour, true);
    clock.setMicros(kNow - 4 * kHour);
    db().createNpc(QStringLiteral("Guard"), QStringLiteral(R"({"npc_type":"Merchant","class_name":3})"));
    clock.setMicros(kNow - 2 * kHour);
    db().createNpc(QStringLiteral("Bard"), QStringLiteral("{}"));
    clock.setMicros(kNow);
    // Created from the last night to the first, so that creation order cannot pass for order by
    // start. Odd nights belong to the campaign and even ones to nobody: Night 1 is the campaign's,
    // Night 2 is personal.
    for (int i = 7; i >= 1; --i)
        db().createSession(i % 2 ? std::optional<QString>(ash.uuid) : std::nullopt, std::nullopt, QString(),
                           Timestamp::fromUtcMicros(kNow + i * 24 * kHour),
                           QStringLiteral("Night %1").arg(i));
    db().createSession(std::nullopt, std::nullopt, QString(), Timestamp::fromUtcMicros(kNow - kHour),
                       QStringLiteral("Yesterday"));
    // Starts exactly at the clock's time, so it must count as upcoming and be the next session,
    // while the one an hour earlier is left out. Its campaign does not exist here, which gives the
    // label Campaign.
    db().createSession(QStringLiteral("elsewhere"), std::nullopt, QString(), Timestamp::fromUtcMicros(kNow),
                       QStringLiteral("Now"));

    DashboardScreen* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->statCard(0)->valueText()->text(), "7");
    EXPECT_EQ(page->statCard(1)->valueText()->text(), "1");
    EXPECT_EQ(page->statCard(2)->valueText()->text(), "5");
    EXPECT_EQ(page->statCard(2)->captionText()->text(), "3 full · 2 lite");
    EXPECT_EQ(page->statCard(3)->valueText()->text(), "Now");
    EXPECT_EQ(page->statCard(3)->captionText()->text(), "Wed, Jan 1 · 7:00 AM");

    const QStringList recent = rows(page, 0);
    ASSERT_EQ(recent.size(), 5);
    EXPECT_EQ(recent[0], "Aria | Elf · Wizard · Lv 3");
    EXPECT_TRUE(recent[1].startsWith("Hero 5 | "));
    EXPECT_EQ(rows(page, 1), QStringList({"Tomb of Ash | Member"}));
    // Eight sessions qualify, "Now" and seven nights, and the panel stops at six, so Nights 6 and
    // 7 are missing.
    EXPECT_EQ(
        rows(page, 2),
        QStringList(
            {"Now | Wed, Jan 1 · 7:00 AM · Campaign", "Night 1 | Thu, Jan 2 · 7:00 AM · Tomb of Ash",
             "Night 2 | Fri, Jan 3 · 7:00 AM · Personal", "Night 3 | Sat, Jan 4 · 7:00 AM · Tomb of Ash",
             "Night 4 | Sun, Jan 5 · 7:00 AM · Personal", "Night 5 | Mon, Jan 6 · 7:00 AM · Tomb of Ash"}));
    const QStringList npcs = rows(page, 3);
    ASSERT_EQ(npcs.size(), 5);
    EXPECT_EQ(npcs[0], "Bard | Lite");
    EXPECT_TRUE(npcs[1].startsWith("Priest | Full sheet"));
    EXPECT_EQ(npcs[2], "Guard | Lite · Merchant · 3");

    auto* favRow = page->findChild<DashListRow*>(QStringLiteral("dashRow:") + fav.uuid);
    ASSERT_NE(favRow, nullptr);
    EXPECT_TRUE(favRow->isFavorite());
    {
        // The star is filled, as the character list draws a favourite: the middle of it is
        // the primary colour, not the row's background showing through an outline.
        const QImage picture = favRow->grab().toImage();
        // starRect() is in the row's logical coordinates and pixelColor() counts real pixels,
        // hence the factor. At a ratio of 2, a centre of (20, 10) is read at (40, 20).
        const QColor middle = picture.pixelColor(favRow->starRect().center() * picture.devicePixelRatio());
        EXPECT_EQ(middle.rgb(), tokensFor(favRow).primary.rgb());
    }
    for (DashListRow* row : page->panel(2)->findChildren<DashListRow*>()) {
        SCOPED_TRACE(row->title().toStdString());
        // The dot goes by whether the session names a campaign, not by whether that campaign is
        // found: "Now" still gets the campaign colour.
        const bool personal = row->title() == "Night 2" || row->title() == "Night 4";
        EXPECT_EQ(row->dot(), personal ? DashboardScreen::kPersonalDot : DashboardScreen::kCampaignDot);
    }
    ASSERT_TRUE(test::click(favRow));
    EXPECT_TRUE(waitUntil([&] { return currentPath() == "/characters/" + fav.uuid; }));
}

TEST_F(DashboardScreenTest, RowsOfOddIdentifiersOpenTheirOwnPages)
{
    startSignedIn();
    clock.setMicros(kNow);
    const Character hero = character(QStringLiteral("Hero"), kNow - kHour);
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    // Identifiers that came from elsewhere (an import, a server) may hold any text.
    Statement(db().ready(), "UPDATE characters SET uuid = ? WHERE uuid = ?")
        .bindAll(QStringLiteral("a/b#c"), hero.uuid)
        .run();
    Statement(db().ready(), "UPDATE campaigns SET uuid = ? WHERE uuid = ?")
        .bindAll(QStringLiteral("k/1"), ash.uuid)
        .run();
    // The identifiers were changed with plain SQL, behind the store's own methods, so the change
    // has to be announced by hand before the page is opened.
    db().notify();
    DashboardScreen* page = open();
    ASSERT_NE(page, nullptr);
    // A row's object name holds the identifier as stored, while the path it opens must hold the
    // encoded form.
    const struct
    {
        const char* row;
        const char* path;
    } cases[] = {{"dashRow:a/b#c", "/characters/a%2Fb%23c"}, {"dashRow:k/1", "/campaigns/k%2F1"}};
    for (const auto& c : cases) {
        go(QStringLiteral("/"));
        settle();
        auto* row = currentPage()->findChild<DashListRow*>(QString::fromLatin1(c.row));
        ASSERT_NE(row, nullptr) << c.row;
        ASSERT_TRUE(test::click(row));
        EXPECT_TRUE(waitUntil([&] { return currentPath() == QString::fromLatin1(c.path); }))
            << c.row << " opened " << currentPath().toStdString();
    }
}

TEST_F(DashboardScreenTest, GridsFollowThePageAndStretchRows)
{
    startSignedIn();
    character(QStringLiteral("Aria"), kNow);
    DashboardScreen* page = open();
    ASSERT_NE(page, nullptr);
    for (int width : {1440, 1000, 700}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 900);
        settle();
        // Expectations come from the page's own width, not the window's, because the shell can
        // take part of the window for itself.
        const int pageWidth = page->width();
        EXPECT_EQ(page->statGrid()->columns(), DashboardScreen::statColumns(pageWidth));
        EXPECT_EQ(page->panelGrid()->columns(), DashboardScreen::panelColumns(pageWidth));
        EXPECT_EQ(page->welcomeRow()->isSplit(), pageWidth - 32 >= 720);
        const int columns = page->statGrid()->columns();
        // The cards sit in rows of `columns`, equal in width, 16 apart.
        const QRect first = page->statCard(0)->geometry();
        // With two columns, card 1 shares the top of card 0 and stands one card width plus 16 to
        // its right, while cards 2 and 3 must lie lower. With one column no card shares that top.
        for (int i = 1; i < 4; ++i) {
            const QRect card = page->statCard(i)->geometry();
            EXPECT_EQ(card.width(), first.width());
            EXPECT_EQ(card.top() == first.top(), i < columns) << i;
            if (i < columns) {
                EXPECT_EQ(card.left(), first.left() + i * (first.width() + 16));
            }
        }
        if (page->panelGrid()->columns() == 2) {
            // Recent characters and campaigns share a row: one row, one height.
            EXPECT_EQ(page->panel(0)->geometry().top(), page->panel(1)->geometry().top());
            EXPECT_EQ(page->panel(0)->height(), page->panel(1)->height());
            EXPECT_EQ(page->panel(2)->height(), page->panel(3)->height());
            EXPECT_GT(page->panel(2)->geometry().top(), page->panel(0)->geometry().bottom());
        } else {
            EXPECT_GT(page->panel(1)->geometry().top(), page->panel(0)->geometry().bottom());
        }
    }
}

TEST_F(DashboardScreenTest, UpdatesRowsInPlaceAndWaitsWhileHidden)
{
    startSignedIn();
    Character aria = character(QStringLiteral("Aria"), kNow - kHour);
    character(QStringLiteral("Bran"), kNow - 2 * kHour);
    DashboardScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* row = page->findChild<DashListRow*>(QStringLiteral("dashRow:") + aria.uuid);
    ASSERT_NE(row, nullptr);
    db().toggleFavorite(aria);
    settle();
    // The same pointer proves that the row was updated in place. Rebuilding it would lose the
    // widget a user may be pointing at or have focused.
    EXPECT_EQ(page->findChild<DashListRow*>(QStringLiteral("dashRow:") + aria.uuid), row);
    EXPECT_TRUE(row->isFavorite());

    // Elsewhere in the program the dashboard stays alive but derives nothing.
    go(QStringLiteral("/campaigns"));
    settle();
    // Stops the test if the page is still visible, since the check for an unchanged row would then
    // mean nothing.
    ASSERT_FALSE(page->isVisible());
    clock.setMicros(kNow);
    SheetData sheet(Json::parse(R"({"overview":{"race":"Dwarf"}})"));
    // Reads the character again so that the save starts from the stored record, which the
    // favourite toggle has changed since aria was created.
    aria = *db().characterByUuid(aria.uuid);
    db().saveCharacter(aria, sheet);
    settle();
    EXPECT_FALSE(row->meta().startsWith("Dwarf")) << row->meta().toStdString();
    go(QStringLiteral("/"));
    settle();
    EXPECT_EQ(currentPage(), page);
    EXPECT_TRUE(row->meta().startsWith("Dwarf · ")) << row->meta().toStdString();
}

// Notes which of the watched widgets were free to draw when each first painted.
class FirstPaints final : public QObject
{
public:
    // Qt drops an event filter when the filter object is destroyed, so an instance made inside a
    // loop watches that pass alone and starts with an empty record.
    explicit FirstPaints(const QList<QWidget*>& watched) : m_watched(watched)
    {
        for (QWidget* widget : watched)
            widget->installEventFilter(this);
    }
    // For each widget that painted: the watched widgets whose updates were on at that moment.
    QHash<const QObject*, QList<QWidget*>> freeAtPaint;

protected:
    // The filter runs before the widget handles its paint, so the record shows the state as
    // drawing begins. Later paints are ignored, and the event is passed on so the widget still
    // draws. updatesEnabled() is also false when a parent's updates are off, so "free" means the
    // widget could really paint.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !freeAtPaint.contains(watched)) {
            QList<QWidget*> free;
            for (QWidget* widget : std::as_const(m_watched)) {
                if (widget->updatesEnabled())
                    free << widget;
            }
            freeAtPaint.insert(watched, free);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QWidget*> m_watched;
};

TEST_F(DashboardScreenTest, CardsDrawInTurnsAfterThePagesFirstFrameWhereTheyStandAndAgainOnItsReturn)
{
    startSignedIn();
    character(QStringLiteral("Aria"), kNow - kHour);
    DashboardScreen page(state(), PageRoute{});
    // Wide enough for four stat cards and two panels side by side, which the groups below rely on,
    // and tall enough for all panels to be in sight, since the test waits for each of them to
    // paint.
    page.resize(1440, 1400);
    QList<QWidget*> cards;
    for (int i = 0; i < 4; ++i)
        cards << page.statCard(i);
    for (int i = 0; i < 4; ++i)
        cards << page.panel(i);
    EXPECT_TRUE(page.cardsHeld());
    EXPECT_FALSE(page.welcomeRow()->updatesEnabled());
    for (QWidget* card : cards)
        EXPECT_FALSE(card->updatesEnabled()) << card->objectName().toStdString();
    auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* ground = scroll->widget();

    // At its first show, and again once it comes back after another page.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "shown again" : "first show");
        if (again) {
            page.hide();
            EXPECT_TRUE(page.cardsHeld());
        }
        FirstPaints paints(QList<QWidget*>{ground, page.welcomeRow()} + cards);

        // Laid out while held, the cards keep their places once they draw.
        page.show();
        // Delivers just the pending layout requests, so the places are settled and can be noted
        // before any waiting lets the cards go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> places;
        for (QWidget* card : cards)
            places << card->geometry();
        ASSERT_TRUE(waitUntil([&] { return !page.cardsHeld(); }));
        // Ten widgets are watched: the ground, the welcome row and eight cards. Being let go is
        // not yet being painted, so this second wait is needed before the record is complete.
        ASSERT_TRUE(waitUntil([&] { return paints.freeAtPaint.size() == 2 + cards.size(); }));
        for (qsizetype i = 0; i < cards.size(); ++i) {
            EXPECT_TRUE(cards[i]->updatesEnabled()) << cards[i]->objectName().toStdString();
            EXPECT_EQ(cards[i]->geometry(), places[i]) << cards[i]->objectName().toStdString();
        }
        EXPECT_TRUE(page.panel(0)->rowsLayout()->count() > 0);

        // Each frame draws one group: the page's ground alone, the greeting with the stat
        // cards, then a row of panels at a time, each group let go only once the one above it
        // has drawn.
        const QList<QList<QWidget*>> groups = {{ground},
                                               QList<QWidget*>{page.welcomeRow()} + cards.mid(0, 4),
                                               cards.mid(4, 2), cards.mid(6, 2)};
        // For each widget, no member of a later group may have been free at its first paint. When
        // a stat card first draws, for example, all four panels must still be held. Members of the
        // same group are not compared with each other.
        for (qsizetype g = 0; g < groups.size(); ++g) {
            for (QWidget* widget : groups[g]) {
                const QList<QWidget*> free = paints.freeAtPaint.value(widget);
                for (qsizetype later = g + 1; later < groups.size(); ++later) {
                    for (QWidget* below : groups[later])
                        EXPECT_FALSE(free.contains(below))
                            << below->objectName().toStdString() << " was free when "
                            << widget->objectName().toStdString() << " first drew";
                }
            }
        }
    }
}

TEST_F(DashboardScreenTest, CardsOutOfSightAreLetGoWithoutWaitingForAPaint)
{
    startSignedIn();
    DashboardScreen page(state(), PageRoute{});
    // So short that no panel is in sight: nothing below the stat cards paints.
    page.resize(1440, 300);
    page.show();
    // If letting go waited for a paint of the group above, panels out of sight would stay held for
    // good, and this wait would fail.
    ASSERT_TRUE(waitUntil([&] { return !page.cardsHeld(); }));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(page.panel(i)->updatesEnabled()) << i;
}

TEST_F(DashboardScreenTest, GalleryLightAndDark)
{
    startSignedIn();
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        setTheme(mode);
        open();
        for (int width : {1440, 1000, 700}) {
            resizeWindow(width, 900);
            settle();
            grab(QStringLiteral("dashboard_empty_%1_%2").arg(width).arg(theme));
        }
    }
    // The filling starts only after the empty pictures are taken, because both sets come from the
    // same database.
    const Character fav = character(
        QStringLiteral("Aria Moonwhisper"), kNow - kHour, false,
        Json::parse(
            R"({"overview":{"race":"Elf","classes":[{"name":"Wizard","level":5},{"name":"Cleric","level":2}]}})"));
    db().toggleFavorite(fav);
    character(QStringLiteral("Bran Stoutheart"), kNow - 2 * kHour);
    character(QStringLiteral("Mayor Quill"), kNow - 3 * kHour, true);
    clock.setMicros(kNow);
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    db().createNpc(QStringLiteral("Captain Veil"),
                   QStringLiteral(R"({"npc_type":"Merchant","class_name":"Patron"})"));
    // 36 hours after noon UTC on Wednesday is midnight UTC on Friday, which New York shows as
    // Thursday, Jan 2 at 7:00 PM. The second session, at 60 hours, falls on the evening after.
    db().createSession(ash.uuid, std::nullopt, QString(), Timestamp::fromUtcMicros(kNow + 36 * kHour),
                       QStringLiteral("Into the barrow"));
    db().createSession(std::nullopt, std::nullopt, QString(), Timestamp::fromUtcMicros(kNow + 60 * kHour),
                       QStringLiteral("Prep night"));
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        setTheme(mode);
        open();
        for (int width : {1440, 1000, 700}) {
            resizeWindow(width, 900);
            settle();
            // Width and theme are part of the name, so the six pictures of this state neither
            // replace each other nor the six of the empty one.
            grab(QStringLiteral("dashboard_filled_%1_%2").arg(width).arg(theme));
        }
    }
}

} // namespace
} // namespace rurevuru
