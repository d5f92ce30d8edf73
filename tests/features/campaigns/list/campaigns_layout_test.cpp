#include "data/app_database.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "support/ui/screen_fixture.h"

namespace rurevuru {
namespace {

class CampaignsLayoutTest : public test::ScreenFixture
{
protected:
    CampaignsScreen* openFilledList()
    {
        const Campaign first = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
        db().addMember(first.uuid, QStringLiteral("Ada"), QStringLiteral("sheet-1"));
        db().pin(QStringLiteral("campaign"), first.uuid);
        clock.advanceMillis(348LL * 86'400'000);
        db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                            QStringLiteral(R"({"one_shot":true})"));
        db().createCampaign(QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells"),
                            QString());
        go(QStringLiteral("/campaigns"));
        settle();
        return get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    }
};

TEST_F(CampaignsLayoutTest, Gallery)
{
    startSignedIn();
    openFilledList();
    for (const int width : {1440, 800}) {
        resizeWindow(width, 800);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("campaigns_layout_%1_%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? "light" : "dark"));
        }
    }
}

} // namespace
} // namespace rurevuru
