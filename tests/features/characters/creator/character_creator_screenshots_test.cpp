/*
 * Drives the character creator in a signed-in test window and takes pictures of it in the light
 * and the dark theme. One test fills in the first step and walks on to the last with Next; the
 * other presses Next on an empty form to bring up the notice. open() shows the creator over the
 * current page, so the tests go to the characters page first.
 */
#include "support/ui/screen_fixture.h"

#include "features/characters/character_creator_dialog.h"
#include "features/characters/creator/character_creator_screen.h"
#include "state/preference_controllers.h"
#include "ui/route_page.h"

namespace rurevuru {
namespace {

// Pictures of every step of the creator, in both themes, and the first step with its notice
// in windows narrow enough to hold its columns side by side (600) or not (580).
class CharacterCreatorGallery : public test::ScreenFixture
{
protected:
    // The theme is set before each grab and stays dark afterwards. The name step1 gives
    // creator_step1_light and creator_step1_dark.
    void grabBoth(const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("creator_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }

    CharacterCreatorScreen* open()
    {
        auto* screen = showCharacterCreator(currentPage(), state());
        settle();
        return screen;
    }
};

TEST_F(CharacterCreatorGallery, EveryStep)
{
    startSignedIn();
    resizeWindow(1280, 800);
    go(QStringLiteral("/characters"));
    CharacterCreatorScreen* screen = open();
    ASSERT_TRUE(type(QStringLiteral("creatorName"), QStringLiteral("Elara Moonwhisper")));
    ASSERT_TRUE(choose(QStringLiteral("creatorClass"), QStringLiteral("Wizard")));
    ASSERT_TRUE(choose(QStringLiteral("creatorRace"), QStringLiteral("Elf")));
    ASSERT_TRUE(choose(QStringLiteral("creatorBackground"), QStringLiteral("Sage")));
    grabBoth(QStringLiteral("step1"));
    // Left until after the first picture, yet needed now: Next is refused while the alignment is
    // open.
    ASSERT_TRUE(choose(QStringLiteral("creatorAlignment"), QStringLiteral("Neutral Good")));
    const char* const steps[] = {"step2", "step3", "step4", "step5", "step6"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(click(QStringLiteral("creatorNext")));
        // The state counts steps from 0, so the picture step2 shows step 1.
        ASSERT_EQ(screen->state().step, i + 1);
        if (i == 0) {
            ASSERT_TRUE(click(QStringLiteral("creatorRollAll")));
        }
        if (i == 2) {
            ASSERT_TRUE(click(QStringLiteral("creatorSkill_arcana")));
        }
        grabBoth(QString::fromLatin1(steps[i]));
    }
}

TEST_F(CharacterCreatorGallery, FirstStepWithItsNoticeInNarrowWindows)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    for (const int width : {600, 580}) {
        resizeWindow(width, 800);
        open();
        ASSERT_TRUE(click(QStringLiteral("creatorNext")));
        grabBoth(QStringLiteral("step1_notice_%1").arg(width));
        // Closes this creator before the next width opens another.
        ASSERT_TRUE(click(QStringLiteral("creatorCancel")));
        settle();
    }
}

} // namespace
} // namespace rurevuru
