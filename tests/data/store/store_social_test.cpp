/*
 * Checks the contact, sharing and notification calls of AppDatabase, which change a local copy of
 * account data where there is one and queue a request for the server. The helpers put rows
 * straight into the tables, so the set-up queues nothing, and read them back through new watches.
 * One table of cases ties each call to its events and outbox keys; the other tests look at the
 * rows themselves, at which rows a removal may touch, and at the order of the lists.
 */
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rurevuru;
using rurevuru::test::currentOf;
using rurevuru::test::OpenStore;
using rurevuru::test::outboxRows;

namespace {

// Rows as the account pull leaves them.
void insertContact(AppDatabase& db, const QString& uuid, const QString& username, int favorite)
{
    // Bypasses the store's own write calls, so no sync key is queued. The flag is stored as 0 or
    // 1.
    Statement(db.ready(), "INSERT INTO contacts (uuid, username, is_favorite) VALUES (?, ?, ?)")
        .bindAll(uuid, username, favorite)
        .run();
}

// The same kind and uuid may be inserted repeatedly, as when one sheet is shared with several
// people; metaJson then tells the rows apart. The date is stored as the text given, which matters
// because the list is sorted by that text.
void insertShared(AppDatabase& db, const QString& kind, const QString& uuid, const QString& name,
                  const QString& metaJson,
                  const QString& updatedAt = QStringLiteral("2025-01-01T10:00:00.000Z"))
{
    Statement(db.ready(),
              "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) VALUES (?, ?, ?, ?, ?)")
        .bindAll(kind, uuid, name, metaJson, updatedAt)
        .run();
}

// The remote id, not the local row id, is what ends up in the outbox key.
void insertNotification(AppDatabase& db, std::int64_t remoteId, const QString& title, int read,
                        const QString& createdAt = QStringLiteral("2025-01-01T10:00:00.000Z"))
{
    Statement(db.ready(),
              "INSERT INTO notifications (remote_id, title, is_read, created_at) VALUES (?, ?, ?, ?)")
        .bindAll(remoteId, title, read, createdAt)
        .run();
}

// Starts a new watch on each call and returns copies, so a record taken earlier keeps its old
// values after a write.
std::vector<Contact> contactsOf(OpenStore& store)
{
    return currentOf(store, store.db.watchContacts());
}

std::vector<AppNotification> notificationsOf(OpenStore& store)
{
    return currentOf(store, store.db.watchNotifications());
}

// Keeps the order of the list, so it serves for checks of both order and content.
std::vector<std::string> sharedNamesOf(OpenStore& store)
{
    std::vector<std::string> names;
    for (const SharedItem& item : currentOf(store, store.db.watchSharedItems()))
        names.push_back(item.name.toStdString());
    return names;
}

// One contact "u-ann" (favourite), one unread notification with remote id 42 and one read
// with remote id 7, as a pull would leave them.
void setUpPeople(OpenStore& store)
{
    insertContact(store.db, "u-ann", "Ann", 1);
    // The dates fix the positions the cases rely on: newest first puts the unread 42 at index 0
    // and the read 7 at index 1.
    insertNotification(store.db, 42, "Shared with you", 0, QStringLiteral("2025-01-02T10:00:00.000Z"));
    insertNotification(store.db, 7, "Welcome", 1, QStringLiteral("2025-01-01T10:00:00.000Z"));
    // The inserts' events are let through and dropped here. The outbox needs no clearing.
    store.settle();
    store.events.take();
}

struct SocialWrite
{
    const char* name;
    std::function<void(OpenStore&)> write;
    // A request that also changes a local table gives two events, a request that is only queued
    // gives one, and a refused one gives none.
    int events;
    // Compared in order and in full, so a second row for the same key would fail the case.
    std::vector<std::string> outbox;
};

} // namespace

// Requests for the same entity and key share one outbox row, so the number of rows can be lower
// than the number of calls. Requests without a usable name, sheet or identity, and marking a
// notification that is already read, must leave no trace.
TEST(StoreSocial, EveryRequestQueuesItsKeyWithItsEvents)
{
    const std::vector<SocialWrite> cases = {
        {"removeContact",
         [](OpenStore& s) { s.db.removeContact(contactsOf(s).at(0)); },
         2,
         {"contact/u-ann/remove"}},
        {"toggleContactFavorite",
         [](OpenStore& s) { s.db.toggleContactFavorite(contactsOf(s).at(0)); },
         2,
         {"contact/u-ann/favorite"}},
        {"favouriteThenRemoveLeavesTheRemoval",
         [](OpenStore& s) {
             // The record is read once and used for both calls. The removal takes over the key of
             // the favourite request, so one row is left, while the events of both calls still
             // count, 2 + 2.
             const Contact ann = contactsOf(s).at(0);
             s.db.toggleContactFavorite(ann);
             s.db.removeContact(ann);
         },
         4,
         {"contact/u-ann/remove"}},
        {"removeMissingContactStillQueues",
         [](OpenStore& s) {
             // No local row has this uuid, yet the removal is queued and announced just the same,
             // so the server is asked even when the local copy lacks the contact.
             Contact gone = contactsOf(s).at(0);
             gone.uuid = QStringLiteral("u-gone");
             s.db.removeContact(gone);
         },
         2,
         {"contact/u-gone/remove"}},
        {"queueAddContactNormalisesTheName",
         [](OpenStore& s) {
             // Trimming and lower-casing turn both names into "alice", so the second call meets
             // the first one's row under "add:alice". Each call still gives its own event.
             s.db.queueAddContact(QStringLiteral("  Alice "));
             s.db.queueAddContact(QStringLiteral("alice"));
         },
         2,
         {"contact/add:alice/add"}},
        {"queueAddContactBlank", [](OpenStore& s) { s.db.queueAddContact(QStringLiteral("   ")); }, 0, {}},
        {"queueShareSheet",
         [](OpenStore& s) { s.db.queueShareSheet("S-1", QStringLiteral(" Bob@Example.com "), "view"); },
         1,
         {"share/share:S-1:bob@example.com:view/share_sheet"}},
        {"queueShareSheetOtherPermissionIsAnotherRow",
         [](OpenStore& s) {
             // The identity is trimmed and lower-cased, so the first two calls share a key. The
             // permission is part of the key too, which gives "edit" its own row. The sheet's
             // identifier keeps its case.
             s.db.queueShareSheet("S-1", QStringLiteral("Bob"), "view");
             s.db.queueShareSheet("S-1", QStringLiteral("bob "), "view");
             s.db.queueShareSheet("S-1", QStringLiteral("bob"), "edit");
         },
         3,
         {"share/share:S-1:bob:view/share_sheet", "share/share:S-1:bob:edit/share_sheet"}},
        {"queueShareSheetWithoutSheet", [](OpenStore& s) { s.db.queueShareSheet("", "bob", "view"); }, 0, {}},
        {"queueShareSheetWithoutIdentity",
         [](OpenStore& s) { s.db.queueShareSheet("S-1", "  ", "view"); },
         0,
         {}},
        {"unshareSheet",
         [](OpenStore& s) { s.db.unshareSheet("S-1", "u-bob"); },
         2,
         {"share/sheet:S-1:u-bob/unshare_sheet"}},
        {"leaveSharedCampaign",
         [](OpenStore& s) { s.db.leaveSharedCampaign("C-1"); },
         2,
         {"share/C-1/leave_campaign"}},
        {"markNotificationReadUnread",
         [](OpenStore& s) { s.db.markNotificationRead(notificationsOf(s).at(0)); },
         2,
         {"notification/42/mark_read"}},
        {"markNotificationReadAlreadyRead",
         [](OpenStore& s) { s.db.markNotificationRead(notificationsOf(s).at(1)); },
         0,
         {}},
        {"deleteNotification",
         [](OpenStore& s) { s.db.deleteNotification(notificationsOf(s).at(1)); },
         2,
         {"notification/7/delete"}},
        {"markAllNotificationsRead",
         [](OpenStore& s) { s.db.markAllNotificationsRead(); },
         2,
         {"notification/all/mark_all_read"}},
    };

    for (const SocialWrite& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStore store;
        setUpPeople(store);
        // Reading the records first costs no event.
        c.write(store);
        // Events have to arrive before they are counted.
        store.settle();

        EXPECT_EQ(store.events.take(), c.events);
        EXPECT_EQ(outboxRows(store.db), c.outbox);
    }
}

// Follows the same kinds of requests as the table above, but looks at what the lists show
// afterwards.
TEST(StoreSocial, WritesChangeTheLocalCopy)
{
    OpenStore store;
    auto& db = store.db;
    setUpPeople(store);

    // The record's flag decides, whatever the row holds by now.
    Contact stale = contactsOf(store).at(0);
    // Now the row says 0 while the record still says favourite. The toggle writes the opposite of
    // the record, 0; flipping the row instead would give 1 and fail the next check.
    execSql(db.ready(), "UPDATE contacts SET is_favorite = 0");
    db.toggleContactFavorite(stale);
    EXPECT_FALSE(contactsOf(store).at(0).isFavorite);
    // With the copy's flag cleared, the same call writes 1 and the contact is a favourite again.
    stale.isFavorite = false;
    db.toggleContactFavorite(stale);
    EXPECT_TRUE(contactsOf(store).at(0).isFavorite);
    db.removeContact(stale);
    EXPECT_TRUE(contactsOf(store).empty());

    // Index 0 is the newest notification, 42, the only unread one at this point.
    const AppNotification unread = notificationsOf(store).at(0);
    ASSERT_FALSE(unread.isRead);
    db.markNotificationRead(unread);
    EXPECT_TRUE(notificationsOf(store).at(0).isRead);
    // Gives the next call something unread to change, as 42 has just been marked and 7 was read
    // from the start.
    insertNotification(db, 8, "Another", 0);
    db.markAllNotificationsRead();
    for (const AppNotification& n : notificationsOf(store))
        EXPECT_TRUE(n.isRead) << n.title.toStdString();
    db.deleteNotification(notificationsOf(store).at(0));
    // Three notifications, 42, 7 and 8, less the one just deleted.
    EXPECT_EQ(notificationsOf(store).size(), 2u);

    // Queue-only requests leave every table alone.
    db.queueAddContact("Zed");
    db.queueShareSheet("S-1", "zed", "edit");
    EXPECT_TRUE(contactsOf(store).empty());
    EXPECT_TRUE(sharedNamesOf(store).empty());
}

// The rows share identifiers on purpose, so each removal has to match on more than the uuid.
TEST(StoreSocial, UnshareAndLeaveRemoveOnlyTheirOwnRows)
{
    OpenStore store;
    auto& db = store.db;
    // unshareSheet has to match the kind, the sheet and the person named in the JSON. Both rows
    // for u-bob go, also the one with an extra "note", so the field is compared and not the whole
    // text. Another person, another sheet and the incoming copy stay.
    insertShared(db, "sheet_out", "S-1", "to bob", R"({"shared_with_uuid":"u-bob"})");
    insertShared(db, "sheet_out", "S-1", "to bob again", R"({"shared_with_uuid":"u-bob","note":1})");
    insertShared(db, "sheet_out", "S-1", "to cy", R"({"shared_with_uuid":"u-cy"})");
    insertShared(db, "sheet_out", "S-2", "other sheet to bob", R"({"shared_with_uuid":"u-bob"})");
    insertShared(db, "sheet_in", "S-1", "incoming naming bob", R"({"shared_with_uuid":"u-bob"})");
    // The owned and the joined row have the same uuid, "C-1". Leaving a campaign removes only the
    // joined one, or owners would lose their own entry.
    insertShared(db, "campaign_joined", "C-1", "joined", "{}");
    insertShared(db, "campaign_owned", "C-1", "owned", "{}");
    insertShared(db, "campaign_joined", "C-2", "joined other", "{}");

    db.unshareSheet("S-1", "u-bob");
    db.leaveSharedCampaign("C-1");

    // Reads the table itself by id, so the names come in the order of insertion and do not depend
    // on the list's sorting.
    Statement remaining(db.ready(), "SELECT name FROM shared_items ORDER BY id");
    std::vector<std::string> names;
    while (remaining.step())
        names.push_back(remaining.column(0).toText().toStdString());
    const std::vector<std::string> expected = {"to cy", "other sheet to bob", "incoming naming bob", "owned",
                                               "joined other"};
    EXPECT_EQ(names, expected);

    // Nothing left to match still notifies and still tells the server.
    store.settle();
    store.events.take();
    // These rows went with the first call. The second still gives two events, one for the shared
    // items and one for the outbox.
    db.unshareSheet("S-1", "u-bob");
    store.settle();
    EXPECT_EQ(store.events.take(), 2);
}

// The rows are inserted out of the expected order, so a list that merely follows insertion fails
// each case.
TEST(StoreSocial, ListsAreOrderedAsThePeopleScreensShowThem)
{
    OpenStore store;
    auto& db = store.db;
    insertContact(db, "c1", "bravo", 0);
    insertContact(db, "c2", "Alpha", 0);
    insertContact(db, "c3", "zulu", 1);
    insertContact(db, "c4", "Mike", 1);
    // "beta" and "Alpha" have the same date text, so the name decides between them. The text of
    // "local" is the same without the "Z"; being shorter it sorts lower, which in a list with the
    // newest first puts it after both.
    insertShared(db, "sheet_in", "s1", "beta", "{}", "2025-01-01T10:00:00.000Z");
    insertShared(db, "sheet_in", "s2", "Alpha", "{}", "2025-01-01T10:00:00.000Z");
    insertShared(db, "sheet_in", "s3", "old", "{}", "2024-06-01T10:00:00.000Z");
    // Compared as texts: a local time of the same day sorts before its UTC "Z" form.
    insertShared(db, "sheet_in", "s4", "local", "{}", "2025-01-01T10:00:00.000");
    insertShared(db, "sheet_in", "s5", "newest", "{}", "2025-02-01T00:00:00.000Z");
    insertNotification(db, 1, "first", 0, "2025-01-01T09:00:00.000Z");
    insertNotification(db, 2, "latest", 0, "2025-03-01T09:00:00.000Z");
    insertNotification(db, 3, "middle", 1, "2025-02-01T09:00:00.000Z");

    // The list is read by a function, so a failure inside it is reported under the name of its
    // case.
    struct OrderCase
    {
        const char* name;
        std::function<std::vector<std::string>()> read;
        std::vector<std::string> expected;
    };
    const std::vector<OrderCase> cases = {
        {"contacts: favourites first, then by name without case",
         [&] {
             std::vector<std::string> names;
             for (const Contact& c : contactsOf(store))
                 names.push_back(c.username.toStdString());
             return names;
         },
         {"Mike", "zulu", "Alpha", "bravo"}},
        {"shared items: newest text first, then by name without case",
         [&] { return sharedNamesOf(store); },
         {"newest", "Alpha", "beta", "local", "old"}},
        {"notifications: newest first",
         [&] {
             std::vector<std::string> titles;
             for (const AppNotification& n : notificationsOf(store))
                 titles.push_back(n.title.toStdString());
             return titles;
         },
         {"latest", "middle", "first"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
}
