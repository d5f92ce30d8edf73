/*
 * Checks the wording, filtering and routing behind the contacts, shared items and notifications
 * pages by calling the functions directly, without building a page. Records are made by hand, with
 * their JSON passed in as raw text, so that broken or odd documents can be tried as easily as good
 * ones. Most checks run through tables of cases, with a trace that names the failing row. A rule
 * that runs through the JSON cases is that null, blank or unreadable values leave their part of
 * the text out and are not reported as errors.
 */
#include "data/store/models.h"
#include "features/contacts/contact_connections.h"
#include "features/contacts/contacts_filter.h"
#include "features/notifications/notification_list_delegate.h"
#include "features/notifications/notifications_screen.h"
#include "features/shared/shared_item_view.h"
#include "support/scoped_time_zone.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The user name doubles as the uuid. Without data the contact has an empty document, which reads
// as no connections.
Contact contact(const QString& username, bool favorite = false, bool saved = false, const QString& data = {})
{
    Contact c;
    c.uuid = username;
    c.username = username;
    c.isFavorite = favorite;
    c.isSaved = saved;
    c.dataJson = data;
    return c;
}

// Each line as "Label: a, b", so one string says what the cell shows.
QStringList linesOf(const QString& dataJson)
{
    QStringList lines;
    // Only a space is put between label and names, so the colon in "Campaigns: Saga, Tomb" has to
    // come from the label itself.
    for (const ContactConnections::Line& line : ContactConnections::read(dataJson).lines)
        lines << line.label + QLatin1Char(' ') + line.names.join(QStringLiteral(", "));
    return lines;
}

TEST(ContactsFilter, MatchesTheTrimmedLowerCasedTextInTheUserNameOnly)
{
    // Ann is the favorite and bob is not, so the switch separates them. Her campaign "Zed's table"
    // is there as bait for the "zed" case, which must not find her through it.
    const Contact ann = contact(QStringLiteral("AnnaBelle"), true, false,
                                QStringLiteral(R"({"campaigns":[{"name":"Zed's table"}]})"));
    const Contact bob = contact(QStringLiteral("bob"));
    const struct
    {
        const char* field;
        bool favoritesOnly;
        bool keepsAnn;
        bool keepsBob;
        // The state depends on the filter alone, not on the contacts. Any text left after trimming
        // gives noMatch, even with favorites on; blank text gives noFavorites with the switch on
        // and noContacts with it off.
        ContactsFilter::Empty empty;
    } cases[] = {
        {"", false, true, true, ContactsFilter::Empty::noContacts},
        {"   ", false, true, true, ContactsFilter::Empty::noContacts}, // blank is no filter
        {"   ", true, true, false, ContactsFilter::Empty::noFavorites},
        {" BELLE ", false, true, false, ContactsFilter::Empty::noMatch}, // any case, anywhere
        {"nab", false, true, false, ContactsFilter::Empty::noMatch},
        {"zed", false, false, false, ContactsFilter::Empty::noMatch}, // never the connections
        {"b", true, true, false, ContactsFilter::Empty::noMatch},
        {"bob", true, false, false, ContactsFilter::Empty::noMatch},
    };
    for (const auto& c : cases) {
        // " BELLE " is reduced to "belle" and found inside "annabelle". "b" is in both names, but
        // with favorites on bob still falls out, so text and switch must both agree.
        const ContactsFilter filter = ContactsFilter::of(QString::fromLatin1(c.field), c.favoritesOnly);
        SCOPED_TRACE(std::string("\"") + c.field + "\" favourites " + (c.favoritesOnly ? "on" : "off"));
        EXPECT_EQ(filter.keeps(ann), c.keepsAnn);
        EXPECT_EQ(filter.keeps(bob), c.keepsBob);
        EXPECT_EQ(filter.emptyState(), c.empty);
    }
}

TEST(ContactsFilter, SwitchLabelAndNoMatchMessage)
{
    // At zero the count is dropped altogether; there is no "Favorites (0)".
    EXPECT_EQ(ContactsFilter::switchLabel(0), QStringLiteral("Favorites"));
    EXPECT_EQ(ContactsFilter::switchLabel(2), QStringLiteral("Favorites (2)"));
    // Quoted as typed, spaces and capitals kept, between typographic quotes.
    EXPECT_EQ(ContactsFilter::noMatchMessage(QStringLiteral(" Zed ")),
              QStringLiteral("No contacts match \u201C Zed \u201D."));
}

TEST(ContactConnections, OneLinePerNonEmptyListInAFixedOrder)
{
    // The first case lists shared_out first in its JSON, yet the lines come out as campaigns,
    // shared with you, you shared. Names are trimmed, so " Tomb " reads "Tomb". An entry without a
    // name is skipped and its neighbours stay; a list with no usable name gives no line at all.
    const struct
    {
        const char* data;
        QStringList lines;
    } cases[] = {
        {R"({"shared_out":[{"name":"Brom"}],"campaigns":[{"name":"Saga"},{"name":" Tomb "}],"shared_in":[{"name":"Ann"}]})",
         {"Campaigns: Saga, Tomb", "Shared with you: Ann", "You shared: Brom"}},
        {R"({"shared_in":[{"uuid":"c1","name":"Ann"},{"uuid":"c2"}]})", {"Shared with you: Ann"}},
        // Blank, null and missing names, and entries that are not objects, add nothing.
        {R"({"campaigns":[{"name":"  "},{"name":null},{},"Saga",7,null],"shared_in":[1,2,3]})", {}},
        // Names that are not text read in their text form.
        {R"({"campaigns":[{"name":42},{"name":true}]})", {"Campaigns: 42, true"}},
        // Lists that are not lists, documents that are not objects or not JSON.
        {R"({"campaigns":{"name":"Saga"},"shared_in":"Ann","shared_out":null})", {}},
        {R"([{"name":"Saga"}])", {}},
        {"not json", {}},
        {"", {}},
        // The bare identifiers an older server sent name nothing.
        {R"({"campaigns":[],"shared_out":["c1"],"shared_in":[]})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(linesOf(QString::fromUtf8(c.data)), c.lines);
    }
    // The two contacts differ only in the saved flag, which alone picks between the words and the
    // dash.
    EXPECT_EQ(ContactConnections::noneText(contact(QStringLiteral("a"), false, true)),
              QStringLiteral("Added by you"));
    EXPECT_EQ(ContactConnections::noneText(contact(QStringLiteral("a"), false, false)),
              QStringLiteral("\u2014"));
}

// The uuid and name are fixed, which is why the routes expected below end in "u1" and the
// questions speak of "Ann". The kind is taken as given, so an unknown one such as "guild" can be
// made too.
SharedItem sharedItem(const char* kind, const char* meta)
{
    SharedItem item;
    item.kind = QString::fromLatin1(kind);
    item.uuid = QStringLiteral("u1");
    item.name = QStringLiteral("Ann");
    item.metaJson = QString::fromUtf8(meta);
    return item;
}

TEST(SharedItemView, DetailsTypesAndRoutesByKind)
{
    // The kind decides which keys count: an incoming sheet names its owner and ignores the
    // recipient, an outgoing one does the reverse, and a campaign ignores class_name. A zero is a
    // value and is shown, as in "Lv 0" and "0 members", while null and blank parts drop out with
    // their separator. When no part is left the details are a single dash.
    const struct
    {
        const char* kind;
        const char* meta;
        const char* type;
        const char* details;
        const char* route;
    } cases[] = {
        {"sheet_in", R"({"class_name":"Wizard","level":5,"owner_username":"bob","permission":"view"})",
         "Sheet · with me", "Wizard · Lv 5 · from bob · view", "/characters/u1"},
        {"sheet_in", R"({"level":0,"shared_with_username":"carol"})", "Sheet · with me", "Lv 0",
         "/characters/u1"},
        {"sheet_out",
         R"({"class_name":" ","level":null,"owner_username":"me","shared_with_username":"carol"})",
         "Sheet · by me", "to carol", "/characters/u1"},
        {"campaign_owned", R"({"owner_username":"gm","member_count":4,"member_names":"","role":null})",
         "Campaign · owned", "GM gm · 4 members", "/campaigns/u1"},
        {"campaign_joined", R"({"member_count":0,"member_names":"Ann, Bo","role":"player","class_name":"x"})",
         "Campaign · joined", "0 members · Ann, Bo · player", "/campaigns/u1"},
        // An unknown kind reads as an owned campaign with campaign details, and opens nothing.
        {"guild", R"({"owner_username":"gm","class_name":"Wizard"})", "Campaign · owned", "GM gm", ""},
        {"sheet_in", "not json", "Sheet · with me", "—", "/characters/u1"},
        {"sheet_in", "[1,2]", "Sheet · with me", "—", "/characters/u1"},
        {"campaign_owned", R"({"owner_username":null,"member_names":7})", "Campaign · owned", "7",
         "/campaigns/u1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.meta);
        const SharedItem item = sharedItem(c.kind, c.meta);
        // The expected texts hold middle dots and dashes, so they must be read as UTF-8;
        // fromLatin1 would turn each into several wrong characters.
        EXPECT_EQ(SharedItemView::typeLabel(item), QString::fromUtf8(c.type));
        EXPECT_EQ(SharedItemView::details(item), QString::fromUtf8(c.details));
        EXPECT_EQ(SharedItemView::route(item), QString::fromUtf8(c.route));
    }
    SharedItem odd = sharedItem("sheet_in", "{}");
    // The slash in the uuid is escaped to "%2F", so the whole uuid stays one segment under
    // /characters/ and cannot lead to another page.
    odd.uuid = QStringLiteral("../settings");
    EXPECT_EQ(SharedItemView::route(odd), QStringLiteral("/characters/..%2Fsettings"));
}

TEST(SharedItemView, FiltersTitlesAndDescriptions)
{
    using Filter = SharedItemView::Filter;
    // The order here is the order of the columns in each keeps list below, and the loop bound of 5
    // is the length of both; a new kind needs all of them changed together.
    const char* kinds[] = {"sheet_in", "sheet_out", "campaign_joined", "campaign_owned", "guild"};
    const struct
    {
        Filter filter;
        QList<bool> keeps;
        const char* title;
        const char* none;
    } cases[] = {
        {Filter::all,
         {true, true, true, true, true},
         "Shared",
         "Sheets and campaigns you share with other players."},
        {Filter::in,
         {true, false, true, false, false},
         "Shared with me",
         "Nothing is shared with you right now."},
        {Filter::out,
         {false, true, false, true, false},
         "Shared by me",
         "You have not shared any sheets or campaign tables yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(SharedItemView::keeps(c.filter, sharedItem(kinds[i], "{}")), c.keeps[i]) << kinds[i];
        EXPECT_EQ(SharedItemView::title(c.filter), QString::fromLatin1(c.title));
        // Only a count of zero brings up the filter's own sentence; from one on, the wording is
        // the same for every filter, with "item" in the singular for exactly one.
        EXPECT_EQ(SharedItemView::description(c.filter, 0), QString::fromLatin1(c.none));
        EXPECT_EQ(SharedItemView::description(c.filter, 1), QStringLiteral("1 item."));
        EXPECT_EQ(SharedItemView::description(c.filter, 2), QStringLiteral("2 items."));
    }
}

TEST(SharedItemView, UnshareQuestionAndRecipient)
{
    // The padded " u-2 " comes back as "u-2". The recipient's name is used only in the question,
    // so a null name changes that wording and not the uuid.
    const SharedItem named =
        sharedItem("sheet_out", R"({"shared_with_uuid":" u-2 ","shared_with_username":"bob"})");
    EXPECT_EQ(SharedItemView::recipientUuid(named), QStringLiteral("u-2"));
    EXPECT_EQ(SharedItemView::unshareQuestion(named), QStringLiteral("Remove bob\u2019s access to Ann?"));
    const SharedItem nameless =
        sharedItem("sheet_out", R"({"shared_with_uuid":"u-2","shared_with_username":null})");
    EXPECT_EQ(SharedItemView::unshareQuestion(nameless),
              QStringLiteral("Remove this player\u2019s access to Ann?"));
    // A missing, blank or null uuid and a document that is not JSON all give the same empty
    // answer.
    for (const char* meta : {"{}", R"({"shared_with_uuid":"  "})", R"({"shared_with_uuid":null})", "oops"})
        EXPECT_TRUE(SharedItemView::recipientUuid(sharedItem("sheet_out", meta)).isEmpty()) << meta;
}

TEST(SharedItemView, UpdatedIsTheLocalDate)
{
    SharedItem item = sharedItem("sheet_in", "{}");
    // Half an hour before midnight UTC is 00:30 the next day in Berlin, one hour ahead in early
    // March, so the same instant must show two different dates.
    item.updatedAt = *Timestamp::parse(QStringLiteral("2025-03-07T23:30:00Z"));
    {
        // Each zone has its own block, so the first object is gone before the second one is made.
        test::ScopedTimeZone zone("UTC");
        EXPECT_EQ(SharedItemView::updatedText(item), QStringLiteral("2025-03-07"));
    }
    {
        test::ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(SharedItemView::updatedText(item), QStringLiteral("2025-03-08"));
    }
}

TEST(NotificationTexts, TitleHeightDescriptionAndDate)
{
    AppNotification n;
    n.type = QStringLiteral("share");
    n.title = QStringLiteral("Bob shared Ann");
    n.body = QStringLiteral("Open it from Shared.");
    EXPECT_EQ(NotificationListDelegate::titleOf(n), QStringLiteral("Bob shared Ann"));
    EXPECT_EQ(NotificationListDelegate::lineCount(n), 3);
    // The same record is changed step by step from here on. With the title gone the type "share"
    // takes its place, and a body of nothing but white space counts as none, which brings the row
    // from three lines to two.
    n.title.clear();
    n.body = QStringLiteral(" \n ");
    EXPECT_EQ(NotificationListDelegate::titleOf(n), QStringLiteral("share"));
    EXPECT_EQ(NotificationListDelegate::lineCount(n), 2);
    // With the type gone as well there is nothing to fall back on, and the title is empty.
    n.type.clear();
    EXPECT_EQ(NotificationListDelegate::titleOf(n), QString());

    // With nothing unread the whole sentence changes; it does not say "0 unread".
    EXPECT_EQ(NotificationsScreen::inboxDescription(0), QStringLiteral("In-app alerts from the table."));
    EXPECT_EQ(NotificationsScreen::inboxDescription(3),
              QStringLiteral("3 unread \u00B7 synced with your account"));
    // The clock has twelve hours, so 21:05 reads 9:05 PM, and half past midnight reads 12:30 AM
    // and not 0:30. The day has no leading zero. Both values are built as local times, so no zone
    // needs to be set.
    EXPECT_EQ(NotificationsScreen::fmt(QDateTime(QDate(2025, 3, 7), QTime(21, 5))),
              QStringLiteral("Mar 7, 2025 \u00B7 9:05 PM"));
    EXPECT_EQ(NotificationsScreen::fmt(QDateTime(QDate(2025, 12, 17), QTime(0, 30))),
              QStringLiteral("Dec 17, 2025 \u00B7 12:30 AM"));
}

} // namespace
} // namespace rurevuru
