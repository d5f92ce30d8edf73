#include "data/app_database.h"
#include "data/json_util.h"
#include "features/notifications/notification_entry.h"
#include "features/notifications/notifications_screen.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/admin_empty.h"
#include "widgets/app_icon_button.h"
#include "widgets/section_card.h"

#include <QPushButton>

namespace rurevuru {
namespace {

class NotificationsScreenTest : public test::ScreenFixture
{
protected:
    // Signs in to an account whose inbox the server holds.
    NotificationsScreen* openWith(const Json& notifications)
    {
        const test::FakeUser user = server.service().addUser(
            QString::fromLatin1(kEmail), QString::fromLatin1(kUsername), QString::fromLatin1(kPassword));
        server.service().setNotifications(user.uuid, notifications);
        startSignedIn(user);
        go(QStringLiteral("/notifications"));
        settle();
        return get<NotificationsScreen>(QStringLiteral("NotificationsScreen"));
    }

    static Json note(int id, const char* title, const char* body, bool read, const char* at)
    {
        return Json{{"id", id},     {"type", "invite"}, {"title", title},
                    {"body", body}, {"is_read", read},  {"created_at", at}};
    }

    static QStringList titles(NotificationsScreen* page)
    {
        QStringList result;
        for (NotificationEntry* entry : page->entries())
            result << entry->titleLabel()->text();
        return result;
    }

    int outboxSize() { return int(db().pendingOutbox().size()); }
};

TEST_F(NotificationsScreenTest, UnreadCountFollowsTapsAndMarkAllRead)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "Join Saga", "From bob", false, "2025-03-07T21:05:00Z"),
                              note(2, "Sheet shared", "Ann", false, "2025-03-08T10:00:00Z"),
                              note(3, "Session soon", "", false, "2025-03-06T10:00:00Z")}));
    ASSERT_EQ(titles(page), (QStringList{"Sheet shared", "Join Saga", "Session soon"}));
    EXPECT_TRUE(page->markAllButton()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(),
              QStringLiteral("3 unread \u00B7 synced with your account"));
    NotificationEntry* first = page->entries().first();
    EXPECT_EQ(first->titleLabel()->textFont().weight(), QFont::Bold);

    test::click(first);
    ASSERT_TRUE(waitUntil([&] {
        return page->card()->descriptionLabel()->text() ==
               QStringLiteral("2 unread \u00B7 synced with your account");
    }));
    EXPECT_EQ(page->entries().first(), first); // the same entry, brought up to date
    EXPECT_EQ(first->titleLabel()->textFont().weight(), QFont::Medium);
    EXPECT_EQ(outboxSize(), 1);

    // A read notification queues nothing when tapped again.
    test::click(first);
    settle();
    EXPECT_EQ(outboxSize(), 1);

    click(QStringLiteral("notificationsMarkAll"));
    ASSERT_TRUE(waitUntil([&] { return !page->markAllButton()->isVisible(); }));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("In-app alerts from the table."));
}

TEST_F(NotificationsScreenTest, TitleFallsBackToTheTypeAndABlankBodyLeavesTwoLines)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "", "   ", true, "2025-03-07T21:05:00Z"),
                              note(2, "Join Saga", "From bob", true, "2025-03-06T21:05:00Z")}));
    ASSERT_EQ(page->entries().size(), 2);
    EXPECT_FALSE(page->markAllButton()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("In-app alerts from the table."));
    NotificationEntry* bare = page->entries()[0];
    NotificationEntry* full = page->entries()[1];
    EXPECT_EQ(bare->titleLabel()->text(), QStringLiteral("invite"));
    EXPECT_FALSE(bare->bodyBox()->isVisible());
    EXPECT_TRUE(full->bodyBox()->isVisible());
    // Two lines of text against three: the date sits right under the title.
    EXPECT_EQ(bare->dateLabel()->geometry().top(), bare->titleLabel()->geometry().bottom() + 1 + 4);
    EXPECT_LT(bare->height(), full->height());
    EXPECT_EQ(bare->titleLabel()->textFont().weight(), QFont::Medium);
}

TEST_F(NotificationsScreenTest, DeleteAsksNothingAndTheLastOneLeavesTheEmptyState)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "Join Saga", "From bob", false, "2025-03-07T21:05:00Z")}));
    ASSERT_EQ(page->entries().size(), 1);
    EXPECT_FALSE(page->emptyState()->isVisible());
    test::click(page->entries().first()->deleteButton());
    ASSERT_TRUE(waitUntil([&] { return page->emptyState()->isVisible(); }));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(page->entries().isEmpty());
    EXPECT_FALSE(page->markAllButton()->isVisible());
}

TEST_F(NotificationsScreenTest, SpinnerOnlyBeforeTheFirstListAndAFailedListIsEmpty)
{
    test::FakeStreamSource<std::vector<AppNotification>> source;
    state().override(notificationsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<AppNotification>>>(source.source());
    });
    startSignedIn();
    go(QStringLiteral("/notifications"));
    settle();
    auto* page = get<NotificationsScreen>(QStringLiteral("NotificationsScreen"));
    EXPECT_TRUE(page->spinnerBox()->isVisible());
    EXPECT_FALSE(page->emptyState()->isVisible());
    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    EXPECT_TRUE(page->emptyState()->isVisible());
}

} // namespace
} // namespace rurevuru
