#include "data/app_database.h"
#include "data/json_util.h"
#include "features/shared/shared_screen.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/overlay_host.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

SharedItem item(const char* kind, const char* uuid, const char* name, const char* meta = "{}")
{
    SharedItem result;
    result.kind = QString::fromLatin1(kind);
    result.uuid = QString::fromLatin1(uuid);
    result.name = QString::fromLatin1(name);
    result.metaJson = QString::fromUtf8(meta);
    result.updatedAt = *Timestamp::parse(QStringLiteral("2025-03-07T12:00:00Z"));
    return result;
}

class SharedScreenTest : public test::ScreenFixture
{
protected:
    SharedScreen* openPage()
    {
        go(QStringLiteral("/shared"));
        settle();
        return get<SharedScreen>(QStringLiteral("SharedScreen"));
    }

    // The names listed, top to bottom; none while the table is hidden.
    static QStringList names(SharedScreen* page)
    {
        QStringList result;
        if (!page->table()->isVisible())
            return result;
        for (int i = 0; i < page->table()->rowCount(); ++i) {
            const auto labels = page->table()->cellAt(i, 0)->findChildren<TextLabel*>();
            result << (labels.isEmpty() ? QString() : labels.first()->text());
        }
        return result;
    }

    static QString cell(SharedScreen* page, int row, int column)
    {
        auto* body = qobject_cast<BodyCell*>(page->table()->cellAt(row, column));
        return body && body->label() ? body->label()->text() : QString();
    }

    bool shown(const QString& name) const
    {
        QWidget* widget = find(name);
        return widget && widget->isVisible();
    }

    int outboxSize() { return int(db().pendingOutbox().size()); }

    void useSource(test::FakeStreamSource<std::vector<SharedItem>>& source)
    {
        state().override(sharedItemsProvider, [&source](StateContainer&) {
            return std::make_unique<StreamValue<std::vector<SharedItem>>>(source.source());
        });
    }
};

TEST_F(SharedScreenTest, FiltersTitlesDescriptionsAndWhatEachKindOffers)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    EXPECT_TRUE(page->spinnerBox()->isVisible());
    source.push(
        {item("sheet_in", "c1", "Ann", R"({"class_name":"Wizard","level":5,"owner_username":"bob"})"),
         item("sheet_out", "c2", "Brom", R"({"shared_with_uuid":"u-b","shared_with_username":"bob"})"),
         item("campaign_joined", "k1", "Saga"), item("campaign_owned", "k2", "Tomb"),
         item("guild", "g1", "Odd")});
    settle();
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    EXPECT_EQ(names(page), (QStringList{"Ann", "Brom", "Saga", "Tomb", "Odd"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("5 items."));
    EXPECT_EQ(cell(page, 0, 1), QStringLiteral("Sheet \u00B7 with me"));
    EXPECT_EQ(cell(page, 0, 2), QStringLiteral("Wizard \u00B7 Lv 5 \u00B7 from bob"));
    EXPECT_EQ(cell(page, 4, 1), QStringLiteral("Campaign \u00B7 owned"));

    const struct
    {
        const char* name;
        bool open, unshare, leave;
    } offers[] = {{"sheet_in-c1", true, false, false},
                  {"sheet_out-c2", true, true, false},
                  {"campaign_joined-k1", true, false, true},
                  {"campaign_owned-k2", true, false, false},
                  {"guild-g1", false, false, false}};
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.name);
        const QString suffix = QString::fromLatin1(offer.name);
        EXPECT_EQ(shown(QStringLiteral("sharedOpen-") + suffix), offer.open);
        EXPECT_EQ(shown(QStringLiteral("sharedUnshare-") + suffix), offer.unshare);
        EXPECT_EQ(shown(QStringLiteral("sharedLeave-") + suffix), offer.leave);
    }
    // The unknown kind's name is no link: a tap on it stays on the page.
    click(QStringLiteral("sharedName-guild-g1"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/shared"));

    click(QStringLiteral("sharedFilterIn"));
    settle();
    EXPECT_EQ(names(page), (QStringList{"Ann", "Saga"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared with me"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 items."));
    click(QStringLiteral("sharedFilterOut"));
    settle();
    EXPECT_EQ(names(page), (QStringList{"Brom", "Tomb"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared by me"));

    source.push({item("sheet_in", "c1", "Ann")});
    settle();
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(),
              QStringLiteral("You have not shared any sheets or campaign tables yet."));
    click(QStringLiteral("sharedFilterIn"));
    settle();
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("1 item."));

    // A failed list shows the empty state, never an error.
    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    click(QStringLiteral("sharedOpenCampaigns"));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns"); }));
}

TEST_F(SharedScreenTest, OpensSheetsAndCampaignsByTheirIdentifiers)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    openPage();
    source.push({item("sheet_in", "c 1/x", "Ann"), item("campaign_joined", "k1", "Saga")});
    settle();
    click(QStringLiteral("sharedOpen-sheet_in-c 1/x"));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/characters/c%201%2Fx"); }));
    openPage();
    click(QStringLiteral("sharedName-campaign_joined-k1"));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns/k1"); }));
}

TEST_F(SharedScreenTest, UnshareAndLeaveAskFirstAndDropTheRow)
{
    startSignedIn();
    SharedScreen* page = openPage();
    db().applyRemotePull(Json{
        {"shared", Json{{"outgoing_sheets",
                         Json::array({Json{{"uuid", "c2"},
                                           {"name", "Brom"},
                                           {"shared_with_uuid", "u-b"},
                                           {"shared_with_username", "bob"}},
                                      Json{{"uuid", "c3"}, {"name", "Cid"}, {"shared_with_uuid", "  "}}})},
                        {"joined_campaigns", Json::array({Json{{"uuid", "k1"}, {"name", "Saga"}}})}}}});
    settle();
    ASSERT_EQ(names(page).size(), 3);

    // Without a recipient the button does nothing at all.
    click(QStringLiteral("sharedUnshare-sheet_out-c3"));
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(outboxSize(), 0);

    click(QStringLiteral("sharedUnshare-sheet_out-c2"));
    ASSERT_NE(overlay(), nullptr);
    QStringList texts;
    for (TextLabel* label : overlay()->panel()->findChildren<TextLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Unshare sheet", "Remove bob\u2019s access to Brom?"}));
    EXPECT_EQ(overlay()->panel()->findChild<QPushButton*>(QStringLiteral("appConfirmProceed"))->text(),
              QStringLiteral("Unshare"));
    cancelConfirm();
    settle();
    EXPECT_EQ(names(page).size(), 3);
    EXPECT_EQ(outboxSize(), 0);
    click(QStringLiteral("sharedUnshare-sheet_out-c2"));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return !names(page).contains(QStringLiteral("Brom")); }));
    EXPECT_EQ(outboxSize(), 1);

    click(QStringLiteral("sharedLeave-campaign_joined-k1"));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->panel()->findChild<QPushButton*>(QStringLiteral("appConfirmProceed"))->text(),
              QStringLiteral("Leave"));
    QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(names(page).contains(QStringLiteral("Saga")));
    click(QStringLiteral("sharedLeave-campaign_joined-k1"));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{"Cid"}; }));
    EXPECT_EQ(outboxSize(), 2);
}

} // namespace
} // namespace rurevuru
