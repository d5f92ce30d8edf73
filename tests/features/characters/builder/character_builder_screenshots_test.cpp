#include "support/ui/screen_fixture.h"

#include "features/characters/builder/builder_map.h"
#include "features/characters/builder/character_builder_screen.h"
#include "server/seed_catalog_record.h"
#include "state/preference_controllers.h"
#include "widgets/zoom_viewport.h"

namespace rurevuru {
namespace {

// Pictures of the builder in both themes: the panel beside the map (1600 x 900: the shell
// leaves a 1400 window less than the row needs) and under it (1400 and 900 wide), a race
// leaf with its subraces fanned (panned into view), and zoomed in; the window at 1440, and
// the column at 900, 800 and 700 wide.
class CharacterBuilderGallery : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        const server::CatalogRecord seed = server::seedCatalogRecord();
        server.service().setCatalog(seed.entries, seed.favorites, QStringLiteral("2"));
    }

    void grabBoth(const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("builder_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }

    CharacterBuilderScreen* open()
    {
        go(QStringLiteral("/characters/builder"));
        EXPECT_TRUE(
            waitUntil([this] { return currentPageName() == QStringLiteral("CharacterBuilderScreen"); }));
        auto* screen = qobject_cast<CharacterBuilderScreen*>(currentPage());
        EXPECT_TRUE(waitUntil([screen] { return screen->hubItems(QStringLiteral("race")).size() == 9; }));
        settle();
        return screen;
    }
};

TEST_F(CharacterBuilderGallery, RowColumnSubracesAndZoom)
{
    startSignedIn();
    resizeWindow(1600, 900);
    CharacterBuilderScreen* screen = open();
    ASSERT_TRUE(screen->panelBeside());
    grabBoth(QStringLiteral("row"));

    screen->setPick(QStringLiteral("race"), QStringLiteral("Elf"));
    screen->setSubrace(QStringLiteral("High Elf"));
    screen->setPick(QStringLiteral("class"), QStringLiteral("Wizard"));
    screen->openHub(QStringLiteral("race"));
    settle();
    screen->map()->viewport()->setTransform(QTransform::fromTranslate(0, 220));
    grabBoth(QStringLiteral("subraces"));

    screen->resetView();
    ASSERT_TRUE(screen->zoomBy(1.18));
    ASSERT_TRUE(screen->zoomBy(1.18));
    grabBoth(QStringLiteral("zoomed"));

    screen->resetView();
    resizeWindow(1440, 900);
    settle();
    grabBoth(QStringLiteral("window_1440"));
    for (const int width : {900, 800, 700}) {
        resizeWindow(width, 900);
        settle();
        ASSERT_FALSE(screen->panelBeside());
        grabBoth(QStringLiteral("column_%1").arg(width));
    }
}

} // namespace
} // namespace rurevuru
