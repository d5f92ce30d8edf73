/*
 * Runs the contacts page against a local database and a fake server and checks what it lists,
 * filters, stars, removes and adds. Most tests seed the contacts table and read the page's list
 * model back as names or connection lines. Changes go through real clicks and keys, and the outbox
 * shows what was queued for the server. Tests of adding and sharing use the fake service's own
 * accounts, and one replaces the contacts provider with a hand-fed stream to reach the loading and
 * failed states. Where the result comes back through the store or a sync, the test waits for it
 * instead of reading at once.
 */
#include "data/json/json_util.h"
#include "features/contacts/add_contact_dialog.h"
#include "features/contacts/contact_connections.h"
#include "features/contacts/contact_list_delegate.h"
#include "features/contacts/contacts_screen.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"
#include "widgets/admin_empty.h"
#include "widgets/app_dialog.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "widgets/tab_chain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// The message is the same whether the server can be reached or not, so the online and the offline
// test share it.
const QString kQueued = QStringLiteral("Contact queued \u2014 syncing with server\u2026");

class ContactsScreenTest : public test::ScreenFixture
{
protected:
    ContactsScreen* openPage()
    {
        go(QStringLiteral("/contacts"));
        settle();
        return get<ContactsScreen>(QStringLiteral("ContactsScreen"));
    }

    // Fills the contacts table as a pull would.
    void seed(const Json& contacts)
    {
        // The table is filled beneath the page, so the page has to pick the rows up from the store
        // by itself, and nothing lands in the outbox.
        db().applyRemotePull(Json{{"contacts", contacts}});
        settle();
    }

    // Fields in extra are copied last, so they add to the four basic ones and would replace one of
    // the same name. The campaigns and shares of a contact come in this way.
    static Json row(const char* uuid, const char* username, bool favorite, bool saved,
                    Json extra = Json::object())
    {
        Json contact{{"uuid", uuid}, {"username", username}, {"is_favorite", favorite}, {"is_saved", saved}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            contact[it.key()] = it.value();
        return contact;
    }

    // The user names listed, top to bottom; none while the table is hidden.
    static QStringList names(ContactsScreen* page)
    {
        QStringList result;
        // The table is null until the first rows arrive and hidden while an empty state is shown,
        // so both cases give an empty list.
        if (page->table() == nullptr || !page->table()->isVisible())
            return result;
        for (int i = 0; i < page->listed().rowCount(); ++i)
            result << page->listed().item(i).username;
        return result;
    }

    // The connection lines of a listed contact, each as "Label names".
    static QStringList connections(ContactsScreen* page, const QString& uuid)
    {
        // A contact with nothing to connect it gives one line, the text the page shows instead. An
        // empty result therefore means that the uuid is not listed at all.
        QStringList lines;
        for (int i = 0; i < page->listed().rowCount(); ++i) {
            const Contact& contact = page->listed().item(i);
            if (contact.uuid != uuid)
                continue;
            for (const ContactConnections::Line& line : ContactConnections::read(contact.dataJson).lines)
                lines << line.label + QLatin1Char(' ') + line.names.join(QStringLiteral(", "));
            if (lines.isEmpty())
                lines << ContactConnections::noneText(contact);
        }
        return lines;
    }

    // Clicks a row's star or its "Remove", where the row paints them.
    bool clickAction(ContactsScreen* page, const QString& uuid, bool star)
    {
        // The return value tells only that the row was found, not that the click did something.
        // That lets a test click where "Remove" would stand on a row that does not offer it.
        for (int i = 0; i < page->listed().rowCount(); ++i) {
            if (page->listed().item(i).uuid != uuid)
                continue;
            // The row's rectangle is in the viewport's coordinates, which is why the click goes to
            // the viewport and not to the list. The delegate works out the target from that
            // rectangle, as there is no button widget to click.
            const QRect row = page->list()->visualRect(page->listed().index(i));
            const QRect target =
                star ? ContactListDelegate::starRect(row) : ContactListDelegate::removeRect(row);
            QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, target.center());
            settle();
            return true;
        }
        ADD_FAILURE() << "No row for " << uuid.toStdString();
        return false;
    }

    // Needs the add dialog to be open, and presses Return in its text field as a user would.
    void pressEnter()
    {
        QTest::keyClick(get<AddContactDialog>(QStringLiteral("addContactDialog"))->field()->lineEdit(),
                        Qt::Key_Return);
        settle();
    }

    // The keys of the changes still waiting to be pushed. Starring or removing a contact queues
    // its uuid; adding one queues "add:" and the name.
    QStringList outboxKeys()
    {
        QStringList keys;
        for (const RowMap& row : db().pendingOutbox())
            keys << columnOf(row, "entity_uuid").textForm();
        return keys;
    }

    // Two favourites, alice and Cora, and names in mixed case, so that both the grouping and the
    // sorting show. Evan alone has a campaign.
    Json fiveContacts()
    {
        return Json::array(
            {row("u1", "alice", true, true), row("u2", "Bramble", false, false),
             row("u3", "Cora", true, false), row("u4", "dalia", false, true),
             row("u5", "Evan", false, false, {{"campaigns", Json::array({Json{{"name", "Saga"}}})}})});
    }
};

TEST_F(ContactsScreenTest, FiltersByNameAndFavouritesKeepingTheFieldAsTyped)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    seed(fiveContacts());
    // Favourites come first, then the rest, each group by name without regard to case: Bramble
    // stands before dalia, and dalia before Evan.
    EXPECT_EQ(names(page), (QStringList{"alice", "Cora", "Bramble", "dalia", "Evan"}));
    EXPECT_EQ(page->favoritesSwitch()->text(), QStringLiteral("Favorites (2)"));

    // Typing keeps the field's focus and caret; the rows follow each keystroke.
    type(QStringLiteral("contactsFilter"), QStringLiteral(" A"));
    QLineEdit* edit = page->filterField()->lineEdit();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_EQ(names(page), (QStringList{"alice", "Cora", "Bramble", "dalia", "Evan"}));
    // The field now holds " Al" and the filter works with "al", which leaves alice and dalia.
    type(QStringLiteral("contactsFilter"), QStringLiteral("l"));
    EXPECT_EQ(names(page), (QStringList{"alice", "dalia"}));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral(" Al"));

    // The switch counts every favourite, listed or not.
    click(QStringLiteral("contactsFavoritesSwitch"));
    settle();
    EXPECT_TRUE(page->favoritesOnly());
    // Filter and switch apply together: dalia matches "al" but is not a favourite.
    EXPECT_EQ(names(page), QStringList{"alice"});
    EXPECT_EQ(page->favoritesSwitch()->text(), QStringLiteral("Favorites (2)"));

    // Only a non-favourite matches: the no-match state quotes the field as typed.
    clear(QStringLiteral("contactsFilter"));
    // Saga is the campaign of Evan, who is not a favourite, so the list is empty while the switch
    // is on.
    type(QStringLiteral("contactsFilter"), QStringLiteral("Saga"));
    ASSERT_NE(page->shownEmptyState(), nullptr);
    EXPECT_EQ(page->shownEmptyState()->objectName(), QStringLiteral("contactsNoMatch"));
    clear(QStringLiteral("contactsFilter"));
    // The message keeps the leading space of " Evan", though matching ignores it.
    type(QStringLiteral("contactsFilter"), QStringLiteral(" Evan"));
    EXPECT_EQ(page->shownEmptyState()->messageLabel()->text(),
              QStringLiteral("No contacts match \u201C Evan\u201D."));
    click(QStringLiteral("contactsClearFilter"));
    settle();
    EXPECT_TRUE(page->filterField()->text().isEmpty());
    EXPECT_TRUE(page->favoritesOnly()); // clearing the filter leaves the switch on
    EXPECT_EQ(names(page), (QStringList{"alice", "Cora"}));

    // Blank text counts as no filter.
    type(QStringLiteral("contactsFilter"), QStringLiteral("   "));
    EXPECT_EQ(names(page), (QStringList{"alice", "Cora"}));
}

// The visible controls Tab reaches on the page, in order.
QStringList tabOrder(ContactsScreen* page)
{
    // The line edit inside the filter field is reported as "filter", so the expected order need
    // not know its object name. Other kinds of widget in the tab chain are left out, as are
    // controls hidden within the page.
    QStringList order;
    for (QWidget* stop : tabStopsWithin(page)) {
        if (stop->isVisibleTo(page) && (qobject_cast<QPushButton*>(stop) || qobject_cast<QLineEdit*>(stop) ||
                                        qobject_cast<ListRowView*>(stop)))
            order << (qobject_cast<QLineEdit*>(stop) ? QStringLiteral("filter") : stop->objectName());
    }
    return order;
}

// Shared by two tests: the order has to be the same whether the list was there from the start or
// was made later.
const QStringList kTopDown{QStringLiteral("addContactButton"), QStringLiteral("filter"),
                           QStringLiteral("contactsFavoritesSwitch"), QStringLiteral("contactsList")};

// Tab goes through the page top down: the header's action, the card's tools, then the list.
TEST_F(ContactsScreenTest, TabGoesThroughThePageTopDown)
{
    startSignedIn();
    // The rows are in the store before the page opens, unlike in the next test, where they arrive
    // after it.
    seed(fiveContacts());
    ContactsScreen* page = openPage();
    ASSERT_TRUE(
        waitUntil([page] { return page->isVisible() && page->table() && page->table()->isVisible(); }));
    EXPECT_EQ(tabOrder(page), kTopDown);
}

// A page that first showed its empty state makes its list once rows arrive: Tab reaches the
// list in its place, and the empty state's button after it.
TEST_F(ContactsScreenTest, AListMadeAfterTheEmptyStateTakesItsPlaceForTab)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    ASSERT_TRUE(waitUntil([page] { return page->isVisible() && page->shownEmptyState() != nullptr; }));
    EXPECT_EQ(page->table(), nullptr) << "made only once there are rows";
    seed(fiveContacts());
    ASSERT_TRUE(waitUntil([page] { return page->table() && page->table()->isVisible(); }));
    // The empty state's button is hidden by now, so it is not in this order although it is still
    // in the chain.
    EXPECT_EQ(tabOrder(page), kTopDown);
    const std::vector<QWidget*> stops = tabStopsWithin(page);
    // A widget's position in the chain. One that is not in it gives the size of the chain, for
    // example 9 in a chain of 9 stops.
    const auto at = [&stops](const QWidget* widget) {
        return std::find(stops.begin(), stops.end(), widget) - stops.begin();
    };
    EXPECT_LT(at(page->list()), at(get(QStringLiteral("contactsEmptyAdd"))));
    // Rules out that the button came after the list only because it was not found at all.
    EXPECT_LT(at(get(QStringLiteral("contactsEmptyAdd"))), std::ptrdiff_t(stops.size()));
}

TEST_F(ContactsScreenTest, EmptyStatesAndShowAll)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    ASSERT_NE(page->shownEmptyState(), nullptr);
    EXPECT_EQ(page->shownEmptyState()->titleLabel()->text(), QStringLiteral("No contacts yet"));
    // With no favourites the switch shows its bare label, not "Favorites (0)".
    EXPECT_EQ(page->favoritesSwitch()->text(), QStringLiteral("Favorites"));
    // The one contact is not a favourite, so turning the switch on hides it and brings up the
    // favourites' own empty state.
    seed(Json::array({row("u2", "Bramble", false, false)}));
    click(QStringLiteral("contactsFavoritesSwitch"));
    settle();
    ASSERT_NE(page->shownEmptyState(), nullptr);
    EXPECT_EQ(page->shownEmptyState()->titleLabel()->text(), QStringLiteral("No favorite players yet"));
    click(QStringLiteral("contactsShowAll"));
    settle();
    EXPECT_FALSE(page->favoritesOnly());
    EXPECT_EQ(names(page), QStringList{"Bramble"});
}

TEST_F(ContactsScreenTest, ConnectionsAndRemoveOnlyForSavedContacts)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    // Mixes good entries with malformed ones. A number in place of an object, a null name, a blank
    // name and a campaigns value that is no list must each be skipped without losing the good
    // names beside them.
    seed(Json::array({row("u1", "alice", false, true),
                      row("u2", "bramble", false, false,
                          {{"campaigns", Json::array({Json{{"name", "Saga"}}, Json{{"name", " Tomb "}}})},
                           {"shared_in", Json::array({Json{{"name", "Ann"}}, 7, Json{{"name", nullptr}}})},
                           {"shared_out", Json::array({Json{{"name", "  "}}})}}),
                      row("u3", "cora", false, false, {{"campaigns", "not a list"}})}));
    EXPECT_EQ(connections(page, QStringLiteral("u1")), QStringList{"Added by you"});
    // " Tomb " is trimmed, and of the three shared_in entries only Ann has a usable name. The one
    // shared_out name is blank, so that line is left out altogether.
    EXPECT_EQ(connections(page, QStringLiteral("u2")),
              (QStringList{"Campaigns: Saga, Tomb", "Shared with you: Ann"}));
    // Nothing usable remains for cora and she was not saved, so a dash stands there instead of
    // "Added by you".
    EXPECT_EQ(connections(page, QStringLiteral("u3")), QStringList{"\u2014"});
    // "Remove" only where the contact was saved: beside the others a click does nothing.
    clickAction(page, QStringLiteral("u2"), false);
    EXPECT_EQ(overlay(), nullptr);
    clickAction(page, QStringLiteral("u1"), false);
    ASSERT_NE(overlay(), nullptr);
    cancelConfirm();
}

TEST_F(ContactsScreenTest, StarsAndUnstarsTouchingOnlyTheChangedRow)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    seed(Json::array({row("u1", "alice", false, false), row("u2", "bramble", false, false)}));
    EXPECT_EQ(ContactListDelegate::starTip(page->listed().item(1)), QStringLiteral("Add to favorites"));
    // The list follows by a move of the one row, not by making the list again.
    QSignalSpy moves(&page->listed(), &QAbstractItemModel::rowsMoved);
    QSignalSpy resets(&page->listed(), &QAbstractItemModel::modelReset);
    clickAction(page, QStringLiteral("u2"), true);
    // A new favourite moves to the top, so bramble overtakes alice. The order is waited for
    // because the click reaches the list by way of the store.
    ASSERT_TRUE(waitUntil([&] { return names(page).value(0) == QStringLiteral("bramble"); }));
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(page->listed().item(0).isFavorite);
    EXPECT_EQ(ContactListDelegate::starTip(page->listed().item(0)), QStringLiteral("Remove from favorites"));
    EXPECT_EQ(page->favoritesSwitch()->text(), QStringLiteral("Favorites (1)"));
    // The star has to be queued for the server as well as shown.
    EXPECT_TRUE(outboxKeys().contains(QStringLiteral("u2")));

    // The row is found again by its uuid, since its position has changed. Without the star it
    // falls back behind alice.
    clickAction(page, QStringLiteral("u2"), true);
    ASSERT_TRUE(waitUntil([&] { return names(page).value(0) == QStringLiteral("alice"); }));
    EXPECT_FALSE(page->listed().item(1).isFavorite);
    EXPECT_EQ(page->favoritesSwitch()->text(), QStringLiteral("Favorites"));
}

// The favourites switch is laid out like every labelled button: its star stands the design
// system's gap before the label, whether it is on or off and whatever the count.
TEST_F(ContactsScreenTest, TheFavoritesSwitchKeepsTheButtonsIconGap)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    seed(Json::array({row("u1", "alice", true, false), row("u2", "bramble", false, false)}));
    // Serves as the reference for an ordinary labelled button with an icon.
    auto* add = find<QPushButton>(QStringLiteral("addContactButton"));
    ASSERT_NE(add, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "favourites only" : "every contact");
        // The switch starts off, so the first pass looks at it untouched and the second turns it
        // on.
        if (on)
            click(QStringLiteral("contactsFavoritesSwitch"));
        QPushButton* favorites = page->favoritesSwitch();
        EXPECT_EQ(favorites->text(), QStringLiteral("Favorites (1)"));
        EXPECT_EQ(favorites->iconSize(), add->iconSize());
        // The star fills the left of its box; the rest is the gap before the label.
        const QImage icon = favorites->icon().pixmap(favorites->iconSize(), 1.0).toImage();
        ASSERT_EQ(icon.size(), favorites->iconSize());
        // Finds the rightmost column with a pixel that is not fully transparent. It stays at -1 if
        // the icon is empty, which the first check below catches.
        int lastInk = -1;
        for (int x = 0; x < icon.width(); ++x)
            for (int y = 0; y < icon.height(); ++y)
                if (qAlpha(icon.pixel(x, y)) > 0)
                    lastInk = x;
        EXPECT_GT(lastInk, 0) << "no star drawn";
        // The star is as wide as it is high, so the icon's height marks where it has to end. In a
        // box 16 high, ink in column 16 still passes and ink in column 17 fails.
        EXPECT_LE(lastInk, icon.height()) << "the star runs into its label";
    }
}

TEST_F(ContactsScreenTest, TheKeyboardStarsAndRemovesTheCurrentContact)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    seed(Json::array({row("u1", "alice", false, false), row("u2", "bramble", false, true)}));
    // Space and Delete act on the list's current row, so the list needs both the focus and a
    // current index.
    page->list()->setFocus();
    page->list()->setCurrentIndex(page->listed().index(0));
    QTest::keyClick(page->list(), Qt::Key_Space);
    // The count on the switch changes only once the star has gone through the store, so it is a
    // good sign to wait for.
    ASSERT_TRUE(
        waitUntil([&] { return page->favoritesSwitch()->text() == QStringLiteral("Favorites (1)"); }));
    EXPECT_TRUE(page->listed().item(0).isFavorite);
    // alice was not saved: Delete asks nothing; bramble's asks first.
    page->list()->setCurrentIndex(page->listed().index(0));
    QTest::keyClick(page->list(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    page->list()->setCurrentIndex(page->listed().index(1));
    QTest::keyClick(page->list(), Qt::Key_Delete);
    settle();
    ASSERT_NE(overlay(), nullptr);
    confirm();
    // Removing a saved contact takes its row out of the list, not just its saved mark.
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{"alice"}; }));
}

TEST_F(ContactsScreenTest, RemoveAsksAndOnlyRemoveRemoves)
{
    startSignedIn();
    ContactsScreen* page = openPage();
    seed(Json::array({row("u1", "alice", false, true)}));
    clickAction(page, QStringLiteral("u1"), false);
    ASSERT_NE(overlay(), nullptr);
    // Gathers the texts of the dialog, title first, to check that the question names the contact.
    QStringList shown;
    for (TextLabel* label : overlay()->panel()->findChildren<TextLabel*>())
        shown << label->text();
    EXPECT_EQ(shown, (QStringList{"Remove contact", "Remove alice from saved contacts?"}));
    EXPECT_EQ(overlay()->panel()->findChild<QPushButton*>(QStringLiteral("appConfirmProceed"))->text(),
              QStringLiteral("Remove"));
    cancelConfirm();
    settle();
    EXPECT_EQ(names(page), QStringList{"alice"});
    // Cancelling must leave no trace: the contact stays listed and nothing waits for the server.
    EXPECT_TRUE(outboxKeys().isEmpty());

    // Escape is a cancel too.
    clickAction(page, QStringLiteral("u1"), false);
    QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(names(page), QStringList{"alice"});

    clickAction(page, QStringLiteral("u1"), false);
    confirm();
    ASSERT_TRUE(waitUntil([&] { return names(page).isEmpty(); }));
    EXPECT_EQ(page->shownEmptyState()->objectName(), QStringLiteral("contactsNoContacts"));
    // The removal is queued under the contact's own uuid, and the page falls back to its first
    // empty state.
    EXPECT_EQ(outboxKeys(), QStringList{"u1"});
}

TEST_F(ContactsScreenTest, AddingAPlayerQueuesPushesAndListsThemOnceTheServerHasThem)
{
    // The player has to exist on the server before the add is pushed, for the pull after it to
    // bring a contact back.
    server.service().addUser(QStringLiteral("alice@example.com"), QStringLiteral("alice"),
                             QStringLiteral("pw-alice"));
    startSignedIn();
    ContactsScreen* page = openPage();
    // Drops the requests made while signing in, so the first push found below is the one made by
    // the add.
    server.clearRequests();
    click(QStringLiteral("addContactButton"));
    auto* dialog = find<AddContactDialog>(QStringLiteral("addContactDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->field()->lineEdit()->hasFocus());
    type(QStringLiteral("addContactField"), QStringLiteral(" Alice "));
    click(QStringLiteral("addContactAdd"));
    settle();
    // The dialog closes at once and does not wait for the server's answer.
    EXPECT_EQ(find<AddContactDialog>(QStringLiteral("addContactDialog")), nullptr);

    // The request is queued lower-cased, pushed at once (no flush delay), and the pull
    // after the push brings the contact.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == kQueued; }, 15000));
    EXPECT_FALSE(server.requestsTo(QStringLiteral("push")).isEmpty());
    const Json pushed = server.requestsTo(QStringLiteral("push")).first().json();
    // " Alice " has become "alice". The queue's "add:" prefix is not part of what is sent: the
    // uuid in the push is the bare name.
    EXPECT_EQ(json::member(pushed, "contacts"),
              Json::parse(R"([{"op":"add","identity":"alice","uuid":"alice"}])"));
    // The page does not list the player on its own account; the row appears when the pull has
    // stored it.
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{"alice"}; }));
    EXPECT_EQ(connections(page, page->listed().item(0).uuid), QStringList{"Added by you"});
    // The request has to leave the outbox once pushed, or it would be sent again.
    EXPECT_TRUE(outboxKeys().isEmpty());
    // After four seconds the message must be gone by itself.
    advance(4000ms);
    EXPECT_TRUE(snackBarText().isEmpty());
}

TEST_F(ContactsScreenTest, AnOfflineAddStillSaysQueuedAndKeepsTheRequest)
{
    startSignedIn();
    openPage();
    // A scripted 503 on ping makes the server look down, and the sync then stops before it tries a
    // push.
    test::ScriptedReply down;
    down.status = 503;
    down.body = R"({"error":"down"})";
    server.script(QStringLiteral("ping"), down);
    server.clearRequests();
    click(QStringLiteral("addContactButton"));
    type(QStringLiteral("addContactField"), QStringLiteral("Alice"));
    pressEnter();
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == kQueued; }, 15000));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("push")).isEmpty());
    // The request stays in the outbox under "add:alice", ready for a later sync. The name is
    // lower-cased here too.
    EXPECT_EQ(outboxKeys(), QStringList{"add:alice"});
}

TEST_F(ContactsScreenTest, BlankOrDismissedAddsQueueNothing)
{
    startSignedIn();
    openPage();
    click(QStringLiteral("addContactButton"));
    auto* dialog = find<AddContactDialog>(QStringLiteral("addContactDialog"));
    ASSERT_NE(dialog, nullptr);
    // With an empty field there is nothing to add, so the button starts disabled.
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    type(QStringLiteral("addContactField"), QStringLiteral("   "));
    // Enter has to obey the same rule as the button: blank text neither queues anything nor closes
    // the dialog.
    pressEnter();
    settle();
    EXPECT_NE(find<AddContactDialog>(QStringLiteral("addContactDialog")), nullptr); // still open
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    click(QStringLiteral("addContactCancel"));
    settle();
    EXPECT_EQ(find<AddContactDialog>(QStringLiteral("addContactDialog")), nullptr);

    // The close button, Escape and a click on the barrier.
    click(QStringLiteral("addContactButton"));
    type(QStringLiteral("addContactField"), QStringLiteral("bob"));
    auto* appDialog = find<AppDialog>(QStringLiteral("addContactAppDialog"));
    test::click(appDialog->closeButton());
    settle();
    click(QStringLiteral("addContactButton"));
    type(QStringLiteral("addContactField"), QStringLiteral("bob"));
    QTest::keyClick(find<AddContactDialog>(QStringLiteral("addContactDialog"))->field()->lineEdit(),
                    Qt::Key_Escape);
    settle();
    click(QStringLiteral("addContactButton"));
    type(QStringLiteral("addContactField"), QStringLiteral("bob"));
    // The point lies in the overlay's corner, away from the panel in the middle, so the click
    // lands on the barrier.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_EQ(find<AddContactDialog>(QStringLiteral("addContactDialog")), nullptr);
    advance(4000ms);
    EXPECT_TRUE(outboxKeys().isEmpty());
    EXPECT_TRUE(snackBarText().isEmpty());
}

TEST_F(ContactsScreenTest, SpinnerOnlyBeforeTheFirstListAndAFailedListIsEmpty)
{
    // The test feeds this stream by hand, which lets it hold the page in the state before the
    // first list for as long as it likes.
    test::FakeStreamSource<std::vector<Contact>> source;
    // Replaced before signing in and opening the page, so the page gets the fake stream from its
    // first read.
    state().override(contactsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Contact>>>(source.source());
    });
    startSignedIn();
    ContactsScreen* page = openPage();
    // Nothing has been pushed yet. Not knowing the list is different from an empty list, so no
    // empty state may show.
    EXPECT_TRUE(page->spinner()->isVisible());
    EXPECT_EQ(page->shownEmptyState(), nullptr);
    Contact contact;
    contact.uuid = QStringLiteral("u1");
    contact.username = QStringLiteral("alice");
    source.push({contact});
    settle();
    EXPECT_FALSE(page->spinner()->isVisible());
    EXPECT_EQ(names(page), QStringList{"alice"});
    // A failure after a good list drops the rows already shown. The page goes to its usual empty
    // state and does not return to the spinner.
    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_FALSE(page->spinner()->isVisible());
    ASSERT_NE(page->shownEmptyState(), nullptr);
    EXPECT_EQ(page->shownEmptyState()->titleLabel()->text(), QStringLiteral("No contacts yet"));
}

// Two accounts share a sheet each way: each sees the other's sheet as shared with them and
// its own as shared with the other.
TEST_F(ContactsScreenTest, ASheetSharedBetweenTwoAccountsShowsOnBothSides)
{
    test::FakeService& service = server.service();
    // The signed-in account is added by hand with the fixture's own credentials, because its uuid
    // is needed to push in its name before the app starts.
    const test::FakeUser me = service.addUser(QString::fromLatin1(kEmail), QString::fromLatin1(kUsername),
                                              QString::fromLatin1(kPassword));
    const test::FakeUser bob =
        service.addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("pw-b"));
    // Hands a push request straight to the service as if the given account's own app had sent it,
    // and returns the status. The token is what tells the service whose push it is.
    const auto push = [&service](const test::FakeUser& user, const char* body) {
        test::RecordedRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/api/desktop/push");
        request.endpoint = QStringLiteral("push");
        request.headers.insert("authorization", "Bearer " + service.issueToken(user.uuid).toUtf8());
        request.headers.insert("content-type", "application/json");
        request.body = body;
        return service.handle(request).status;
    };
    // bob shares Ann with the signed-in account, which the request addresses as gamemaster, and
    // adds it as a contact. Both accounts exist by now, so the identity can be resolved.
    ASSERT_EQ(push(bob, R"({"characters":[{"uuid":"c-ann","name":"Ann","sheet_json":{},"op":"upsert"}],
        "shares":[{"op":"share_sheet","uuid":"s1","character_uuid":"c-ann","identity":"gamemaster","permission":"view"}],
        "contacts":[{"op":"add","identity":"gamemaster","uuid":"add:gamemaster"}]})"),
              200);
    // The same in the other direction: Brom is shared with bob. Different sheets each way make a
    // mix-up of the two directions visible.
    ASSERT_EQ(push(me, R"({"characters":[{"uuid":"c-brom","name":"Brom","sheet_json":{},"op":"upsert"}],
        "shares":[{"op":"share_sheet","uuid":"s2","character_uuid":"c-brom","identity":"bob","permission":"edit"}],
        "contacts":[{"op":"add","identity":"bob","uuid":"add:bob"}]})"),
              200);
    // Signing in after both pushes means that the app's pull finds the contact and both shares in
    // place.
    startSignedIn(me);
    ContactsScreen* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{"bob"}; }));
    EXPECT_EQ(connections(page, page->listed().item(0).uuid),
              (QStringList{"Shared with you: Ann", "You shared: Brom"}));

    // There is only one app in this test, so bob's side is read from the snapshot the service
    // holds for him.
    const Json bobsContacts = json::member(service.snapshotOf(bob.uuid), "contacts");
    ASSERT_EQ(bobsContacts.size(), 1u);
    // Seen from bob the directions swap: Brom, which the page lists under "You shared", is
    // shared_in for him, and his own Ann is shared_out.
    EXPECT_EQ(json::member(bobsContacts[0], "shared_in"),
              Json::parse(R"([{"uuid":"c-brom","name":"Brom"}])"));
    EXPECT_EQ(json::member(bobsContacts[0], "shared_out"), Json::parse(R"([{"uuid":"c-ann","name":"Ann"}])"));
}

} // namespace
} // namespace rurevuru
