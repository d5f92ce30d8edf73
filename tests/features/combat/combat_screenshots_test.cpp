#include "data/app_database.h"
#include "features/combat/combat_screen.h"
#include "support/ui/screen_fixture.h"

namespace rurevuru {
namespace {

class CombatScreenshotsTest : public test::ScreenFixture
{
protected:
    CombatScreen* open()
    {
        go(QStringLiteral("/combat"));
        settle();
        return get<CombatScreen>(QStringLiteral("CombatScreen"));
    }

    void grabAll(const QString& name)
    {
        for (const int width : {1440, 800}) {
            resizeWindow(width, 1500);
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                grab(QStringLiteral("combat_%1_%2_%3")
                         .arg(name)
                         .arg(width)
                         .arg(mode == ThemeMode::light ? "light" : "dark"));
            }
        }
    }

    // Two ended fights of the campaign, to list.
    void savedFights(const Campaign& campaign)
    {
        for (const char* name : {"Goblin ambush on the Old Road", "Cellar rats"}) {
            const Encounter e = db().createEncounter(QLatin1String(name), campaign.uuid);
            db().addCombatant(e.uuid, QStringLiteral("Goblin"), QStringLiteral("custom"), 12, 13, 7, 7);
            db().logCombat(e.uuid, QStringLiteral("R1 Encounter started"));
            db().endEncounter(e.uuid);
            clock.advanceMillis(86'400'000);
        }
    }
};

TEST_F(CombatScreenshotsTest, GalleryLiveFight)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Bridge at Karsk"));
    const QString uuid = *page->selectedUuid();
    const std::vector<std::tuple<const char*, int, int, int>> foes = {
        {"Ada Brightwater", 19, 24, 31},
        {"Bram", 17, 9, 22},
        {"Goblin boss", 14, 0, 21},
        {"Goblin archer", 11, 7, 7},
        {"Cyl the Unready, Keeper of the Long Winter Lanterns", 6, 12, 18}};
    for (const auto& [name, init, hp, max] : foes) {
        db().addCombatant(uuid, QLatin1String(name), QStringLiteral("custom"), init, 13, hp, max);
        db().logCombat(
            uuid,
            QStringLiteral("R1 %1 joined (Initiative %2, HP %3/%4)").arg(name).arg(init).arg(hp).arg(max));
    }
    settle();
    for (int i = 0; i < 13; ++i)
        page->nextTurn();
    db().logCombat(uuid, QStringLiteral("R3 Goblin boss took 21 (HP 0/21)"));
    db().logCombat(uuid,
                   QStringLiteral("R3 The bridge groans; anyone on it next round\nmakes a DC 12 Dex save."));
    settle();
    ASSERT_TRUE(page->shownEncounter() && page->shownEncounter()->isActive);
    grabAll(QStringLiteral("live"));
}

TEST_F(CombatScreenshotsTest, GallerySavedFight)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    CombatScreen* page = open();
    auto query = db().watchEncounters();
    query->start();
    page->openEncounter(query->result().front().uuid);
    settle();
    ASSERT_TRUE(page->shownEncounter() && !page->shownEncounter()->isActive);
    grabAll(QStringLiteral("saved"));
}

TEST_F(CombatScreenshotsTest, GalleryStartCard)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    db().pin(QStringLiteral("encounter"), [&] {
        auto q = db().watchEncounters();
        q->start();
        return q->result().back().uuid;
    }());
    CombatScreen* page = open();
    ASSERT_FALSE(page->shownEncounter());
    grabAll(QStringLiteral("start"));
}

} // namespace
} // namespace rurevuru
