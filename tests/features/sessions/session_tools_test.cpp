/*
 * Checks the session page's tool cards at two levels. The first group of tests calls the
 * SessionTools functions directly with tables of input and expected result. The second opens a
 * session page, types and clicks in its cards, and compares what was stored with what the card
 * then shows. The cards keep their entries in one JSON document per session, which row() and
 * meta() read back; a new session holds "[]" there, and that is how the tests see that a refused
 * action wrote nothing.
 */
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/sessions/catalog_search_row.h"
#include "features/sessions/gifts_card.h"
#include "features/sessions/handouts_card.h"
#include "features/sessions/linked_references_card.h"
#include "features/sessions/new_poll_form.h"
#include "features/sessions/poll_form_header.h"
#include "features/sessions/polls_card.h"
#include "features/sessions/related_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "features/sessions/stars_wishes_card.h"
#include "router/location.h"
#include "state/calendar_providers.h"
#include "state/router_state.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "ui/number_field_check.h"
#include "widgets/app_check_item.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace rurevuru {
namespace {

using test::kNoon;

Json parsed(const char* text)
{
    return json::parse(std::string_view(text));
}

// The first spelling of an option wins and the order is kept. In the second case the line breaks,
// a lone carriage return among them, give A, two blanks, B, b and a; the blanks go, and b and a
// repeat what is there, which leaves A and B. The case with Ä shows that ignoring case reaches
// beyond ASCII.
TEST(SessionTools, PollOptionsAreTrimmedWithoutBlanksOrRepeatsIgnoringCase)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"Dungeon\ndungeon\nTavern", {"Dungeon", "Tavern"}},
        {"  A  \n   \n\nB\r\nb \r a", {"A", "B"}},
        {"", {}},
        {"Ägypten\nägypten\nStraße", {"Ägypten", "Straße"}},
        {"Tavern\nDungeon\nTAVERN\nTravel north", {"Tavern", "Dungeon", "Travel north"}},
    };
    for (const auto& [text, options] : cases)
        EXPECT_EQ(SessionTools::cleanPollOptions(QString::fromUtf8(text)), options) << text;
}

// An empty string means there is no problem. The table stands on both edges of the allowed range:
// 1 is too few, 2 and 12 pass, 13 is too many.
TEST(SessionTools, APollSaysWhatKeepsItBack)
{
    const QString tooFew = QStringLiteral("Add at least 2 different options.");
    const QString tooMany = QStringLiteral("Keep it to 12 different options or fewer.");
    const std::pair<int, QString> cases[] = {{0, tooFew}, {1, tooFew}, {2, {}}, {12, {}}, {13, tooMany}};
    for (const auto& [count, problem] : cases) {
        QStringList options;
        // The numbers differ from one another, so the count of options is also the count of
        // different options.
        for (int i = 0; i < count; ++i)
            options << QString::number(i);
        EXPECT_EQ(SessionTools::pollOptionsProblem(options), problem) << count;
    }
    // A question of nothing but spaces and tabs counts as missing.
    EXPECT_EQ(SessionTools::pollQuestionProblem(QStringLiteral(" \t ")),
              QStringLiteral("Question is required."));
    EXPECT_EQ(SessionTools::pollQuestionProblem(QStringLiteral("Pizza?")), QString());
}

TEST(SessionTools, LinesAndCounts)
{
    // The word stays "options" even for one. Options that are not a list count as 0, and a
    // question stored as a number is shown as text, so an odd document still gives a line.
    EXPECT_EQ(SessionTools::pollLine(parsed(R"({"question":"Where?","options":["a","b"]})")),
              QStringLiteral("Where? · 2 options"));
    EXPECT_EQ(SessionTools::pollLine(parsed(R"({"question":"Lone","options":["a"]})")),
              QStringLiteral("Lone · 1 options"));
    EXPECT_EQ(SessionTools::pollLine(parsed(R"({"question":"No list","options":"a"})")),
              QStringLiteral("No list · 0 options"));
    EXPECT_EQ(SessionTools::pollLine(parsed(R"({"question":7})")), QStringLiteral("7 · 0 options"));

    // Zero has a sentence of its own and one is singular, unlike the poll line above.
    const std::pair<std::size_t, const char*> gifts[] = {{0, "No gifts handed out yet this session."},
                                                         {1, "1 gift this session."},
                                                         {2, "2 gifts this session."},
                                                         {7, "7 gifts this session."}};
    for (const auto& [count, text] : gifts)
        EXPECT_EQ(SessionTools::giftCount(count), QString::fromUtf8(text)) << count;
    EXPECT_EQ(SessionTools::giftLine(parsed(R"({"name":"Rope","character_name":"Ada","type":"Item"})")),
              QStringLiteral("Rope → Ada (Item)"));

    // Whether players were asked matters here only while there are no replies; a negative count
    // such as -2 reads as none.
    const std::tuple<std::int64_t, bool, const char*> status[] = {
        {0, false, "Nobody has replied yet. The GM can ask players so everyone gets a notification."},
        {-2, true, "Nobody has replied yet. Waiting on the table."},
        {1, false, "1 reply so far."},
        {3, true, "3 replies so far."}};
    for (const auto& [count, prompted, text] : status)
        EXPECT_EQ(SessionTools::starsStatus(count, prompted), QString::fromUtf8(text)) << count;

    // A half that is missing or blank drops out together with its mark, so no empty line is left;
    // with both present the star comes first.
    EXPECT_EQ(SessionTools::replyLines(parsed(R"({"star":"Fun","wish":"  "})")), QStringLiteral("★ Fun"));
    EXPECT_EQ(SessionTools::replyLines(parsed(R"({"wish":"More"})")), QStringLiteral("☆ More"));
    EXPECT_EQ(SessionTools::replyLines(parsed(R"({"star":"A","wish":"B"})")), QStringLiteral("★ A\n☆ B"));
    // The copy's name is the time in milliseconds, an underscore and the source's file name
    // without its folders.
    EXPECT_EQ(SessionTools::handoutFileName(1718035200123, QStringLiteral("/tmp/x/map.png")),
              QStringLiteral("1718035200123_map.png"));
}

// Trimming comes before encoding: "  a+b " becomes a%2Bb with no %20 at the ends. The encoding is
// what lets the address be read back: a bare & in "x&y=z" would end the value of q at "x".
TEST(SessionTools, SearchAddressEncodesTheTrimmedQueryAndReadsBackAsTyped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"long sword", "/reference?filter=srd&q=long%20sword"},
        {"", "/reference?filter=srd&q="},
        {"  a+b ", "/reference?filter=srd&q=a%2Bb"},
        {"ä", "/reference?filter=srd&q=%C3%A4"},
        {"x&y=z", "/reference?filter=srd&q=x%26y%3Dz"},
    };
    for (const auto& [query, address] : cases) {
        const QString location = SessionTools::catalogSearchLocation(QString::fromUtf8(query));
        EXPECT_EQ(location, QString::fromUtf8(address)) << query;
        const Location read = Location::parse(location);
        EXPECT_EQ(read.path, QStringLiteral("/reference"));
        EXPECT_EQ(read.queryValue(QStringLiteral("filter")), QStringLiteral("srd"));
        // An empty q may be read back as no value or as an empty one; value_or lets both match the
        // empty query.
        EXPECT_EQ(read.queryValue(QStringLiteral("q")).value_or(QString()),
                  QString::fromUtf8(query).trimmed());
    }
}

// Both of Kim's entries go, not just the first, and the new one is put in front: 5 - 2 + 1 = 4.
// Entries by others, or without an author, keep their order behind it.
TEST(SessionTools, ShareReplacesTheAuthorsRepliesAndPutsTheNewOneFirst)
{
    SessionHubMeta::Entries replies = {parsed(R"({"author":"Kim","star":"old"})"),
                                       parsed(R"({"author":"Lee","star":"x"})"),
                                       parsed(R"({"author":"Kim","wish":"older"})"),
                                       parsed(R"({"author":5})"), parsed(R"({"star":"nobody"})")};
    SessionTools::shareReply(replies, QStringLiteral("Kim"), parsed(R"({"author":"Kim","star":"new"})"));
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(json::dumpCompact(replies[0]), R"({"author":"Kim","star":"new"})");
    EXPECT_EQ(json::dumpCompact(replies[1]), R"({"author":"Lee","star":"x"})");

    // The author read as text: a numeric author 5 is the same as "5".
    SessionTools::shareReply(replies, QStringLiteral("5"), parsed(R"({"author":"5"})"));
    // The numeric entry was replaced and not joined by a second one, so the count stays at 4.
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(json::dumpCompact(replies[0]), R"({"author":"5"})");
}

// The index counts rows of the list as it was shown, while the removal happens in the stored
// document, which may have changed since. The result says whether an entry was removed.
TEST(SessionTools, RemovingAShownEntryTakesThatOneEvenAfterTheDocumentMoved)
{
    const SessionHubMeta::Entries shown = {parsed(R"({"label":"a"})"), parsed(R"({"label":"b"})"),
                                           parsed(R"({"label":"a"})")};
    SessionHubMeta::Entries document = shown;
    ASSERT_TRUE(SessionTools::removeShown(document, shown, 2));
    // Rows 0 and 2 are equal, so the order tells which one went: taking the first "a" would have
    // left b, a instead of a, b.
    EXPECT_EQ(document, (SessionHubMeta::Entries{shown[0], shown[1]}));
    // The entry is gone from the document already: nothing else goes.
    document = {shown[1]};
    EXPECT_FALSE(SessionTools::removeShown(document, shown, 0));
    EXPECT_EQ(document.size(), 1u);
    // Index 3 is one past the last shown row; it is refused and not read.
    EXPECT_FALSE(SessionTools::removeShown(document, shown, 3));
}

// Shared by the card tests and, through SessionHandoutsTest, the upload tests. A test signs in,
// adds what the page needs, opens the page and then works on its cards.
class SessionToolsTest : public test::ScreenFixture
{
protected:
    // With the clock at a known time, the "at" stamps can be compared as exact text, as in
    // 2025-12-15T12:00:00.000.
    SessionToolsTest() { clock.setMicros(kNoon); }

    // Without a campaign the session stands alone; the gifts test passes one to get a party of
    // seated members.
    CalendarSession addSession(const std::optional<QString>& campaign = std::nullopt)
    {
        return db().createSession(campaign, std::nullopt, QString(),
                                  *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")),
                                  QStringLiteral("Night"));
    }

    // The checks are EXPECT and not ASSERT, because ASSERT returns without a value and cannot
    // stand in a function that returns one. The null test comes first in the condition, so the
    // wait never runs on a missing page.
    SessionDetailScreen* open(const QString& uuid)
    {
        go(QStringLiteral("/calendar/sessions/") + uuid);
        settle();
        auto* page = qobject_cast<SessionDetailScreen*>(currentPage());
        EXPECT_NE(page, nullptr);
        // The tools below the first view come in the turns after it painted.
        EXPECT_TRUE(page != nullptr && waitUntil([page] { return page->toolsMade(); }));
        return page;
    }

    // Reads the session through the provider and not straight from the database, after settling so
    // that pending work can finish. An unknown uuid fails the test and gives a default session, so
    // the caller's own checks still run.
    CalendarSession row(const QString& uuid)
    {
        settle();
        for (const CalendarSession& session : state().read(sessionsProvider).state().data()) {
            if (session.uuid == uuid)
                return session;
        }
        ADD_FAILURE() << "No session " << uuid.toStdString();
        return {};
    }

    // Parses a fresh copy on each call: a value taken earlier does not follow later clicks and has
    // to be read again.
    SessionHubMeta meta(const QString& uuid) { return SessionHubMeta::fromJson(row(uuid).linksJson); }

    // The sheet is left at its defaults, since the cards tested here need only the name and uuid.
    Character addCharacter(const QString& name, bool npc = false)
    {
        SheetData sheet;
        return db().createCharacter(npc, name, sheet);
    }

    QString text(const QString& name) { return get<AppTextField>(name)->text(); }

    // Replaces the field's text. The fixture's type() adds to what is there instead, which the
    // stars test relies on.
    void setText(const QString& name, const QString& value)
    {
        AppTextField* field = get<AppTextField>(name);
        test::clearText(field);
        test::typeText(field, value);
    }

    // A click on the "Remove" of a list's row, where the user would click.
    void clickRemove(SessionEntryList* list, int row)
    {
        // The click goes to the viewport, the widget that receives the mouse in a scrolling list.
        // The parameter row hides the method of the same name in here.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->removeRect(row).center());
        settle();
    }

    // Session times and stamps are written without an offset here, so the zone is pinned for the
    // length of a test instead of being taken from the machine.
    test::ScopedTimeZone zone{"America/New_York"};
};

// Follows one poll from a blank question, over too many options, to a stored entry, and then the
// form's opening and closing. The steps build on one another: the texts left in the fields and the
// time on the clock carry over.
TEST_F(SessionToolsTest, PollsOpenFormCleanOptionsAndClose)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    PollsCard* card = page->pollsCard();
    // With no polls stored the form starts open; the end of this test shows the opposite for a
    // session that has one.
    EXPECT_TRUE(card->form()->isOpen());
    EXPECT_TRUE(card->emptyText()->isVisible());
    // The options field starts with three suggestions, so a poll can be refused here for its
    // question alone.
    EXPECT_EQ(text(QStringLiteral("pollOptions")), QStringLiteral("Dungeon\nTavern\nTravel north"));

    // A blank question: nothing is created, whatever the options, and the field says what
    // is missing until a question is typed.
    AppTextField* question = card->form()->questionField();
    AppTextField* options = card->form()->optionsField();
    // Both are marked as needed before anything is tried, as the other forms mark theirs.
    EXPECT_TRUE(question->requiredMark()->isVisible());
    EXPECT_TRUE(options->requiredMark()->isVisible());
    ASSERT_TRUE(click(QStringLiteral("createPoll")));
    // row() settles before it reads, so a write started by the click would show up here.
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));
    EXPECT_EQ(fieldError(question), QStringLiteral("Question is required."));
    EXPECT_TRUE(question->descriptionLabel()->isVisible());
    EXPECT_EQ(fieldError(options), QString());
    grabThemes(QStringLiteral("poll_question_missing"));
    resizeWindow(800, 900);
    grabThemes(QStringLiteral("poll_question_missing_800"));
    // Back to a wide window before the next steps, so that only the pictures are taken in the
    // narrow layout.
    resizeWindow(1440, 900);
    // A change of layout may build the form again: its fields are looked up anew.
    card = page->pollsCard();
    question = card->form()->questionField();
    options = card->form()->optionsField();

    // Thirteen distinct options: nothing, and the options say so; one of them repeated in
    // other case: twelve.
    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen << QStringLiteral("Option %1").arg(i);
    type(QStringLiteral("pollQuestion"), QStringLiteral("  Where next?  "));
    // Typing is enough to clear the message; no second press of the button is needed.
    EXPECT_EQ(fieldError(question), QString());
    // Thirteen lines are put straight into the page's state instead of being typed; the card
    // checks this state when the button is pressed.
    page->screenState().setText(SessionField::pollOptions, thirteen.join(QLatin1Char('\n')));
    ASSERT_TRUE(click(QStringLiteral("createPoll")));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));
    EXPECT_EQ(fieldError(options), QStringLiteral("Keep it to 12 different options or fewer."));
    // Index 12 is the thirteenth line. It now repeats "Option 1" in capitals, which leaves 12
    // different options, the most allowed.
    thirteen[12] = QStringLiteral("OPTION 1");
    page->screenState().setText(SessionField::pollOptions, thirteen.join(QLatin1Char('\n')));
    ASSERT_TRUE(choose(QStringLiteral("pollType"), QStringLiteral("Food")));
    ASSERT_TRUE(click(QStringLiteral("pollMulti")));
    // These 5 ms are part of the 1301 ms past noon in the stamp expected below. Another picture or
    // wait added earlier in this test would move that stamp as well.
    clock.advanceMillis(5);
    ASSERT_TRUE(click(QStringLiteral("createPoll")));
    EXPECT_EQ(fieldError(options), QString()) << "twelve options do";

    const SessionHubMeta stored = meta(session.uuid);
    ASSERT_EQ(stored.polls.size(), 1u);
    const Json& poll = stored.polls[0];
    EXPECT_EQ(json::dumpCompact(json::member(poll, "type")), "\"Food\"");
    EXPECT_EQ(json::member(poll, "multi"), Json(true));
    // Typed with two spaces at either end and stored trimmed.
    EXPECT_EQ(json::member(poll, "question"), Json("Where next?"));
    EXPECT_EQ(json::member(poll, "options").size(), 12u);
    EXPECT_EQ(json::member(poll, "at"), Json("2025-12-15T12:00:01.301")); // the pictures above moved the clock on
    // The first 40 characters run up to the opening quote of the question's text, which pins the
    // order of the keys as well as their values.
    EXPECT_EQ(json::dumpCompact(poll).substr(0, 40), R"({"type":"Food","multi":true,"question":")");

    // The question goes; the options, type and flag stay; the form closes.
    EXPECT_EQ(text(QStringLiteral("pollQuestion")), QString());
    // The field keeps the thirteen lines as entered, the repeat included, although only twelve
    // options were stored.
    EXPECT_EQ(text(QStringLiteral("pollOptions")), thirteen.join(QLatin1Char('\n')));
    EXPECT_EQ(page->screenState().pollType, QStringLiteral("Food"));
    EXPECT_TRUE(page->screenState().pollMulti);
    EXPECT_FALSE(card->form()->isOpen());
    ASSERT_EQ(card->pollList()->count(), 1);
    EXPECT_EQ(card->pollList()->rowAt(0).title, QStringLiteral("Where next? · 12 options"));
    EXPECT_FALSE(card->emptyText()->isVisible());

    // The header shows the opposite of what shows; a page opened on polls starts closed.
    ASSERT_TRUE(click(QStringLiteral("newPollToggle")));
    EXPECT_TRUE(card->form()->isOpen());
    ASSERT_TRUE(click(QStringLiteral("newPollToggle")));
    EXPECT_FALSE(card->form()->isOpen());
    // The whole row is the toggle: its icon, and the space at its far end, too.
    PollFormHeader* header = card->form()->header();
    // The header must be much wider than its content needs, or the click near its right edge
    // further down would not land on empty space.
    EXPECT_GT(header->width(), header->sizeHint().width() * 2) << "the row spans the panel";
    QTest::mouseClick(header, Qt::LeftButton, {}, header->iconRect().center());
    settle();
    EXPECT_TRUE(card->form()->isOpen());
    // Four pixels in from the right edge, at half height: the empty end of the row.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() - 4, header->height() / 2));
    settle();
    EXPECT_FALSE(card->form()->isOpen());
    go(QStringLiteral("/calendar"));
    settle();
    // The page is built anew, so this start state comes from the stored poll and not from the last
    // click.
    EXPECT_FALSE(open(session.uuid)->pollsCard()->form()->isOpen());
}

// Sizes the container directly instead of the window, so both sides of the limit are met exactly
// and no picture is needed.
TEST_F(SessionToolsTest, PollTypeStandsBesideTheCheckItemFrom560)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    NewPollForm* form = page->pollsCard()->form();
    for (const auto& [width, beside] : {std::pair{559, false}, std::pair{560, true}}) {
        QWidget* choices = form->typeSelect()->parentWidget();
        choices->resize(width, choices->heightForWidth(width));
        // Setting the layout's geometry by hand places the children at once, so their positions
        // can be read without waiting for events.
        choices->layout()->setGeometry(QRect(0, 0, width, choices->heightForWidth(width)));
        EXPECT_EQ(form->isSideBySide(), beside) << width;
        const QRect type = form->typeSelect()->geometry();
        const QRect multi = form->multiItem()->parentWidget()->geometry();
        // Equal tops mean side by side. Stacked means that the check item starts below the type
        // select's last row of pixels, so an overlap would fail the next check.
        EXPECT_EQ(type.top() == multi.top(), beside) << width;
        EXPECT_EQ(multi.top() > type.bottom(), !beside) << width;
    }
}

TEST_F(SessionToolsTest, GiftsNeedACharacterAndANameAndKeepTheChoices)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    const Character ada = addCharacter(QStringLiteral("Ada"));
    addCharacter(QStringLiteral("Bram"));
    // Only Ada is made a member. Bram exists but has no seat in the campaign, so the card must not
    // offer him.
    db().addMember(ash.uuid, QStringLiteral("Kim"), ada.uuid);
    const CalendarSession session = addSession(ash.uuid);
    SessionDetailScreen* page = open(session.uuid);
    GiftsCard* card = page->giftsCard();
    EXPECT_EQ(card->countText()->text(), QStringLiteral("No gifts handed out yet this session."));
    // The party is the seated character alone.
    ASSERT_EQ(card->characterSelect()->options().size(), 2);

    // A name without a character, then a character without a name: nothing.
    type(QStringLiteral("giftName"), QStringLiteral("Rope"));
    ASSERT_TRUE(click(QStringLiteral("giveGift")));
    ASSERT_TRUE(choose(QStringLiteral("giftCharacter"), QStringLiteral("Ada")));
    clear(QStringLiteral("giftName"));
    // Three spaces count as no name, although the receiver is now chosen.
    type(QStringLiteral("giftName"), QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("giveGift")));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    setText(QStringLiteral("giftName"), QStringLiteral(" Potion of Healing "));
    type(QStringLiteral("giftNote"), QStringLiteral(" lasts until dawn "));
    ASSERT_TRUE(choose(QStringLiteral("giftType"), QStringLiteral("Boon")));
    // The item starts switched on, so one click turns it off and "to_sheet" is stored as false.
    ASSERT_TRUE(click(QStringLiteral("giftToSheet")));
    ASSERT_TRUE(click(QStringLiteral("giveGift")));
    SessionHubMeta stored = meta(session.uuid);
    ASSERT_EQ(stored.gifts.size(), 1u);
    // Comparing the whole text pins the keys, their order and the trimmed name and note.
    EXPECT_EQ(json::dumpCompact(stored.gifts[0]),
              "{\"character_uuid\":\"" + ada.uuid.toStdString() +
                  "\",\"character_name\":\"Ada\",\"type\":\"Boon\",\"name\":\"Potion of Healing\","
                  "\"note\":\"lasts until dawn\",\"to_sheet\":false,\"at\":\"2025-12-15T12:00:00.000\"}");
    // Only the name and the note are cleared. Receiver, type and the sheet choice stay, so several
    // gifts to one character need no new choices.
    EXPECT_EQ(text(QStringLiteral("giftName")), QString());
    EXPECT_EQ(text(QStringLiteral("giftNote")), QString());
    EXPECT_EQ(card->characterSelect()->value().toString(), ada.uuid);
    EXPECT_EQ(card->typeSelect()->value().toString(), QStringLiteral("Boon"));
    EXPECT_FALSE(card->toSheetItem()->value());
    EXPECT_EQ(card->countText()->text(), QStringLiteral("1 gift this session."));

    // A receiver no longer in the party is stored as "Character".
    page->screenState().giftCharacter = QStringLiteral("gone");
    // Six more gifts through give() itself, without the button; with the first one that makes
    // seven.
    for (int i = 2; i <= 7; ++i) {
        setText(QStringLiteral("giftName"), QStringLiteral("Gift %1").arg(i));
        card->give();
    }
    settle();
    stored = meta(session.uuid);
    ASSERT_EQ(stored.gifts.size(), 7u);
    // The first gift went to Ada, so "Character" at index 0 shows that new gifts are stored in
    // front.
    EXPECT_EQ(json::member(stored.gifts[0], "character_name"), Json("Character"));
    EXPECT_EQ(card->countText()->text(), QStringLiteral("7 gifts this session."));
    // The list stops at six rows while the count above it still says seven. Newest first, it runs
    // from Gift 7 down to Gift 2, and the potion falls off the end.
    ASSERT_EQ(card->giftList()->count(), 6);
    EXPECT_EQ(card->giftList()->rowAt(0).title, QStringLiteral("Gift 7 → Character (Boon)"));
    EXPECT_EQ(card->giftList()->rowAt(5).title, QStringLiteral("Gift 2 → Character (Boon)"));
}

// The two rows sit on different cards but show one kind and one query held in the page's state. An
// edit in either goes to that state and on to both fields, which must not disturb the cursor of
// the field being typed in.
TEST_F(SessionToolsTest, BothSearchRowsShareKindAndQueryAndSearchGoesToTheCatalog)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    CatalogSearchRow* gifts = page->giftsCard()->searchRow();
    CatalogSearchRow* links = page->linksCard()->searchRow();

    type(QStringLiteral("giftSearchQuery"), QStringLiteral("long"));
    QLineEdit* giftEdit = gifts->queryField()->lineEdit();
    giftEdit->setCursorPosition(2);
    // Two keys are needed to notice a lost cursor. If writing the text back moved it to the end
    // after the X, the Y would land there and give "loXngY".
    QTest::keyClicks(giftEdit, QStringLiteral("XY"));
    EXPECT_EQ(gifts->query(), QStringLiteral("loXYng"));
    EXPECT_EQ(links->query(), QStringLiteral("loXYng"));
    // Two characters were typed at position 2, so the cursor stands at 4.
    EXPECT_EQ(giftEdit->cursorPosition(), 4);

    QLineEdit* linkEdit = links->queryField()->lineEdit();
    test::clearText(links->queryField());
    test::typeText(links->queryField(), QStringLiteral(" long sword "));
    linkEdit->setCursorPosition(3);
    // At position 3, behind " lo", Backspace takes the "o" and leaves the cursor at 2. This is the
    // same check from the other row, and for a deletion.
    QTest::keyClick(linkEdit, Qt::Key_Backspace);
    EXPECT_EQ(links->query(), QStringLiteral(" lng sword "));
    EXPECT_EQ(gifts->query(), QStringLiteral(" lng sword "));
    EXPECT_EQ(linkEdit->cursorPosition(), 2);
    // The state keeps the outer spaces as typed; they are cut only when the address is built.
    EXPECT_EQ(page->screenState().text(SessionField::catalogQuery), QStringLiteral(" lng sword "));

    ASSERT_TRUE(choose(QStringLiteral("linkSearchKind"), QStringLiteral("Spells")));
    // The kind was chosen in the links row and is read here from the gifts row.
    EXPECT_EQ(gifts->kindSelect()->value().toString(), QStringLiteral("Spells"));
    EXPECT_EQ(page->screenState().catalogKind, QStringLiteral("Spells"));

    ASSERT_TRUE(click(QStringLiteral("giftSearchSearch")));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/reference"); }));
    const Location& location = state().read(routerProvider).location();
    EXPECT_EQ(location.queryValue(QStringLiteral("filter")), QStringLiteral("srd"));
    EXPECT_EQ(location.queryValue(QStringLiteral("q")), QStringLiteral("lng sword"));
    // The chosen kind is not passed on: the address carries only the fixed filter and the query.
    EXPECT_FALSE(location.queryValue(QStringLiteral("kind")));
}

// Covers the two halves of the card: sharing one's own reply, and marking the session as asked.
// The second changes a flag on the session itself, not the JSON document.
TEST_F(SessionToolsTest, StarsAndWishesShareOneReplyPerAuthorAndAskPlayers)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    StarsWishesCard* card = page->starsWishesCard();
    EXPECT_EQ(card->askButton()->text(), QStringLiteral("Ask players"));
    const QString notAsked =
        QStringLiteral("Nobody has replied yet. The GM can ask players so everyone gets a notification.");
    EXPECT_EQ(card->statusText()->text(), notAsked);

    // Both blank: nothing.
    type(QStringLiteral("starsStar"), QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("shareStars")));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    // A Star without a Wish, shared twice under one name: one reply, the newest.
    type(QStringLiteral("starsStar"), QStringLiteral("The bridge  "));
    // This reply carries a star only. The second share still finds the star's text in its field,
    // so the reply that replaces this one has both halves.
    ASSERT_TRUE(click(QStringLiteral("shareStars")));
    EXPECT_EQ(snackBarText(), QStringLiteral("Stars & Wishes shared with the table"));
    type(QStringLiteral("starsWish"), QStringLiteral("More puzzles"));
    ASSERT_TRUE(click(QStringLiteral("shareStars")));
    const SessionHubMeta stored = meta(session.uuid);
    ASSERT_EQ(stored.starsReplies.size(), 1u);
    // The stored reply is trimmed on both halves, while the draft checked below it is not.
    EXPECT_EQ(
        json::dumpCompact(stored.starsReplies[0]),
        R"({"author":"gamemaster","star":"The bridge","wish":"More puzzles","at":"2025-12-15T12:00:00.000"})");
    // The drafts are kept in the fields and stored as typed.
    EXPECT_EQ(stored.myStar, QStringLiteral("   The bridge  "));
    EXPECT_EQ(text(QStringLiteral("starsStar")), QStringLiteral("   The bridge  "));
    ASSERT_EQ(card->replyList()->count(), 1);
    EXPECT_EQ(card->replyList()->rowAt(0).title, QStringLiteral("gamemaster"));
    EXPECT_EQ(card->replyList()->rowAt(0).detail, QStringLiteral("★ The bridge\n☆ More puzzles"));
    // Sharing here leaves the status to the server's count.
    EXPECT_EQ(card->statusText()->text(), notAsked);

    // "Ask players", then "Remind": the same mark and the same message.
    for (const char* label : {"Ask players", "Remind"}) {
        EXPECT_EQ(card->askButton()->text(), QString::fromLatin1(label));
        // Both passes expect the same message, so a bar left from the first would let the second
        // pass without a new one. The wait ends after four rounds, 20 seconds of the test's clock,
        // at the latest.
        for (int i = 0; i < 4 && !snackBarText().isEmpty(); ++i)
            advance(std::chrono::seconds(5)); // the snack bars before go
        ASSERT_TRUE(click(QStringLiteral("askPlayers")));
        EXPECT_EQ(snackBarText(),
                  QStringLiteral("Marked as asked. Full party notifications sync from the website for now."));
        // Asking again leaves the mark set; it does not switch it off.
        EXPECT_TRUE(row(session.uuid).starsWishesPrompted);
    }
    EXPECT_EQ(card->askButton()->text(), QStringLiteral("Remind"));
    // The count of replies is still zero; only the mark has changed the sentence.
    EXPECT_EQ(card->statusText()->text(), QStringLiteral("Nobody has replied yet. Waiting on the table."));

    // Reopened, the fields show the last drafts again.
    go(QStringLiteral("/calendar"));
    settle();
    open(session.uuid);
    EXPECT_EQ(text(QStringLiteral("starsWish")), QStringLiteral("More puzzles"));
}

// Links are kept in the order they were added, unlike gifts, and the session's own link count has
// to follow both adding and removing.
TEST_F(SessionToolsTest, LinksOfCharactersAndNpcsWithRemoveAndTheirCount)
{
    startSignedIn();
    const Character ada = addCharacter(QStringLiteral("Ada"));
    std::vector<Npc> npcs;
    // The number is padded to two digits, as in "Npc 03", so sorting by name and counting up give
    // the same order.
    for (int i = 0; i < 50; ++i)
        npcs.push_back(
            db().createNpc(QStringLiteral("Npc %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("{}")));
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    LinkedReferencesCard* card = page->linksCard();
    EXPECT_TRUE(card->emptyText()->isVisible());
    // 40 of the 50 NPCs and one entry ahead of them. The last is "Npc 39" because the numbers
    // start at 0.
    ASSERT_EQ(card->npcSelect()->options().size(), 41);
    EXPECT_EQ(card->npcSelect()->options().back().label, QStringLiteral("Npc 39"));

    // "Add" with no choice: nothing.
    ASSERT_TRUE(click(QStringLiteral("addLinkNpc")));
    ASSERT_TRUE(click(QStringLiteral("addLinkCharacter")));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    // The same NPC twice, an NPC past the first forty, and a character.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(choose(QStringLiteral("linkNpc"), QStringLiteral("Npc 03")));
        ASSERT_TRUE(click(QStringLiteral("addLinkNpc")));
        // The choice is reset after adding, so the second pass has to choose the same NPC again to
        // make the duplicate.
        EXPECT_EQ(card->npcSelect()->value().toString(), QString());
    }
    // "Npc 45" is not among the names offered, so it cannot be chosen by a click. Set through the
    // state, it must still be found and stored under its own name.
    page->screenState().linkNpc = npcs[45].uuid;
    card->linkNpc();
    ASSERT_TRUE(choose(QStringLiteral("linkCharacter"), QStringLiteral("Ada")));
    ASSERT_TRUE(click(QStringLiteral("addLinkCharacter")));
    CalendarSession stored = row(session.uuid);
    // 2 + 1 + 1: linking the same NPC twice counts twice, as duplicates are kept.
    EXPECT_EQ(stored.linkCount, 4);
    SessionHubMeta document = SessionHubMeta::fromJson(stored.linksJson);
    EXPECT_EQ(json::dumpCompact(document.links[0]),
              "{\"kind\":\"npc\",\"uuid\":\"" + npcs[3].uuid.toStdString() + "\",\"name\":\"Npc 03\"}");
    EXPECT_EQ(json::member(document.links[2], "name"), Json("Npc 45"));
    EXPECT_EQ(json::dumpCompact(document.links[3]),
              "{\"kind\":\"character\",\"uuid\":\"" + ada.uuid.toStdString() + "\",\"name\":\"Ada\"}");
    ASSERT_EQ(card->linkList()->count(), 4);
    EXPECT_EQ(card->linkList()->rowAt(0).detail, QStringLiteral("npc"));

    // Row 1 is the second of the two equal links. One must go and one must stay, which leaves Npc
    // 03, Npc 45 and Ada.
    clickRemove(card->linkList(), 1);
    stored = row(session.uuid);
    EXPECT_EQ(stored.linkCount, 3);
    document = SessionHubMeta::fromJson(stored.linksJson);
    EXPECT_EQ(json::member(document.links[0], "uuid"), Json(npcs[3].uuid.toStdString()));
    EXPECT_EQ(json::member(document.links[1], "name"), Json("Npc 45"));
    EXPECT_EQ(card->linkList()->count(), 3);
}

// Entries can lack fields that the card's own buttons would have filled in, so the document is
// written by hand here and stored before the page opens.
TEST_F(SessionToolsTest, LinkAndRelatedRowsFallBackForMissingFields)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionChanges changes;
    changes.linksJson = QStringLiteral(
        R"({"links":[{"kind":"place"},{"name":"Kim"}],"related":[{"note":"  "},{"label":"Gate","note":" met "}]})");
    db().updateSession(session.id, session.uuid, std::nullopt, changes);
    SessionDetailScreen* page = open(session.uuid);
    SessionEntryList* links = page->linksCard()->linkList();
    ASSERT_EQ(links->count(), 2);
    EXPECT_EQ(links->rowAt(0).title, QStringLiteral("Link"));
    EXPECT_EQ(links->rowAt(0).detail, QStringLiteral("place"));
    EXPECT_EQ(links->rowAt(1).detail, QString());
    SessionEntryList* related = page->relatedCard()->relatedList();
    ASSERT_EQ(related->count(), 2);
    EXPECT_EQ(related->rowAt(0).title, QStringLiteral("Related"));
    EXPECT_EQ(related->rowAt(0).detail, QStringLiteral("—"));
    EXPECT_EQ(related->rowAt(1).detail, QStringLiteral("met"));
}

// The label is required and the note is not. One note is typed before any label to see that a
// refused entry leaves it in its field.
TEST_F(SessionToolsTest, RelatedEntriesNeedALabelAndClearBothFields)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    RelatedCard* card = page->relatedCard();
    EXPECT_TRUE(card->emptyText()->isVisible());
    type(QStringLiteral("relatedNote"), QStringLiteral("appeared in"));
    ASSERT_TRUE(click(QStringLiteral("addRelated")));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));
    // The refusal did not clear the note, so the next entry takes it along without it being typed
    // again.
    EXPECT_EQ(text(QStringLiteral("relatedNote")), QStringLiteral("appeared in"));

    type(QStringLiteral("relatedLabel"), QStringLiteral(" Frozen gate "));
    ASSERT_TRUE(click(QStringLiteral("addRelated")));
    type(QStringLiteral("relatedLabel"), QStringLiteral("Abbey"));
    ASSERT_TRUE(click(QStringLiteral("addRelated")));
    SessionHubMeta stored = meta(session.uuid);
    ASSERT_EQ(stored.related.size(), 2u);
    EXPECT_EQ(json::dumpCompact(stored.related[0]), R"({"label":"Frozen gate","note":"appeared in"})");
    // No note was typed for this entry; an empty one shows that the first add had cleared both
    // fields. The dash is put in only when the row is shown, never stored.
    EXPECT_EQ(json::dumpCompact(stored.related[1]), R"({"label":"Abbey","note":""})");
    EXPECT_EQ(text(QStringLiteral("relatedLabel")), QString());
    EXPECT_EQ(text(QStringLiteral("relatedNote")), QString());
    EXPECT_EQ(card->relatedList()->rowAt(1).detail, QStringLiteral("—"));
    // The session's link count takes in the links alone, not the related entries.
    EXPECT_EQ(row(session.uuid).linkCount, 0);

    clickRemove(card->relatedList(), 0);
    stored = meta(session.uuid);
    ASSERT_EQ(stored.related.size(), 1u);
    EXPECT_EQ(json::member(stored.related[0], "label"), Json("Abbey"));
}

// Adds real files to the page tests: sources to pick from, the folder the copies land in, and a
// way to wait for a copy to end.
class SessionHandoutsTest : public SessionToolsTest
{
protected:
    // Writes the bytes as given, whether or not they form an image, and returns the full path to
    // hand to the file dialog. The file is closed, and so written out, when the QFile goes out of
    // scope at the return.
    QString picture(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(pictures.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString handoutsFolder() const
    {
        return QDir(folder.path()).filePath(QStringLiteral("session_handouts"));
    }

    // Presses "Upload" and waits for the copy to settle; whether an entry was recorded.
    bool upload(SessionDetailScreen* page)
    {
        // Stays empty until the signal comes, which keeps "still copying" apart from "ended
        // without recording anything".
        std::optional<bool> recorded;
        // Connected before the click, so that a copy which ends at once is not missed.
        const auto connection = QObject::connect(page->handoutsCard(), &HandoutsCard::uploadSettled,
                                                 [&](bool written) { recorded = written; });
        EXPECT_TRUE(click(QStringLiteral("uploadHandout")));
        EXPECT_TRUE(waitUntil([&] { return recorded.has_value(); }));
        // The lambda refers to the local variable above, so it must not outlive this call; a later
        // upload would otherwise write to a variable that is gone.
        QObject::disconnect(connection);
        settle();
        return recorded.value_or(false);
    }

    // Kept apart from the folder the copies go to, and deleted with the test.
    QTemporaryDir pictures;
};

TEST_F(SessionHandoutsTest, UploadCopiesUnderTheClocksMillisAndRemoveKeepsTheFile)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    EXPECT_TRUE(page->handoutsCard()->emptyText()->isVisible());
    // The length of 15 is the first byte plus the 14 characters after it.
    const QByteArray bytes("\x89PNG not really", 15);
    // The answer stays set, so both uploads below pick the same file.
    fileDialogs.openAnswer = picture(QStringLiteral("map.png"), bytes);

    type(QStringLiteral("handoutCaption"), QStringLiteral("  The crypt  "));
    ASSERT_TRUE(upload(page));
    // The second copy of map.png gets a name of its own only through the time in front of it, so
    // the clock has to move between the uploads.
    clock.advanceMillis(7);
    type(QStringLiteral("handoutCaption"), QStringLiteral("   "));
    ASSERT_TRUE(upload(page));

    // The clock is set in microseconds and the file names use milliseconds, hence the division by
    // 1000. The second copy's number is 7 higher.
    const std::int64_t first = kNoon / 1000;
    const QString firstCopy =
        QDir(handoutsFolder()).filePath(QString::number(first) + QStringLiteral("_map.png"));
    const QString secondCopy =
        QDir(handoutsFolder()).filePath(QString::number(first + 7) + QStringLiteral("_map.png"));
    for (const QString& copy : {firstCopy, secondCopy}) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << copy.toStdString();
        EXPECT_EQ(file.readAll(), bytes);
    }
    SessionHubMeta stored = meta(session.uuid);
    ASSERT_EQ(stored.handouts.size(), 2u);
    // The entry keeps the name of the picked file but the path of the copy, so it does not depend
    // on the source staying where it was.
    EXPECT_EQ(json::dumpCompact(stored.handouts[0]),
              R"({"name":"map.png","path":")" + firstCopy.toStdString() + R"(","caption":"The crypt"})");
    EXPECT_EQ(json::member(stored.handouts[1], "caption"), Json(""));
    EXPECT_TRUE(QFileInfo(firstCopy).isAbsolute());
    EXPECT_EQ(text(QStringLiteral("handoutCaption")), QString());
    SessionEntryList* list = page->handoutsCard()->handoutList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->rowAt(0).title, QStringLiteral("map.png"));
    EXPECT_EQ(list->rowAt(0).detail, QStringLiteral("The crypt"));
    EXPECT_EQ(list->rowAt(1).detail, QStringLiteral("—"));

    // Removing takes only the entry out of the document; the copy on disk is still there
    // afterwards.
    clickRemove(list, 0);
    stored = meta(session.uuid);
    ASSERT_EQ(stored.handouts.size(), 1u);
    EXPECT_EQ(json::member(stored.handouts[0], "path"), Json(secondCopy.toStdString()));
    EXPECT_TRUE(QFileInfo::exists(firstCopy));
    EXPECT_EQ(fileDialogs.last().title, QString());
    EXPECT_EQ(fileDialogs.last().extensions, HandoutsCard::pickableExtensions());
}

// Three ways for an upload to come to nothing: the dialog is cancelled, the source is gone, or the
// target folder cannot be made. In each the document must stay "[]", and the caption must still be
// there for another try.
TEST_F(SessionHandoutsTest, ACancelOrAFailedCopyRecordsNothingAndKeepsTheCaption)
{
    startSignedIn();
    const CalendarSession session = addSession();
    SessionDetailScreen* page = open(session.uuid);
    type(QStringLiteral("handoutCaption"), QStringLiteral("Portrait"));

    // An empty answer stands for a cancelled dialog. The button is pressed directly here, without
    // the wait for uploadSettled that upload() makes.
    fileDialogs.openAnswer.reset();
    ASSERT_TRUE(click(QStringLiteral("uploadHandout")));
    settle();
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));
    EXPECT_EQ(text(QStringLiteral("handoutCaption")), QStringLiteral("Portrait"));

    // A picked file that is gone by the time of the copy.
    fileDialogs.openAnswer = QDir(pictures.path()).filePath(QStringLiteral("gone.png"));
    EXPECT_FALSE(upload(page));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));

    // The handouts folder cannot be made: a file stands in its place (this holds for root
    // too, whom a read-only folder would not stop).
    ASSERT_TRUE(QDir(handoutsFolder()).removeRecursively());
    QFile blocker(handoutsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The source is a good one this time, so only the blocked folder can make the copy fail.
    fileDialogs.openAnswer = picture(QStringLiteral("face.webp"), QByteArray("webp"));
    EXPECT_FALSE(upload(page));
    EXPECT_EQ(row(session.uuid).linksJson, QStringLiteral("[]"));
    EXPECT_EQ(text(QStringLiteral("handoutCaption")), QStringLiteral("Portrait"));
    EXPECT_TRUE(page->handoutsCard()->emptyText()->isVisible());
    // The file standing in the way was neither deleted nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(handoutsFolder()).isFile());
}

} // namespace
} // namespace rurevuru
