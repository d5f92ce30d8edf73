#include "data/app_database.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/hub_sheet_header.h"
#include "support/ui/screen_fixture.h"
#include "widgets/app_menu_button.h"

namespace rurevuru {
namespace {

class HubLookTest : public test::ScreenFixture
{
protected:
    CampaignDetailScreen* openHub(const QString& dataJson = QStringLiteral("{}"))
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), dataJson);
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        return get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    }

    Campaign campaign;
};

TEST_F(HubLookTest, ExpandAllShowsChevronsApartAndCollapseAllChevronsTogether)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    const QList<AppMenuAction>& actions = page->header()->menuButton()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].id, QStringLiteral("expand"));
    EXPECT_EQ(actions[0].icon, IconId("chevrons-up-down"));
    EXPECT_EQ(actions[1].id, QStringLiteral("collapse"));
    EXPECT_EQ(actions[1].icon, IconId("chevrons-down-up"));
}

} // namespace
} // namespace rurevuru
