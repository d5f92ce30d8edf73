/*
 * Takes pictures of catalog entries shown as a page and as a dialog, at several window sizes and
 * in both themes. The two data helpers build JSON documents that are stored as homebrew entries,
 * and the tests open these by address or hand them straight to the dialog. grabBoth then saves one
 * light and one dark picture of whatever is on screen. The few assertions stop a test before it
 * pictures a page without its fields or a missing spell dialog.
 */
#include "data/json/json_util.h"
#include "features/reference/catalog_entry_dialog.h"
#include "features/reference/catalog_favorite_toggle.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "ui/route_page.h"

namespace rurevuru {
namespace {

// Returns the document as compact JSON text, the form in which addHomebrew is given its data. The
// two lines of the attack go in as an array, while the armor class stays a number, so one entry
// shows several value types.
QString monsterData()
{
    Json data = Json::object();
    data["size"] = "Large";
    data["monster_type"] = "Beast";
    data["challenge"] = "1 (200 XP)";
    data["armor_class"] = 14;
    data["hit_points"] = "37 (5d10 + 10)";
    data["hit_dice"] = "5d10";
    data["speed"] = "50 ft.";
    data["attack"] = Json::array({"Bite. Melee Weapon Attack: +5 to hit, reach 5 ft., one target.",
                                  "Hit: 10 (2d6 + 3) piercing damage."});
    data["traits"] = "**Keen Hearing and Smell.** The wolf has advantage on Wisdom (Perception) checks "
                     "that rely on hearing or smell.\n**Pack Tactics.** Advantage when an ally is near.";
    // The text mixes a "##" heading with a raw "<pack>" and "&", so the pictures show how
    // characters that also have a meaning in HTML come out.
    data["description"] = "Dire wolves are larger, stronger cousins of the common wolf.\n\n## Habits\n"
                          "They hunt in packs of four to eight, and a <pack> leader & its mate lead them.";
    return json::dumpCompactQ(data);
}

QString spellData()
{
    Json data = Json::object();
    data["level"] = 3;
    data["school"] = "Evocation";
    data["casting_time"] = "1 action";
    data["range_area"] = "150 feet (20-foot sphere)";
    data["components"] = "V, S, M (a tiny ball of bat guano and sulfur)";
    data["duration"] = "Instantaneous";
    data["class"] = Json::array({"Sorcerer", "Wizard"});
    QString description;
    // Twelve numbered paragraphs make the description long, in contrast to the short monster
    // entry. The number in each one tells how far down a picture reaches.
    for (int i = 0; i < 12; ++i) {
        description +=
            QStringLiteral("A bright streak flashes from your pointing finger to a point you choose "
                           "within range and then blossoms with a **low roar** into an explosion of "
                           "flame. Paragraph %1.\n\n")
                .arg(i + 1);
        // The heading follows the sixth paragraph (i is 5 there, and the text prints i + 1), so it
        // stands in the middle of the long text.
        if (i == 5)
            description +=
                QStringLiteral("### At Higher Levels\nThe damage increases by 1d6 for each slot level "
                               "above 3rd.\n\n");
    }
    data["description"] = description.toStdString();
    return json::dumpCompactQ(data);
}

// Pictures of the entry page and dialog, in both themes, to be looked at.
class CatalogEntryGallery : public test::ScreenFixture
{
protected:
    // The theme is part of the file name: "monster_page_400" gives
    // catalog_entry_monster_page_400_light and then _dark. The window is left in the dark theme,
    // which does no harm to a later call because each pass sets its own theme first.
    void grabBoth(const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            // A theme change may still be animating, and a picture taken now could catch colors
            // halfway.
            test::finishAnimations(&window());
            grab(QStringLiteral("catalog_entry_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
};

TEST_F(CatalogEntryGallery, MonsterPageWideAndNarrow)
{
    startSignedIn();
    db().addHomebrew(monsterData(), QStringLiteral("monster"), QStringLiteral("Dire Wolf"),
                     QStringLiteral("Homebrew"), QStringLiteral("wolf-1"));
    db().toggleCatalogFavorite(QStringLiteral("wolf-1"), false);
    go(QStringLiteral("/reference/entry/wolf-1"));
    // The fields appear some time after the navigation. ASSERT ends the test here if they never
    // do, rather than saving pictures without them.
    ASSERT_TRUE(waitUntil([this] { return find(QStringLiteral("catalogEntryFields")) != nullptr; }));
    resizeWindow(1000, 900);
    grabBoth(QStringLiteral("monster_page_1000"));
    resizeWindow(400, 900);
    grabBoth(QStringLiteral("monster_page_400"));
}

TEST_F(CatalogEntryGallery, SpellDialogOverAPage)
{
    startSignedIn();
    const CatalogEntry spell =
        db().addHomebrew(spellData(), QStringLiteral("spell"), QStringLiteral("Fireball"),
                         QStringLiteral("Homebrew"), QStringLiteral("fire-1"));
    go(QStringLiteral("/reference"));
    for (const QSize size : {QSize(1440, 900), QSize(800, 600)}) {
        resizeWindow(size.width(), size.height());
        showCatalogEntryDialog(currentPage(), spell, true, QStringLiteral("spell"),
                               catalogFavoriteToggle(currentPage(), spell.uuid));
        settle();
        ASSERT_NE(overlay(), nullptr);
        grabBoth(QStringLiteral("spell_dialog_%1x%2").arg(size.width()).arg(size.height()));
        // Escape goes to the widget that has the focus, and settle() runs before the next size
        // opens a dialog of its own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
    // A short entry: the dialog is as tall as its fields, with no scroll bar.
    const CatalogEntry wolf =
        db().addHomebrew(monsterData(), QStringLiteral("monster"), QStringLiteral("Dire Wolf"),
                         QStringLiteral("Homebrew"), QStringLiteral("wolf-2"));
    resizeWindow(1440, 900);
    // Unlike the spell, this dialog gets false for the flag and an empty toggle, so the pictures
    // cover both ways of opening it.
    showCatalogEntryDialog(currentPage(), wolf, false, QStringLiteral("monster"), {});
    settle();
    grabBoth(QStringLiteral("monster_dialog_1440x900"));
}

} // namespace
} // namespace rurevuru
