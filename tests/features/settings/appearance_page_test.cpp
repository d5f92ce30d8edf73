/*
 * Checks the accent, theme and layout settings from the inside out: first the text and colour
 * helpers through tables of cases, then a colour picker driven by its sliders alone, then the
 * whole page on a test screen. The page tests sign in, go to the route and wait for the panel
 * before looking widgets up by object name. An accent can be compared in four places: the
 * provider, the stored setting, the hex field and the selected swatch. Steps within a test build
 * on the accent left by the step before.
 */
#include "features/screen_rig.h"
#include "features/settings/appearance_page.h"
#include "features/settings/custom_color_picker.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/theme_swatch.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "features/settings/settings_panel_wait.h"

#include <QLineEdit>
#include <QSlider>

namespace rurevuru {
namespace {

// The result tells the field what to do: no value leaves the text alone, a string replaces it and
// an empty string clears it. The text 0f766e names the accent's colour but lacks the #, so it is
// still rewritten.
TEST(AppearanceHex, SyncKeepsTheSameColourAsTypedAndEmptiesForTheDefault)
{
    struct Case
    {
        QString field, accent;
        std::optional<QString> expected;
    };
    const QList<Case> cases{
        {"", "#0f766e", QString("#0f766e")},
        {"#0F766E", "#0f766e", std::nullopt}, // the same colour in capitals stays as typed
        {"#0f766e", "#0f766e", std::nullopt},
        {"0f766e", "#0f766e", QString("#0f766e")},
        {"#1d4ed8", "#0f766e", QString("#0f766e")},
        {"#0f766e", "", QString("")},
        {"", "", std::nullopt},
        {"teal", "", QString("")},
        {"", "not a colour", QString("#252525")}, // unreadable text shows the fallback
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppearancePage::syncedHexText(c.field, c.accent), c.expected)
            << c.field.toStdString() << " | " << c.accent.toStdString();
}

// Here no value means the entry is refused, while an empty string is a valid answer that resets
// the accent. Outer spaces are dropped, the # is optional and letters become lower case. Eight
// digits are refused, so no alpha can be typed.
TEST(AppearanceHex, EnterStoresTheNormalisedTextResetsWhenEmptyAndRefusesTheRest)
{
    struct Case
    {
        QString field;
        std::optional<QString> expected;
    };
    const QList<Case> cases{
        {"  #0f766e  ", QString("#0f766e")},
        {"0F766E", QString("#0f766e")},
        {"#0F766E", QString("#0f766e")},
        {"", QString("")},
        {" \t ", QString("")},
        {"0F766EFF", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"teal", std::nullopt},
        {"#12345", std::nullopt},
        {QString(40, QLatin1Char('a')), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppearancePage::hexToApply(c.field), c.expected) << c.field.toStdString();
}

TEST(AppearanceHex, TheAccentColourFallsBackToAnOpaqueDarkGrey)
{
    EXPECT_EQ(AppearancePage::accentColour(QString()), QColor(0x25, 0x25, 0x25));
    EXPECT_EQ(AppearancePage::accentColour(QStringLiteral("bogus")), QColor(0x25, 0x25, 0x25));
    EXPECT_EQ(AppearancePage::accentColour(QStringLiteral("#0f766e")), QColor(0x0f, 0x76, 0x6e));
    ASSERT_EQ(accentPresets().size(), 7);
    // The default preset comes first and has an empty hex, the same value the accent has when none
    // is chosen.
    EXPECT_TRUE(accentPresets().first().hex.isEmpty());
    EXPECT_NE(Icons::codepoint(u"check"), 0u);
}

// Qt itself reports hue -1 for black, white and greys, but hsvOf must give 0. After a move the
// sliders show what can be read back from the colour, not the positions set earlier.
TEST(CustomColorPickerSliders, GreysReadHueZeroAndASaturatedHueIsKept)
{
    using Hsv = CustomColorPicker::Hsv;
    struct Case
    {
        QColor colour;
        int hue;
        qreal saturation, value;
    };
    const QList<Case> cases{
        {QColor(0x25, 0x25, 0x25), 0, 0, 0x25 / 255.0},
        {QColor(Qt::black), 0, 0, 0},
        {QColor(Qt::white), 0, 0, 1},
        {QColor(255, 0, 0), 0, 1, 1},
        {QColor(0, 0, 255), 240, 1, 1},
        {QColor::fromHsvF(200 / 360.0, 0.5, 0.5), 200, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        const Hsv hsv = CustomColorPicker::hsvOf(c.colour);
        EXPECT_EQ(hsv.hue, c.hue) << c.colour.name().toStdString();
        EXPECT_NEAR(hsv.saturation, c.saturation, 1e-3) << c.colour.name().toStdString();
        EXPECT_NEAR(hsv.value, c.value, 1e-3) << c.colour.name().toStdString();
    }

    CustomColorPicker picker(QColor(0x1d, 0x4e, 0xd8));
    const int hue = picker.hueSlider()->value();
    EXPECT_GT(hue, 200);
    // Moving brightness keeps the hue of a saturated colour.
    picker.valueSlider()->setValue(500);
    EXPECT_EQ(picker.hueSlider()->value(), hue);
    EXPECT_EQ(picker.colour().alpha(), 255);
    // Saturation to 0 makes a grey: the hue chosen before is lost.
    picker.saturationSlider()->setValue(0);
    EXPECT_EQ(picker.hueSlider()->value(), 0);
    // Full saturation now starts from hue 0, so the picker gives a red and not the blue it began
    // with. 1000 on this slider stands for a saturation of 1.
    picker.saturationSlider()->setValue(1000);
    EXPECT_EQ(CustomColorPicker::hsvOf(picker.colour()).hue, 0);
    // Brightness to 0 makes black, whatever the rest.
    picker.hueSlider()->setValue(120);
    picker.valueSlider()->setValue(0);
    // rgb() is compared because QColor's own == also looks at the colour model, and a black held
    // as HSV differs from one held as RGB.
    EXPECT_EQ(picker.colour().rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(picker.hueSlider()->value(), 0);
    EXPECT_EQ(picker.saturationSlider()->value(), 0);
}

class AppearancePageTest : public test::ScreenRig
{
protected:
    void open()
    {
        startSignedIn();
        go(QStringLiteral("/settings/appearance"));
        test::waitForSettingsPanel();
    }
    QString accent() { return state().read(themeColorProvider).get(); }
    QString field() { return get<AppTextField>(QStringLiteral("settings-accent-hex"))->text(); }
    // Select-all and Backspace empty the field first, so an empty text leaves it blank and Return
    // then asks for a reset. settle() afterwards lets the field catch up with the accent.
    void enterHex(const QString& text)
    {
        auto* edit = get<AppTextField>(QStringLiteral("settings-accent-hex"));
        edit->lineEdit()->setFocus();
        edit->lineEdit()->selectAll();
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(edit->lineEdit(), text);
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        settle();
    }
    // A list is returned so that two swatches selected at once fail the comparison; an accent that
    // matches no preset gives an empty list.
    QStringList selectedSwatches()
    {
        QStringList names;
        for (ThemeSwatch* swatch : window().findChildren<ThemeSwatch*>())
            if (swatch->isSelected())
                names << swatch->label();
        return names;
    }
    // The fallback text tells a key that was not stored from one stored as an empty string, a
    // difference the accent reset depends on.
    QString stored(const QString& key) const { return db().getSetting(key, QStringLiteral("<absent>")); }
};

TEST_F(AppearancePageTest, ThemeCardsRethemeTheWindowAndTheOtherCardsSetTheirPreference)
{
    open();
    click(QStringLiteral("settings-theme-light"));
    advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(stored(QStringLiteral("theme_mode")), QStringLiteral("light"));
    EXPECT_EQ(tokensFor(&window()).background, AppTokens::light().background);
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-theme-light"))->isSelected());
    click(QStringLiteral("settings-theme-dark"));
    advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(stored(QStringLiteral("theme_mode")), QStringLiteral("dark"));
    EXPECT_EQ(tokensFor(&window()).background, AppTokens::dark().background);
    EXPECT_FALSE(get<SettingsChoiceCard>(QStringLiteral("settings-theme-light"))->isSelected());
    click(QStringLiteral("settings-theme-system"));
    EXPECT_EQ(stored(QStringLiteral("theme_mode")), QStringLiteral("system"));

    click(QStringLiteral("settings-sidebar-collapsed"));
    EXPECT_TRUE(state().read(sidebarCollapsedProvider).get());
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-sidebar-collapsed"))->isSelected());
    EXPECT_FALSE(get<SettingsChoiceCard>(QStringLiteral("settings-sidebar-expanded"))->isSelected());
    click(QStringLiteral("settings-sidebar-expanded"));
    EXPECT_FALSE(state().read(sidebarCollapsedProvider).get());

    click(QStringLiteral("settings-sheet-play"));
    EXPECT_TRUE(state().read(playModeProvider).get());
    EXPECT_EQ(stored(QStringLiteral("play_mode")), QStringLiteral("true"));
    // Changed elsewhere, the cards follow.
    state().read(playModeProvider).setEnabled(false, true);
    settle();
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-sheet-full"))->isSelected());
}

TEST_F(AppearancePageTest, SwatchesAndTheHexFieldStoreTheAccentAndKeepTheFieldInStep)
{
    open();
    state().read(themeColorProvider).setHex(QStringLiteral("#1d4ed8"));
    settle();
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Blue")});
    EXPECT_EQ(field(), QStringLiteral("#1d4ed8"));

    click(QStringLiteral("settings-accent-teal"));
    EXPECT_EQ(accent(), QStringLiteral("#0f766e"));
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Teal")});
    EXPECT_EQ(field(), QStringLiteral("#0f766e"));
    click(QStringLiteral("settings-accent-default"));
    EXPECT_EQ(accent(), QString());
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Default")});
    EXPECT_EQ(field(), QString());

    // The missing # makes two steps visible: Enter stores #0f766e, and the field, whose text does
    // not have that form, is then rewritten. With #0F766E below only the case differs, so the
    // typed text stays.
    enterHex(QStringLiteral("0F766E"));
    EXPECT_EQ(accent(), QStringLiteral("#0f766e"));
    EXPECT_EQ(field(), QStringLiteral("#0f766e"));
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Teal")});
    // Moving to slate first makes the next entry a real change of accent; with teal still set, the
    // accent check would pass even if Enter did nothing.
    click(QStringLiteral("settings-accent-slate"));
    enterHex(QStringLiteral("#0F766E"));
    EXPECT_EQ(accent(), QStringLiteral("#0f766e"));
    EXPECT_EQ(field(), QStringLiteral("#0F766E")) << "the same colour stays as typed";

    // A refused entry leaves the accent alone, and the field returns to the stored form: it held
    // #0F766E before this loop and shows #0f766e after it.
    for (const QString& bad : {QStringLiteral("teal"), QStringLiteral("#12345")}) {
        enterHex(bad);
        EXPECT_EQ(accent(), QStringLiteral("#0f766e"));
        EXPECT_EQ(field(), QStringLiteral("#0f766e"));
    }
    // Typing without Enter and leaving the field applies nothing.
    type(QStringLiteral("settings-accent-hex"), QStringLiteral("1d4ed8"));
    get(QStringLiteral("settings-accent-reset"))->setFocus();
    settle();
    // Focus went to the reset button without a click, because a click would clear the accent.
    // Enter would accept 1d4ed8, so the unchanged accent shows that losing focus does not apply
    // it.
    EXPECT_EQ(accent(), QStringLiteral("#0f766e"));

    enterHex(QString());
    EXPECT_EQ(accent(), QString());
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Default")});
    EXPECT_EQ(get<QAbstractButton>(QStringLiteral("settings-accent-custom"))->toolTip(),
              QStringLiteral("Custom theme color"));

    click(QStringLiteral("settings-accent-rose"));
    click(QStringLiteral("settings-accent-reset"));
    EXPECT_EQ(accent(), QString());
    // Reset writes an empty string and keeps the key; a missing key would give the fallback text
    // here.
    EXPECT_EQ(stored(QStringLiteral("theme_color")), QString());
    EXPECT_EQ(field(), QString());
    // A value from the account moves the field too.
    state().read(themeColorProvider).setHex(QStringLiteral("#9a3412"), true);
    settle();
    EXPECT_EQ(field(), QStringLiteral("#9a3412"));
    EXPECT_EQ(selectedSwatches(), QStringList{QStringLiteral("Ember")});
}

TEST_F(AppearancePageTest, ThePickerAppliesTheWorkingColourAndEveryOtherCloseChangesNothing)
{
    open();
    // With no accent set the picker opens on the fallback grey. Applying it untouched stores
    // #252525 as an explicit accent, which no longer counts as the default.
    ASSERT_EQ(accent(), QString());
    click(QStringLiteral("settings-accent-custom"));
    ASSERT_NE(find(QStringLiteral("customColorDialog")), nullptr);
    click(QStringLiteral("customColorApply"));
    settle();
    EXPECT_EQ(find(QStringLiteral("customColorDialog")), nullptr);
    EXPECT_EQ(accent(), QStringLiteral("#252525"));
    EXPECT_TRUE(selectedSwatches().isEmpty()) << "#252525 is a custom accent";

    click(QStringLiteral("settings-accent-custom"));
    // Saturation goes first because the working colour is a grey: a hue set at saturation 0 would
    // read back as 0 and be lost.
    get<QSlider>(QStringLiteral("customColorSaturation"))->setValue(1000);
    get<QSlider>(QStringLiteral("customColorHue"))->setValue(120);
    click(QStringLiteral("customColorCancel"));
    settle();
    EXPECT_EQ(find(QStringLiteral("customColorDialog")), nullptr);
    EXPECT_EQ(accent(), QStringLiteral("#252525"));

    click(QStringLiteral("settings-accent-custom"));
    get<QSlider>(QStringLiteral("customColorSaturation"))->setValue(1000);
    QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(find(QStringLiteral("customColorDialog")), nullptr);
    EXPECT_EQ(accent(), QStringLiteral("#252525"));

    click(QStringLiteral("settings-accent-custom"));
    // The picker opens on #252525, so brightness must be raised too: hue 120 at full saturation
    // with the old brightness would give #002500, not pure green.
    get<QSlider>(QStringLiteral("customColorBrightness"))->setValue(1000);
    get<QSlider>(QStringLiteral("customColorSaturation"))->setValue(1000);
    get<QSlider>(QStringLiteral("customColorHue"))->setValue(120);
    click(QStringLiteral("customColorApply"));
    settle();
    EXPECT_EQ(accent(), QStringLiteral("#00ff00"));
    EXPECT_EQ(field(), QStringLiteral("#00ff00"));
}

} // namespace
} // namespace rurevuru
