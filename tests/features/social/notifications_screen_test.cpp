/*
 * Drives the notifications page through a signed-in session: most tests seed the fake server's
 * inbox, open the page, then click or press keys at the place where the list paints a row.
 * Outcomes are read back from the page's model, from its card's description and from the number of
 * writes waiting in the outbox. The inbox is filled before the sign-in, and input is followed by
 * settling or polling because changes may reach the page in later turns. The last test swaps the
 * provider for a hand-driven stream to hold the page before its first list.
 */
#include "data/json/json_util.h"
#include "features/notifications/notification_list_delegate.h"
#include "features/notifications/notifications_screen.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "widgets/admin_empty.h"
#include "widgets/section_card.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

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
        // Filed under the new user's uuid before signing in, so the session starts with the list
        // already on the server.
        server.service().setNotifications(user.uuid, notifications);
        startSignedIn(user);
        go(QStringLiteral("/notifications"));
        settle();
        return get<NotificationsScreen>(QStringLiteral("NotificationsScreen"));
    }

    // The type is fixed to "invite", which is the text an entry with an empty title is expected to
    // show.
    static Json note(int id, const char* title, const char* body, bool read, const char* at)
    {
        return Json{{"id", id},     {"type", "invite"}, {"title", title},
                    {"body", body}, {"is_read", read},  {"created_at", at}};
    }

    // Goes through the delegate's titleOf, so the result holds the painted titles, fallback
    // included, in row order.
    static QStringList titles(NotificationsScreen* page)
    {
        QStringList result;
        for (int i = 0; i < page->listed().rowCount(); ++i)
            result << NotificationListDelegate::titleOf(page->listed().item(i));
        return result;
    }

    // The rectangle is in viewport coordinates, which is why clickRow sends its click to the
    // viewport and not to the list.
    static QRect rowRect(NotificationsScreen* page, int row)
    {
        return page->list()->visualRect(page->listed().index(row));
    }

    // A click where the row paints it: on its delete button, or on its text.
    void clickRow(NotificationsScreen* page, int row, bool onDelete = false)
    {
        const QRect rect = rowRect(page, row);
        const QPoint at = onDelete ? NotificationListDelegate::deleteRect(rect).center()
                                   : QPoint(rect.left() + 60, rect.center().y());
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    // Counts the writes still queued, which tells a tap that changed something from one that did
    // not.
    int outboxSize() { return int(db().pendingOutbox().size()); }
};

TEST_F(NotificationsScreenTest, UnreadCountFollowsTapsAndMarkAllRead)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "Join Saga", "From bob", false, "2025-03-07T21:05:00Z"),
                              note(2, "Sheet shared", "Ann", false, "2025-03-08T10:00:00Z"),
                              note(3, "Session soon", "", false, "2025-03-06T10:00:00Z")}));
    // Given as 7, 8 and 6 March, the entries come out newest first: ids 2, 1, 3.
    ASSERT_EQ(titles(page), (QStringList{"Sheet shared", "Join Saga", "Session soon"}));
    EXPECT_TRUE(page->markAllButton()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(),
              QStringLiteral("3 unread \u00B7 synced with your account"));
    EXPECT_FALSE(page->listed().item(0).isRead);

    clickRow(page, 0);
    // Polled, since the new count may arrive after clickRow has settled.
    ASSERT_TRUE(waitUntil([&] {
        return page->card()->descriptionLabel()->text() ==
               QStringLiteral("2 unread \u00B7 synced with your account");
    }));
    EXPECT_TRUE(page->listed().item(0).isRead);
    EXPECT_EQ(titles(page).first(), QStringLiteral("Sheet shared")); // updated in place, not moved
    EXPECT_EQ(outboxSize(), 1);

    // A read notification queues nothing when tapped again.
    clickRow(page, 0);
    EXPECT_EQ(outboxSize(), 1);

    click(QStringLiteral("notificationsMarkAll"));
    // With nothing left unread the button goes, and the description falls back from a count to its
    // plain text.
    ASSERT_TRUE(waitUntil([&] { return !page->markAllButton()->isVisible(); }));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("In-app alerts from the table."));
}

TEST_F(NotificationsScreenTest, TitleFallsBackToTheTypeAndABlankBodyLeavesTwoLines)
{
    // The first body is three spaces, so it covers text that is blank without being empty. Both
    // entries are read, which keeps the mark-all button hidden.
    NotificationsScreen* page =
        openWith(Json::array({note(1, "", "   ", true, "2025-03-07T21:05:00Z"),
                              note(2, "Join Saga", "From bob", true, "2025-03-06T21:05:00Z")}));
    ASSERT_EQ(titles(page), (QStringList{"invite", "Join Saga"}));
    EXPECT_FALSE(page->markAllButton()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("In-app alerts from the table."));
    // Two lines of text against three: the entry without a body is one body line shorter.
    const int bodyLine = QFontMetrics(roleFont(TypeRole::Body)).height();
    EXPECT_EQ(rowRect(page, 1).height() - rowRect(page, 0).height(),
              bodyLine + NotificationListDelegate::kTextGap);
}

TEST_F(NotificationsScreenTest, DeleteAsksNothingAndTheLastOneLeavesTheEmptyState)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "Join Saga", "From bob", false, "2025-03-07T21:05:00Z")}));
    ASSERT_EQ(page->listed().rowCount(), 1);
    EXPECT_FALSE(page->emptyState()->isVisible());
    clickRow(page, 0, true);
    ASSERT_TRUE(waitUntil([&] { return page->emptyState()->isVisible(); }));
    // An open overlay here would mean that the delete had asked for confirmation.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(page->listed().rowCount(), 0);
    EXPECT_FALSE(page->list()->isVisible());
    EXPECT_EQ(outboxSize(), 1); // deleted, not also marked read
    EXPECT_FALSE(page->markAllButton()->isVisible());
}

TEST_F(NotificationsScreenTest, TheKeyboardMarksReadAndDeletes)
{
    NotificationsScreen* page =
        openWith(Json::array({note(1, "Join Saga", "", false, "2025-03-07T21:05:00Z"),
                              note(2, "Sheet shared", "", false, "2025-03-06T21:05:00Z")}));
    page->list()->setFocus();
    // The keys act on the current row, so it is set before each key press.
    page->list()->setCurrentIndex(page->listed().index(0));
    QTest::keyClick(page->list(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return page->listed().item(0).isRead; }));
    page->list()->setCurrentIndex(page->listed().index(1));
    QTest::keyClick(page->list(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return titles(page) == QStringList{"Join Saga"}; }));
}

TEST_F(NotificationsScreenTest, SpinnerOnlyBeforeTheFirstListAndAFailedListIsEmpty)
{
    test::FakeStreamSource<std::vector<AppNotification>> source;
    // Overridden before the sign-in and the visit, so the page finds the fake stream when it reads
    // the provider.
    state().override(notificationsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<AppNotification>>>(source.source());
    });
    startSignedIn();
    go(QStringLiteral("/notifications"));
    settle();
    auto* page = get<NotificationsScreen>(QStringLiteral("NotificationsScreen"));
    EXPECT_TRUE(page->spinnerBox()->isVisible());
    EXPECT_FALSE(page->emptyState()->isVisible());
    // Failing before any list was pushed must still end the spinner.
    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    EXPECT_TRUE(page->emptyState()->isVisible());
}

} // namespace
} // namespace rurevuru
