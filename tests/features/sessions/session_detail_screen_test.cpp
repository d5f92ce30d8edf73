/*
 * Runs a session's page end to end: a test stores a row with db(), opens its route, types and
 * clicks by object name, then compares the widgets, the stored row and the shared table timer.
 * Writes come back to the page through the session list, so checks follow settle(), which lets
 * pending events run, or waitUntil() where several turns are needed. A hand-driven clock and a
 * fixed zone give the dates and times to expect. The plain TEST cases call static functions of the
 * cards and the page state, with no window. The last tests look at the opening itself: what is
 * laid out before the page shows, where focus goes and the order Tab follows.
 */
#include "data/json/json_util.h"
#include "features/sessions/polls_card.h"
#include "features/sessions/safety_tools_card.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_header.h"
#include "features/sessions/session_notes_card.h"
#include "features/sessions/signal_tile.h"
#include "features/sessions/table_timer_card.h"
#include "state/calendar_providers.h"
#include "state/router_state.h"
#include "state/shell_providers.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/first_frame.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>

#include <map>
#include <optional>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using test::kNoon;

// Shared ground for the page's tests: it sets the clock to kNoon, builds rows and opens them. It
// doesn't sign in by itself, so each test calls startSignedIn() before it uses db().
class SessionDetailScreenTest : public test::ScreenFixture
{
protected:
    SessionDetailScreenTest() { clock.setMicros(kNoon); }

    // With no arguments the row belongs to no campaign and has no location. The texts "prep" and
    // "old summary" are there for later checks to find. A campaign uuid is passed on as it is,
    // even one that no campaign has.
    CalendarSession addSession(const std::optional<QString>& campaign = std::nullopt,
                               const QString& location = QString())
    {
        return db().createSession(campaign, std::nullopt, QStringLiteral("prep"),
                                  *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")),
                                  QStringLiteral("Night"), QString(), location,
                                  QStringLiteral("old summary"));
    }

    // Returns null when the route leads to another kind of page, so a test that uses the page
    // checks it first. A page without its session is returned right after settle(), with no wait
    // for tools; that is how the not-found case is opened.
    SessionDetailScreen* open(const QString& uuid)
    {
        go(QStringLiteral("/calendar/sessions/") + uuid);
        settle();
        auto* page = qobject_cast<SessionDetailScreen*>(currentPage());
        // The page shows a few turns after the click, and the tools below its first view come
        // in the turns after it painted.
        if (page != nullptr && page->isShowingSession()) {
            // A non-fatal check, since ASSERT can't be used in a function that returns a value. If
            // the tools never come, the failure is recorded and the page is still returned.
            EXPECT_TRUE(waitUntil([page] { return page->isVisible() && page->toolsMade(); }));
        }
        return page;
    }

    // The row as the session list holds it once the events in flight have run.
    CalendarSession row(const QString& uuid)
    {
        settle();
        // Reads the provider and not the table, so a write counts here once it has reached the
        // session list too.
        for (const CalendarSession& session : state().read(sessionsProvider).state().data()) {
            if (session.uuid == uuid)
                return session;
        }
        // An unknown uuid marks the test as failed but doesn't stop it; the caller's comparisons
        // then run on a default session.
        ADD_FAILURE() << "No session " << uuid.toStdString();
        return {};
    }

    AppTextField* field(const QString& name) { return get<AppTextField>(name); }

    // Makes every update of the sessions table fail, or succeed again.
    void refuseUpdates(bool refuse = true)
    {
        // A temporary trigger belongs to the connection, so it goes away with it and leaves the
        // stored schema alone. RAISE(ABORT) undoes the UPDATE it interrupts and returns an error,
        // while inserts still go through. DROP needs the trigger to exist, so a call with false
        // must follow one with true.
        const char* sql = refuse
                              ? "CREATE TEMP TRIGGER refuse_sessions BEFORE UPDATE ON main.calendar_sessions "
                                "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
                              : "DROP TRIGGER refuse_sessions;";
        ASSERT_EQ(sqlite3_exec(db().ready(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // Held as a member, so the zone lasts for the whole test and is given up before the base
    // fixture is destroyed. Without it the expected times could depend on the zone of the machine.
    test::ScopedTimeZone zone{"America/New_York"};
};

// Opens a uuid that has no row yet, then inserts a row under that same uuid. The page has to pick
// it up from the list by itself, with no second navigation.
TEST_F(SessionDetailScreenTest, NotFoundUntilTheListHoldsTheSessionThenBackToTheCalendar)
{
    startSignedIn();
    const QString uuid = QStringLiteral("00000000-0000-4000-8000-000000000777");
    SessionDetailScreen* page = open(uuid);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isShowingSession());
    EXPECT_TRUE(get(QStringLiteral("sessionNotFound"))->isVisible());

    db().createSession(std::nullopt, std::nullopt, QString(),
                       *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Night"),
                       QString(), QString(), QString(), uuid);
    ASSERT_TRUE(waitUntil([&] { return page->isShowingSession(); }));
    EXPECT_FALSE(get(QStringLiteral("sessionNotFound"))->isVisible());

    db().createSession(std::nullopt, std::nullopt, QString(),
                       *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Other"));
    ASSERT_TRUE(click(QStringLiteral("sessionBack")));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/calendar"); }));
    // The result isn't needed: no row has this uuid, so the page shows its not-found part, whose
    // back button has a name of its own.
    open(QStringLiteral("gone"));
    ASSERT_TRUE(click(QStringLiteral("notFoundBack")));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/calendar"); }));
}

TEST_F(SessionDetailScreenTest, HeaderAndClosingLineForPersonalAndCampaignSessions)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    const Campaign blank = db().createCampaign(QStringLiteral("  "), QString());
    const CalendarSession personal = addSession(std::nullopt, QStringLiteral("   "));
    const CalendarSession shared = addSession(ash.uuid, QStringLiteral("Kim's place"));
    const CalendarSession unnamed = addSession(blank.uuid);
    // This session has a campaign set, but the uuid matches none, so it must look like a personal
    // one.
    const CalendarSession orphan = addSession(QStringLiteral("gone-campaign"));

    struct Case
    {
        QString uuid;
        QString header;
        bool buttons;
        QString closing;
    };
    const QString when = QStringLiteral("Tue, Dec 16, 2025 · 7:00 PM");
    const QString scheduled = QStringLiteral("Scheduled Dec 16, 2025 7:00 PM");
    // Two rules are kept apart here: the buttons need a campaign that exists, and the header needs
    // a name that isn't blank. The blank-named campaign therefore gives both buttons over a bare
    // date with no leading dot, while the orphan gives the same header without buttons. A location
    // of blanks is likewise left out of the closing line.
    const Case cases[] = {
        {personal.uuid, when, false, scheduled},
        {shared.uuid, QStringLiteral("Tomb of Ash · ") + when, true,
         scheduled + QStringLiteral(" · Kim's place")},
        {unnamed.uuid, when, true, scheduled},
        {orphan.uuid, when, false, scheduled},
    };
    // Each case opens while the page of the one before still stands, so a button or text left over
    // from it would show up as a mismatch.
    for (const Case& c : cases) {
        SessionDetailScreen* page = open(c.uuid);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isShowingSession());
        EXPECT_EQ(page->header()->textLabel()->text(), c.header);
        EXPECT_EQ(get(QStringLiteral("sessionCampaign"))->isVisible(), c.buttons);
        EXPECT_EQ(get(QStringLiteral("sessionCombat"))->isVisible(), c.buttons);
        EXPECT_EQ(page->closingLine()->text(), c.closing);
    }

    open(shared.uuid);
    ASSERT_TRUE(click(QStringLiteral("sessionCampaign")));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns/") + ash.uuid; }));
    open(shared.uuid);
    ASSERT_TRUE(click(QStringLiteral("sessionCombat")));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/combat"); }));
}

// One save writes the text columns and the document together. Outer blanks are cut from what is
// stored, and the prep notes, which nobody typed in, keep their text.
TEST_F(SessionDetailScreenTest, SaveNotesWritesTrimmedColumnsAndTheDocument)
{
    startSignedIn();
    const CalendarSession session = addSession();
    // A new row starts with an empty JSON list. Saving puts the encoded document in its place even
    // when the document is empty, so the later check compares with SessionHubMeta().encode() and
    // not with this text.
    EXPECT_EQ(session.linksJson, QStringLiteral("[]"));
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(field(QStringLiteral("sessionSummary"))->text(), QStringLiteral("old summary"));
    EXPECT_EQ(field(QStringLiteral("sessionPrepNotes"))->text(), QStringLiteral("prep"));

    clear(QStringLiteral("sessionSummary"));
    type(QStringLiteral("sessionSummary"), QStringLiteral("  The crypt  "));
    type(QStringLiteral("sessionRecap"), QStringLiteral("  We fled.  "));
    type(QStringLiteral("sessionGmNotes"), QStringLiteral(" The lich lives "));
    ASSERT_TRUE(click(QStringLiteral("saveSessionNotes")));
    const CalendarSession stored = row(session.uuid);
    EXPECT_EQ(stored.summary, QStringLiteral("The crypt"));
    EXPECT_EQ(stored.recap, QStringLiteral("We fled."));
    EXPECT_EQ(stored.notes, QStringLiteral("prep"));
    EXPECT_EQ(stored.gmNotes, QStringLiteral("The lich lives"));
    EXPECT_EQ(stored.linksJson, SessionHubMeta().encode());
    EXPECT_EQ(stored.linkCount, 0);
    EXPECT_EQ(snackBarText(), QStringLiteral("Session notes saved"));
    // The typing stays as typed; it matches what was written.
    EXPECT_EQ(field(QStringLiteral("sessionSummary"))->text(), QStringLiteral("  The crypt  "));
    // isChanged() has to treat "  The crypt  " and the stored "The crypt" as equal. If it compared
    // the raw text, the field would still count as unsaved after its own save and would turn away
    // later edits from outside.
    EXPECT_FALSE(page->screenState().isChanged(SessionField::summary));
}

// A refused write must leave the page as it was before the click, so that the same input can be
// sent again. Both the safety note and the notes save are tried, and neither may report success.
TEST_F(SessionDetailScreenTest, AFailedWriteShowsNothingAndKeepsTheTyping)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(click(QStringLiteral("signalTile-Ouch")));
    type(QStringLiteral("safetyNote"), QStringLiteral("too much"));
    refuseUpdates();
    ASSERT_TRUE(click(QStringLiteral("sendSafetyNote")));
    ASSERT_TRUE(click(QStringLiteral("saveSessionNotes")));
    settle();
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_EQ(field(QStringLiteral("safetyNote"))->text(), QStringLiteral("too much"));
    EXPECT_EQ(page->screenState().safetySignal, QStringLiteral("Ouch"));
    // The new entry must not stay in the page's document after the failure. If it did, the second
    // send would add another copy and the size checked at the end would be 2 instead of 1.
    EXPECT_TRUE(page->currentDocument().safety.empty());
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    refuseUpdates(false);
    // No tile is clicked and nothing is typed again: this send uses the signal and the note that
    // were kept through the failure.
    ASSERT_TRUE(click(QStringLiteral("sendSafetyNote")));
    EXPECT_EQ(SessionHubMeta::fromJson(row(session.uuid).linksJson).safety.size(), 1u);
}

// Takes the timer through counting up, counting down, pause and reset. The page's card and the
// controller read here show the same shared timer, so each step can be checked on both sides.
TEST_F(SessionDetailScreenTest, TimerControlsDriveTheTableTimer)
{
    startSignedIn();
    SessionDetailScreen* page = open(addSession().uuid);
    ASSERT_NE(page, nullptr);
    TableTimerCard* card = page->timerCard();
    PinsTimerController& timer = state().read(pinsTimerProvider);
    EXPECT_EQ(card->face()->text(), QStringLiteral("00:00"));
    EXPECT_EQ(card->toggleButton()->toolTip(), QStringLiteral("Start"));

    ASSERT_TRUE(click(QStringLiteral("timerToggle")));
    EXPECT_TRUE(timer.get().running);
    EXPECT_EQ(card->toggleButton()->toolTip(), QStringLiteral("Pause"));
    // 65,900 ms holds 65 whole seconds and the remainder is cut, not rounded, so the face reads
    // 01:05 and not 01:06.
    advance(std::chrono::milliseconds(65'900));
    EXPECT_EQ(card->face()->text(), QStringLiteral("01:05"));

    // A preset over a running count-up starts its countdown at once.
    ASSERT_TRUE(click(QStringLiteral("timerPreset5")));
    EXPECT_TRUE(timer.get().isCountdown());
    EXPECT_EQ(card->face()->text(), QStringLiteral("05:00"));
    advance(std::chrono::milliseconds(1'000));
    EXPECT_EQ(card->face()->text(), QStringLiteral("04:59"));

    ASSERT_TRUE(click(QStringLiteral("timerToggle")));
    EXPECT_FALSE(timer.get().running);
    ASSERT_TRUE(click(QStringLiteral("timerReset")));
    EXPECT_EQ(card->face()->text(), QStringLiteral("00:00"));

    // Hidden first, so that the check after the click proves the button clears the flag.
    timer.setHidden(true);
    settle();
    ASSERT_TRUE(click(QStringLiteral("timerCopy")));
    EXPECT_FALSE(timer.get().hidden);
    EXPECT_EQ(snackBarText(), QStringLiteral("Copied to sidebar timer."));
    // Already visible: still said.
    advance(std::chrono::seconds(5));
    ASSERT_TRUE(click(QStringLiteral("timerCopy")));
    EXPECT_EQ(snackBarText(), QStringLiteral("Copied to sidebar timer."));

    // The timer never touches the session.
    EXPECT_EQ(row(page->uuid()).linksJson, QStringLiteral("[]"));
}

// The badge shows when the page's own lock is on or when the timer's source is remote. The lock
// disables none of the controls checked here; it changes the badge and the tooltip of the lock
// button.
TEST_F(SessionDetailScreenTest, TheLockChangesOnlyTheBadgeAndARemoteTimerIsAlwaysLocked)
{
    startSignedIn();
    SessionDetailScreen* page = open(addSession().uuid);
    ASSERT_NE(page, nullptr);
    TableTimerCard* card = page->timerCard();
    EXPECT_FALSE(card->lockedBadge()->isVisible());
    EXPECT_EQ(card->lockButton()->toolTip(), QStringLiteral("Lock from players"));

    ASSERT_TRUE(click(QStringLiteral("timerLock")));
    EXPECT_TRUE(card->lockedBadge()->isVisible());
    EXPECT_EQ(card->lockedBadge()->text(), QStringLiteral("LOCKED"));
    EXPECT_EQ(card->lockButton()->toolTip(), QStringLiteral("Unlock for players"));
    for (const char* control : {"timerToggle", "timerReset", "timerCopy", "timerPreset1", "timerPreset10"})
        EXPECT_TRUE(get(QString::fromLatin1(control))->isEnabled()) << control;
    ASSERT_TRUE(click(QStringLiteral("timerLock")));
    EXPECT_FALSE(card->lockedBadge()->isVisible());

    PinsTimerController& timer = state().read(pinsTimerProvider);
    // Starts from the timer's own JSON, so the fields not set here keep valid values. The start
    // time and the server time are the same clock reading, so no time lies between them.
    Json remote = timer.get().toJson();
    remote["running"] = true;
    remote["base_ms"] = 30'000;
    remote["display_ms"] = 30'000;
    remote["started_at_ms"] = clock.wallMillis();
    remote["server_now_ms"] = clock.wallMillis();
    remote["source"] = "remote";
    timer.applyRemote(remote);
    settle();
    ASSERT_EQ(timer.get().source, QStringLiteral("remote"));
    EXPECT_TRUE(card->lockedBadge()->isVisible());
    // Two earlier clicks left the page's lock off, so this one turns it on. The badge is up both
    // before and after, because the remote source is enough to show it.
    ASSERT_TRUE(click(QStringLiteral("timerLock")));
    EXPECT_TRUE(card->lockedBadge()->isVisible());
    EXPECT_EQ(card->lockButton()->toolTip(), QStringLiteral("Unlock for players"));

    // The lock is the page's own: closed and opened again, the page starts unlocked.
    ASSERT_TRUE(page->screenState().lockedFromPlayers);
    const QString uuid = page->uuid();
    go(QStringLiteral("/calendar"));
    settle();
    SessionDetailScreen* again = open(uuid);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->screenState().lockedFromPlayers);
}

// A send needs a signal or a note that isn't blank. When it succeeds it clears both, and the new
// message goes to the front of the stored list.
TEST_F(SessionDetailScreenTest, SafetySignalsAndNotes)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    SafetyToolsCard* card = page->safetyCard();
    EXPECT_TRUE(card->emptyText()->isVisible());

    // Neither a signal nor a note: nothing at all.
    type(QStringLiteral("safetyNote"), QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("sendSafetyNote")));
    settle();
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    // A signal with no note; tapping the chosen tile again keeps it.
    ASSERT_TRUE(click(QStringLiteral("signalTile-Pause")));
    ASSERT_TRUE(click(QStringLiteral("signalTile-Pause")));
    EXPECT_TRUE(get<SignalTile>(QStringLiteral("signalTile-Pause"))->isSelected());
    // Moves the clock off the whole second, so the stored stamps show their milliseconds:
    // 12:00:00.001.
    clock.advanceMillis(1);
    ASSERT_TRUE(click(QStringLiteral("sendSafetyNote")));
    EXPECT_EQ(snackBarText(), QStringLiteral("The GM gets a notification. Other players cannot see this."));
    EXPECT_FALSE(page->screenState().safetySignal.has_value());
    EXPECT_FALSE(get<SignalTile>(QStringLiteral("signalTile-Pause"))->isSelected());
    EXPECT_EQ(field(QStringLiteral("safetyNote"))->text(), QString());

    // A note with no signal, sent before the page draws again: both land.
    type(QStringLiteral("safetyNote"), QStringLiteral("  need a break  "));
    // No settle() stands between these calls, so the second send comes before events have run for
    // the first. It must build on the document that already holds the note; starting from an older
    // copy would lose it.
    card->send();
    card->select(QStringLiteral("Fade"));
    card->send();

    const SessionHubMeta meta = SessionHubMeta::fromJson(row(session.uuid).linksJson);
    // The entries are Pause from the click, then Note and Fade from the two direct calls. Newest
    // comes first, so Fade is entry 0. A send without a signal is stored as Note, and one without
    // a note stores an empty string.
    ASSERT_EQ(meta.safety.size(), 3u);
    EXPECT_EQ(json::dumpCompact(meta.safety[0]),
              "{\"signal\":\"Fade\",\"note\":\"\",\"at\":\"2025-12-15T12:00:00.001\"}");
    EXPECT_EQ(json::dumpCompact(meta.safety[1]),
              "{\"signal\":\"Note\",\"note\":\"need a break\",\"at\":\"2025-12-15T12:00:00.001\"}");
    EXPECT_EQ(json::dumpCompact(meta.safety[2]),
              "{\"signal\":\"Pause\",\"note\":\"\",\"at\":\"2025-12-15T12:00:00.001\"}");
    EXPECT_FALSE(card->emptyText()->isVisible());
    ASSERT_EQ(card->messageList()->count(), 3);
    EXPECT_EQ(card->messageList()->messageAt(1).signal, QStringLiteral("Note"));
    EXPECT_EQ(card->messageList()->messageAt(1).note, QStringLiteral("need a break"));
    // A list that got its messages but no space would pass the checks above and still show
    // nothing.
    EXPECT_GT(card->messageList()->height(), 0);
}

// messagesOf() has to accept uneven entries: a missing signal becomes Note, the number 5 becomes
// the text "5", and a note of blanks becomes empty.
TEST(SafetyMessages, ABlankNoteShowsTheBadgeAloneAndKeysSurviveANewMessage)
{
    const auto entry = [](const char* text) { return json::parse(std::string_view(text)); };
    SessionHubMeta::Entries safety = {entry("{\"signal\":\"Ouch\",\"note\":\"   \",\"at\":\"a\"}"),
                                      entry("{\"note\":\"hi\",\"at\":\"b\"}"), entry("{\"signal\":5}")};
    const std::vector<SafetyMessage> before = SafetyToolsCard::messagesOf(safety);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].signal, QStringLiteral("Ouch"));
    EXPECT_EQ(before[0].note, QString());
    EXPECT_EQ(before[1].signal, QStringLiteral("Note"));
    EXPECT_EQ(before[2].signal, QStringLiteral("5"));

    // The new entry is an exact copy of the one it is put before, time included, so content can't
    // tell the two apart. The index can't either, because each old entry moves down by one. The
    // keys must still match the old ones at i + 1 and differ between the copies, so a message
    // already shown keeps its identity.
    safety.insert(safety.begin(), entry("{\"signal\":\"Ouch\",\"note\":\"   \",\"at\":\"a\"}"));
    const std::vector<SafetyMessage> after = SafetyToolsCard::messagesOf(safety);
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i + 1].key, before[i].key);
    EXPECT_NE(after[0].key, after[1].key);
}

TEST(SignalTileGrid, ColumnsAndTileWidthsFollowTheWidth)
{
    struct Case
    {
        int width;
        int columns;
        double tile;
    };
    // The expected values fit tiles of at least 152 with gaps of 10. At 476, three tiles take 3 *
    // 152 + 2 * 10 = 476; at 475 there is room for two, each (475 - 10) / 2 = 232.5 wide. The
    // count stays between two and five: at 313 two tiles shrink to 151.5, and at 1200 five tiles
    // grow to (1200 - 4 * 10) / 5 = 232, though a sixth would fit.
    const Case cases[] = {{313, 2, 151.5}, {314, 2, 152}, {475, 2, 232.5}, {476, 3, 152},
                          {638, 4, 152},   {800, 5, 152}, {1200, 5, 232}};
    for (const Case& c : cases) {
        EXPECT_EQ(SignalTileGrid::columnsFor(c.width), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(SignalTileGrid::tileWidthFor(c.width), c.tile) << c.width;
    }
}

TEST(SessionDetailScreenState, TimerDisplayIsMinutesAndSecondsUncapped)
{
    // Part seconds are dropped, so 599,999 ms gives 09:59. Minutes run past 59 with no hours part,
    // so 7,200,000 ms gives 120:00, and a negative time is shown as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"}, {65'900, "01:05"}, {7'200'000, "120:00"}, {-5, "00:00"}, {599'999, "09:59"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(SessionDetailScreenState::timerDisplay(ms), QString::fromLatin1(text)) << ms;
}

TEST(SessionDetailScreenState, PartyIsTheSeatedCharactersElseTheFirstTwelvePlayers)
{
    std::vector<Character> characters;
    // Fifteen characters with c1 as an NPC leave fourteen players, two more than the fallback
    // returns, so both its filter and its limit can be seen.
    for (int i = 0; i < 15; ++i) {
        Character character;
        character.uuid = QStringLiteral("c%1").arg(i);
        character.isNpc = i == 1;
        characters.push_back(character);
    }
    CalendarSession session;
    session.campaignUuid = QStringLiteral("ash");
    // Row by row: c3 counts, the owner has no character, c4 sits in another campaign, c3 counts
    // again for a second member, and c1 counts although it is an NPC. The party is c3, c3, c1: it
    // follows the order of the seats, keeps repeats and doesn't filter NPCs.
    const std::vector<CampaignMember> seated = {
        {QStringLiteral("ash"), QStringLiteral("c3"), QStringLiteral("Kim"), QStringLiteral("player")},
        {QStringLiteral("ash"), std::nullopt, QStringLiteral("GM"), QStringLiteral("owner")},
        {QStringLiteral("vale"), QStringLiteral("c4"), QStringLiteral("Lee"), QStringLiteral("player")},
        {QStringLiteral("ash"), QStringLiteral("c3"), QStringLiteral("Kim again"), QStringLiteral("player")},
        {QStringLiteral("ash"), QStringLiteral("c1"), QStringLiteral("Npc"), QStringLiteral("player")},
    };
    const auto uuids = [](const std::vector<Character>& party) {
        QStringList list;
        for (const Character& character : party)
            list << character.uuid;
        return list;
    };
    EXPECT_EQ(uuids(SessionDetailScreenState::partyOf(session, seated, characters)),
              (QStringList{QStringLiteral("c3"), QStringLiteral("c3"), QStringLiteral("c1")}));

    // Neither of these seats a character in campaign "ash", so the party falls back to the players
    // in list order: c0, then c2 to c12, which makes twelve.
    const std::vector<CampaignMember> unseated = {seated[1], seated[2]};
    const QStringList fallback = uuids(SessionDetailScreenState::partyOf(session, unseated, characters));
    ASSERT_EQ(fallback.size(), 12);
    EXPECT_EQ(fallback.front(), QStringLiteral("c0"));
    EXPECT_FALSE(fallback.contains(QStringLiteral("c1")));
    EXPECT_EQ(fallback.back(), QStringLiteral("c12"));
    // With no campaign on the session the seats don't count, although the full member list is
    // passed in.
    session.campaignUuid.reset();
    EXPECT_EQ(uuids(SessionDetailScreenState::partyOf(session, seated, characters)), fallback);
}

// Goes straight from one session route to another. The page and its widgets are kept, so whatever
// belongs to the first session has to be replaced, including the recap that was typed and not
// saved.
TEST_F(SessionDetailScreenTest, AnotherSessionByRouteReusesThePageAndRefillsTheFields)
{
    startSignedIn();
    const CalendarSession first = addSession();
    const CalendarSession second =
        db().createSession(std::nullopt, std::nullopt, QStringLiteral("second prep"),
                           *Timestamp::parse(QStringLiteral("2025-12-18T19:00:00")), QStringLiteral("Second"),
                           QString(), QString(), QStringLiteral("second summary"));
    SessionDetailScreen* page = open(first.uuid);
    ASSERT_NE(page, nullptr);
    type(QStringLiteral("sessionRecap"), QStringLiteral("unsaved"));
    AppTextField* summary = field(QStringLiteral("sessionSummary"));

    EXPECT_EQ(open(second.uuid), page);
    EXPECT_EQ(field(QStringLiteral("sessionSummary")), summary);
    EXPECT_EQ(summary->text(), QStringLiteral("second summary"));
    EXPECT_EQ(field(QStringLiteral("sessionRecap"))->text(), QString());
    EXPECT_EQ(field(QStringLiteral("sessionPrepNotes"))->text(), QStringLiteral("second prep"));
    EXPECT_EQ(page->header()->textLabel()->text(), QStringLiteral("Thu, Dec 18, 2025 · 7:00 PM"));
}

// A delivery may refresh the text of a field but must not rebuild widgets, since a new editor
// would lose both the focus and the caret.
TEST_F(SessionDetailScreenTest, ADeliveryAndTenTicksKeepWidgetsFocusAndCaret)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(click(QStringLiteral("timerToggle")));
    type(QStringLiteral("sessionRecap"), QStringLiteral("half a thought"));
    AppTextField* recap = field(QStringLiteral("sessionRecap"));
    QPlainTextEdit* edit = recap->plainTextEdit();
    QTextCursor cursor = edit->textCursor();
    // textCursor() returns a copy, so the new position takes effect with setTextCursor(). Position
    // 4 is neither the start nor the end, so setting the text again would show as a moved caret.
    cursor.setPosition(4);
    edit->setTextCursor(cursor);
    // A list of pointers, so a widget that is added, removed or replaced later breaks the
    // comparison even if it looks the same.
    const QList<QWidget*> before = page->findChildren<QWidget*>();

    // Another page's write to the same row, then the running timer's ticks.
    SessionChanges changes;
    changes.notes = QStringLiteral("co-GM prep");
    db().updateSession(session.id, session.uuid, std::nullopt, changes);
    settle();
    // Ten steps of 200 ms make two seconds, which is why the face reads 00:02 below.
    for (int i = 0; i < 10; ++i)
        advance(std::chrono::milliseconds(200));

    EXPECT_EQ(page->findChildren<QWidget*>(), before);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->textCursor().position(), 4);
    EXPECT_EQ(recap->text(), QStringLiteral("half a thought"));
    EXPECT_EQ(field(QStringLiteral("sessionPrepNotes"))->text(), QStringLiteral("co-GM prep"));
    EXPECT_EQ(page->timerCard()->face()->text(), QStringLiteral("00:02"));

    // The page's own repaint runs while it is open and ends with it.
    const auto repaints = [this] {
        // A repaint timer is recognised by its interval. A count of 2 would mean that a second one
        // was started beside the first.
        const std::vector<std::int64_t> intervals = timers.pendingIntervals();
        return std::count(intervals.begin(), intervals.end(), SessionDetailScreen::kRepaint.count());
    };
    EXPECT_EQ(repaints(), 1);
    go(QStringLiteral("/calendar"));
    settle();
    EXPECT_EQ(repaints(), 0);
}

// A field follows the row until someone types in it. The outside edit changes two columns to show
// both sides: the untouched summary takes the new text, and the recap keeps the typing.
TEST_F(SessionDetailScreenTest, AnOutsideEditReachesUntouchedFieldsAndIsNeverWrittenBack)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    type(QStringLiteral("sessionRecap"), QStringLiteral("my typing"));

    SessionChanges outside;
    outside.summary = QStringLiteral("co-GM summary");
    outside.recap = QStringLiteral("co-GM recap");
    db().updateSession(session.id, session.uuid, std::nullopt, outside);
    settle();
    EXPECT_EQ(field(QStringLiteral("sessionSummary"))->text(), QStringLiteral("co-GM summary"));
    EXPECT_EQ(field(QStringLiteral("sessionRecap"))->text(), QStringLiteral("my typing"));

    // Sending a safety message saves the changed fields as well. The typed recap replaces the
    // co-GM's in the row, while the summary must not be written back from an older copy.
    ASSERT_TRUE(click(QStringLiteral("signalTile-Check-in")));
    ASSERT_TRUE(click(QStringLiteral("sendSafetyNote")));
    CalendarSession stored = row(session.uuid);
    EXPECT_EQ(stored.recap, QStringLiteral("my typing"));
    EXPECT_EQ(stored.summary, QStringLiteral("co-GM summary"));
    EXPECT_EQ(SessionHubMeta::fromJson(stored.linksJson).safety.size(), 1u);

    // Written text is remembered: the next outside edit reaches the recap too.
    outside.recap = QStringLiteral("second co-GM recap");
    db().updateSession(session.id, session.uuid, std::nullopt, outside);
    settle();
    EXPECT_EQ(field(QStringLiteral("sessionRecap"))->text(), QStringLiteral("second co-GM recap"));
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

TEST_F(SessionDetailScreenTest, SignalTilesStandInsideTheirGridAtEveryWidth)
{
    startSignedIn();
    SessionDetailScreen* page = open(addSession().uuid);
    ASSERT_NE(page, nullptr);
    SignalTileGrid* grid = page->safetyCard()->tileGrid();
    for (const int width : {1440, 1100, 900, 700, 560, 420, 360}) {
        resizeWindow(width, 900);
        settle();
        // Uses the width the grid really got, not the window's, since the layout around it decides
        // how much is left.
        const int columns = SignalTileGrid::columnsFor(grid->width());
        const double tile = SignalTileGrid::tileWidthFor(grid->width());
        for (int index = 0; index < grid->tiles().size(); ++index) {
            const QRect box = grid->tiles()[index]->geometry();
            EXPECT_TRUE(grid->rect().contains(box)) << width << " tile " << index;
            // Widget geometry is in whole pixels, while a computed tile width can end in .5, so a
            // difference of one pixel is accepted.
            EXPECT_NEAR(box.width(), tile, 1.0) << width;
            // Tiles fill each row from the left: with three columns, tiles 0, 3 and 6 begin a row
            // and must touch the left edge, and a tile that doesn't begin a row must not.
            EXPECT_EQ(box.left() == 0, index % columns == 0) << width << " tile " << index;
        }
    }
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// A tool card as the session tools make theirs: it draws from each delivery and writes
// through the page.
class CountingToolCard : public QWidget, public SessionToolCard
{
public:
    void render(const SessionView& view) override
    {
        ++draws;
        links = int(view.meta.links.size());
    }
    int draws = 0;
    // Starts at -1, which no list size can give, so the test's check for 0 also proves that
    // render() ran.
    int links = -1;
};

// A card added from outside works both ways like the page's own: views come in through render(),
// and changes go out through the tool host.
TEST_F(SessionDetailScreenTest, AToolCardPlacedInItsSlotDrawsAndWritesWithThePage)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    // The page's own polls card stands there already; another card joins it.
    EXPECT_TRUE(page->toolSlot(SessionToolSlot::polls)->isVisible());
    EXPECT_TRUE(page->toolSlot(SessionToolSlot::polls)->isAncestorOf(page->pollsCard()));
    auto* card = new CountingToolCard;
    page->placeToolCard(SessionToolSlot::polls, card);
    settle();
    EXPECT_TRUE(page->toolSlot(SessionToolSlot::polls)->isVisible());
    EXPECT_EQ(card->links, 0);

    SessionToolHost& host = page->toolHost();
    Json link = Json::object();
    link["kind"] = "npc";
    link["uuid"] = "n1";
    // The link goes into the page's document first, and persist() then writes it. Nothing tells
    // the card directly; it sees the link in a later view, so settle() has to run before the
    // check.
    host.document().links.push_back(link);
    ASSERT_TRUE(host.persist());
    settle();
    EXPECT_EQ(card->links, 1);
    EXPECT_EQ(row(session.uuid).linkCount, 1);
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// The part of the page a Tab stop stands in: a card of the column, or a slot of the notes block.
QWidget* pageCardOf(QWidget* stop, QWidget* column)
{
    // The climb stops below the column or below the notes block. The block is looked for too
    // because it holds several parts, which would otherwise all be reported as one. A widget
    // outside the column gives null when its parents run out.
    QWidget* notesBlock = column->findChild<QWidget*>(QStringLiteral("sessionNotesBlock"));
    QWidget* part = stop;
    while (part && part->parentWidget() != column && part->parentWidget() != notesBlock)
        part = part->parentWidget();
    return part;
}

using test::FirstFrame;
using test::labelPlaces;

// The ways to a session's page: from the calendar beneath it, or from another branch.
const QList<QStringList> kVisitsBefore = {
    {QStringLiteral("/calendar")},
    {QStringLiteral("/calendar"), QStringLiteral("/campaigns")},
};

// Opened from the calendar or from another branch, the page is laid out and its texts shaped
// out of sight before it shows: its first frame paints every label where it was laid out (at
// the width its lines were shaped for, the scroll bar the page needs already beside them),
// with the session's texts.
TEST_F(SessionDetailScreenTest, TheFirstFramePaintsThePageAsItWasLaidOutBeforeItShowed)
{
    startSignedIn();
    const CalendarSession session = addSession(std::nullopt, QStringLiteral("The Mill"));
    for (const QStringList& before : kVisitsBefore) {
        SCOPED_TRACE(before.join(QStringLiteral(", then ")).toStdString());
        for (const QString& location : before)
            go(location);
        // The round starts with a visit to the calendar, which closes the session page of the
        // round before. The page found below is therefore new and goes through an opening of its
        // own.
        ASSERT_TRUE(window().findChildren<SessionDetailScreen*>().isEmpty());
        // Goes to the router directly and runs no events yet, so the page can be caught while it
        // is made but still hidden.
        state().read(routerProvider).go(QStringLiteral("/calendar/sessions/") + session.uuid);
        const QList<SessionDetailScreen*> made = window().findChildren<SessionDetailScreen*>();
        ASSERT_EQ(made.size(), 1);
        SessionDetailScreen* page = made.front();
        ASSERT_FALSE(page->isVisible());
        // Has to be in place before the page shows, or its first paint would be missed.
        FirstFrame frame(page, get<QScrollArea>(QStringLiteral("sessionScroll"))->widget());

        std::map<TextLabel*, QRect> beforeShow;
        // The places are read again before each turn, so the map ends up with the layout from just
        // before the page became visible. The limit of ten turns makes a page that stays hidden
        // fail the next check and not hang the test.
        for (int turn = 0; !page->isVisible() && turn < 10; ++turn) {
            beforeShow = labelPlaces(page);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(page->isVisible());
        ASSERT_TRUE(waitUntil([&frame] { return frame.places.has_value(); }));
        EXPECT_EQ(*frame.places, beforeShow);
        // Labels could also stay put in a page laid out at a wrong, small width. A closing line
        // wider than half the page rules that out.
        EXPECT_GT(page->closingLine()->width(), page->width() / 2) << "laid out at the page's width";
        EXPECT_TRUE(page->closingLine()->text().contains(QStringLiteral("The Mill")));
        EXPECT_FALSE(get<TextLabel>(QStringLiteral("sessionWhen"))->text().isEmpty());

        ASSERT_TRUE(waitUntil([page] { return page->toolsMade(); }));
    }
}

// Focus on the page a visit leaves (the control clicked) moves into the session page as it
// shows, whether it leaves the calendar beneath it or another branch.
TEST_F(SessionDetailScreenTest, FocusOnThePageLeftMovesIntoTheSessionPage)
{
    startSignedIn();
    const CalendarSession session = addSession();
    for (const QStringList& before : kVisitsBefore) {
        SCOPED_TRACE(before.join(QStringLiteral(", then ")).toStdString());
        for (const QString& location : before)
            go(location);
        QWidget* leaving = currentPage();
        ASSERT_NE(leaving, nullptr);
        // Focus has to sit on a control of the page being left, or there would be nothing to move
        // into the session page.
        ASSERT_NE(test::focusFirstControl(leaving), nullptr);

        go(QStringLiteral("/calendar/sessions/") + session.uuid);
        const QList<SessionDetailScreen*> made = window().findChildren<SessionDetailScreen*>();
        ASSERT_EQ(made.size(), 1);
        SessionDetailScreen* page = made.front();
        ASSERT_TRUE(waitUntil([page] { return page->isVisible(); }));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(page->isAncestorOf(focused)) << focused->metaObject()->className();
    }
}

// A visit overtaken before the page's opening turns ran leaves the page made but without the
// parts of its first view it makes in them; brought back, it shows at once, and shows whole:
// the safety tools there, filled, and in Tab's order right after the timer.
TEST_F(SessionDetailScreenTest, APageWhoseOpeningWasOvertakenShowsWholeWhenBroughtBack)
{
    startSignedIn();
    const CalendarSession session = addSession(std::nullopt, QStringLiteral("The Mill"));
    go(QStringLiteral("/calendar"));
    // No events run between this visit and the next, so the page exists but its opening turns
    // haven't come yet.
    state().read(routerProvider).go(QStringLiteral("/calendar/sessions/") + session.uuid);
    go(QStringLiteral("/campaigns"));
    const QList<SessionDetailScreen*> made = window().findChildren<SessionDetailScreen*>();
    ASSERT_EQ(made.size(), 1);

    SessionDetailScreen* page = open(session.uuid);
    ASSERT_EQ(page, made.front()) << "the page made by the overtaken visit";
    ASSERT_TRUE(waitUntil([page] { return page->isShowingSession() && page->toolsMade(); }));
    auto* safety = page->findChild<SafetyToolsCard*>();
    ASSERT_NE(safety, nullptr);
    EXPECT_TRUE(safety->isVisible());
    EXPECT_TRUE(page->closingLine()->text().contains(QStringLiteral("The Mill")));

    QWidget* next = get<QWidget>(QStringLiteral("sessionBack"));
    QWidget* timerLast = nullptr;
    // Follows Qt's focus chain from the back button to the first widget inside the safety card and
    // remembers the last Tab stop passed in the timer card. The chain is a ring, so the limit of
    // 200 ends the walk if the card is never reached.
    for (int i = 0; i < 200 && !safety->isAncestorOf(next); ++i) {
        if (page->timerCard()->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            timerLast = next;
        next = next->nextInFocusChain();
    }
    ASSERT_TRUE(safety->isAncestorOf(next));
    ASSERT_NE(timerLast, nullptr);
    // The chain also holds widgets that Tab skips, such as containers and hidden controls, so
    // finding something in between is no failure by itself. A visible widget that accepts Tab is.
    for (QWidget* between = timerLast->nextInFocusChain(); between != next;
         between = between->nextInFocusChain()) {
        EXPECT_FALSE((between->focusPolicy() & Qt::TabFocus) && between->isVisible())
            << "a stop between the timer and the safety tools: " << between->metaObject()->className();
    }
}

// A widget made late joins the end of Qt's focus chain unless it is moved, so a page built in
// steps could send Tab back and forth. The test walks the whole ring and compares the parts it
// passes with the expected order.
TEST_F(SessionDetailScreenTest, MadeInStepsThePageEndsCompleteInTabOrderAndStaysPutUnderFocus)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->toolsMade());
    QWidget* column = get<QScrollArea>(QStringLiteral("sessionScroll"))->widget();

    // A first message makes the list of messages; it joins Tab's order after the send button.
    page->safetyCard()->select(QStringLiteral("Ouch"));
    page->safetyCard()->send();
    settle();
    ASSERT_NE(page->safetyCard()->messageList(), nullptr);
    EXPECT_TRUE(page->safetyCard()->messageList()->isVisible());

    const QList<QWidget*> expected{page->header(),
                                   page->timerCard(),
                                   page->safetyCard(),
                                   page->toolSlot(SessionToolSlot::polls),
                                   page->toolSlot(SessionToolSlot::gifts),
                                   pageCardOf(page->notesCard(), column),
                                   page->toolSlot(SessionToolSlot::starsWishes),
                                   page->toolSlot(SessionToolSlot::links),
                                   page->toolSlot(SessionToolSlot::handouts),
                                   page->toolSlot(SessionToolSlot::related)};
    QList<QWidget*> order;
    QWidget* stopBeforeList = nullptr;
    auto* back = get<QWidget>(QStringLiteral("sessionBack"));
    QWidget* previous = nullptr;
    for (QWidget* next = back;; next = next->nextInFocusChain()) {
        // The policy is a set of bits, so the mask also matches StrongFocus and WheelFocus, which
        // include TabFocus.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && column->isAncestorOf(next)) {
            if (next == page->safetyCard()->messageList())
                stopBeforeList = previous;
            QWidget* card = pageCardOf(next, column);
            // Neighbouring stops in the same part make one entry. A part that Tab leaves and later
            // returns to would be listed twice and fail the comparison.
            if (order.isEmpty() || order.back() != card)
                order << card;
            previous = next;
        }
        if (next->nextInFocusChain() == back)
            break;
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(stopBeforeList, get<QWidget>(QStringLiteral("sendSafetyNote")));

    // Focus in the notes stays there, with its text, through a delivery of the row.
    type(QStringLiteral("sessionGmNotes"), QStringLiteral("kept"));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(page->notesCard()->isAncestorOf(focused));
    SessionChanges changes;
    // Changes a different field of the same card, so both effects are seen together: the recap
    // takes the new text while the GM notes being edited keep theirs.
    changes.recap = QStringLiteral("from the co-GM");
    db().updateSession(session.id, session.uuid, std::nullopt, changes);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(field(QStringLiteral("sessionGmNotes"))->text(), QStringLiteral("kept"));
    EXPECT_EQ(field(QStringLiteral("sessionRecap"))->text(), QStringLiteral("from the co-GM"));
}

} // namespace
} // namespace rurevuru
