/*
 * Seeds a signed-in window with characters, campaigns, an NPC, an encounter, a session, homebrew
 * and pins, then drives the command palette and the pins rail over that data. Some tests only save
 * pictures in the light and dark themes; the others assert sizes, positions and row counts. They
 * all start from the same fixture, on the first campaign's page in a 1280 by 860 window, so a
 * change to the seed data can shift both pictures and expected numbers.
 */
#include "shell_test_support.h"

#include "data/sheet/sheet_data.h"
#include "features/search/command_palette.h"
#include "features/shell/app_shell.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/pin_row.h"
#include "features/shell/pins_rail.h"
#include "state/object_value.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "widgets/overlay_host.h"

#include "theme/text_label.h"

#include <QLineEdit>
#include <QTest>

namespace rurevuru {
namespace {

// Pictures of the palette, the rail and the timer for a person to look at, in both themes,
// and the measures of what they show.
class PalettePictures : public test::ShellFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        // Writes go through the database the running app state already holds, so sign-in has to
        // come first.
        const test::WindowStore db(state().read(databaseProvider).get());
        SheetData sheet;
        sheet.apply(Json::parse(R"({"overview":{"classes":[{"name":"Wizard","level":5}]}})"));
        const Character hero = db.createCharacter(false, QStringLiteral("Ilsa Brightwater"), sheet);
        SheetData npcSheet;
        const Character npcSheetRow = db.createCharacter(true, QStringLiteral("Brother Aldo"), npcSheet);
        const Campaign campaign =
            db.createCampaign(QStringLiteral("Curse of the Fen"), QStringLiteral("A long night"));
        db.addMember(campaign.uuid, QStringLiteral("Ilsa"), hero.uuid, QStringLiteral("player"));
        const Npc npc = db.createNpc(QStringLiteral("Old Mara"), QStringLiteral(R"({"type":"Innkeeper"})"));
        const Encounter fight = db.createEncounter(QStringLiteral("Bridge ambush"), campaign.uuid);
        db.updateEncounter(fight.uuid, std::nullopt, 3);
        const CalendarSession session = db.createSession(
            std::nullopt, std::nullopt, QString(), *Timestamp::parse(QStringLiteral("2026-03-07T19:30:00")),
            QStringLiteral("Prep night"));
        // The second campaign's name holds "bri", as do "Ilsa Brightwater", "Bridge ambush",
        // "Bright Flame" and the "Brimstone Tome" given with the hound, which gives the "bri"
        // query several kinds of record to find. The line break and runs of spaces put uneven
        // whitespace into the seeded text.
        db.createCampaign(QStringLiteral("Brightwood Keep"),
                          QStringLiteral("Siege in the\n  northern   hills"));
        db.addHomebrew(QStringLiteral(R"({"desc":"A bright flame dances in the palm.","level":1})"),
                       QStringLiteral("spell"), QStringLiteral("Bright Flame"));
        db.addHomebrew(QStringLiteral(R"({"type":"Beast","size":"Large"})"), QStringLiteral("monster"),
                       QStringLiteral("Ember hound"), QStringLiteral("Brimstone Tome"));
        // Pin order matters: the campaign goes in third, and the rail test looks for the active
        // row at index 2. Adding or moving a pin means updating that index and the expected count
        // of 7.
        db.pin(QStringLiteral("character"), hero.uuid);
        db.pin(QStringLiteral("character"), npcSheetRow.uuid);
        db.pin(QStringLiteral("campaign"), campaign.uuid);
        db.pin(QStringLiteral("npc"), npc.uuid);
        db.pin(QStringLiteral("encounter"), fight.uuid);
        db.pin(QStringLiteral("session"), session.uuid);
        db.pin(QStringLiteral("scroll"), QStringLiteral("x1"));
        settle();
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        resizeWindow(1280, 860);
    }

    // Saves one picture per theme, so "pages" gives palette_pages_light and palette_pages_dark.
    // The arrange callback runs once per theme, after the switch, so it must be repeatable.
    // Animations are finished before each grab so that no picture catches a half-way state. The
    // window is left in the dark theme.
    void grabBoth(const QString& name, const std::function<void()>& arrange = {})
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            if (arrange)
                arrange();
            test::finishAnimations(&window());
            grab(QStringLiteral("palette_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
};

TEST_F(PalettePictures, PaletteEmptyMixedAndNoneGallery)
{
    press(Qt::Key_K, Qt::ControlModifier);
    auto* palette = get<CommandPalette>(QStringLiteral("commandPalette"));
    ASSERT_NE(palette, nullptr);
    grabBoth(QStringLiteral("pages"));

    QTest::keyClicks(palette->field(), QStringLiteral("bri"));
    // Typing alone is not enough; the clock has to pass the debounce delay before the results are
    // pictured.
    advance(std::chrono::milliseconds(CommandPalette::kDebounceMs));
    press(Qt::Key_Down);
    grabBoth(QStringLiteral("mixed"));

    // setText replaces the earlier "bri" instead of adding to it, and no seeded text contains
    // "zzqx".
    palette->field()->setText(QStringLiteral("zzqx"));
    advance(std::chrono::milliseconds(CommandPalette::kDebounceMs));
    grabBoth(QStringLiteral("none"));
}

TEST_F(PalettePictures, ThePaletteKeepsItsSizeAndHeaderAndFitsAShortWindow)
{
    press(Qt::Key_K, Qt::ControlModifier);
    auto* palette = get<CommandPalette>(QStringLiteral("commandPalette"));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->size(), QSize(576, 512));
    palette->field()->setText(QStringLiteral("zzqx"));
    advance(std::chrono::milliseconds(CommandPalette::kDebounceMs));
    // The field's top is measured in the palette's own coordinates, so where the palette sits in
    // the window does not matter.
    EXPECT_EQ(palette->field()->mapTo(palette, QPoint(0, 0)).y() < 56, true) << "the header stays at the top";

    // A short window keeps the palette 24 from the sides and 48 from top and bottom.
    resizeWindow(560, 500);
    settle();
    const QSize area = palette->parentWidget()->size();
    EXPECT_EQ(palette->x(), 24);
    EXPECT_EQ(palette->width(), area.width() - 48);
    // The 48 margin counts twice, at top and bottom. If the parent fills the 500 high window, the
    // height is min(512, 404) = 404.
    EXPECT_EQ(palette->height(), std::min(512, area.height() - 96));
}

TEST_F(PalettePictures, TheRailShowsEveryPinAndItsHintWraps)
{
    PinsRail* rail = shell().desktopShell()->pinsRail();
    ASSERT_EQ(rail->rows().size(), 7);
    // The fixture opened the campaign's page, so its pin, the third, is the active one.
    EXPECT_TRUE(rail->rows()[2]->isActive());
    EXPECT_EQ(rail->width(), 264);
    auto* hint = get<TextLabel>(QStringLiteral("pinsHint"));
    EXPECT_EQ(hint->height(), hint->heightForWidth(hint->width())) << "the hint wraps";
}

TEST_F(PalettePictures, RailAndTimerGallery)
{
    // The open rail is pictured first because the click then hides the timer for the second pair.
    grabBoth(QStringLiteral("rail_open"));
    click(QStringLiteral("pinsTimerHide"));
    grabBoth(QStringLiteral("rail_folded"));
}

} // namespace
} // namespace rurevuru
