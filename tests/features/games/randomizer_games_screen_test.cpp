/*
 * Drives the card, name, loot, oracle and encounter games through the signed-in app window,
 * clicking widgets by object name and reading back the labels a player would see. Routes are
 * opened by id, and the window is left to settle before a lookup. The draws are not fixed here, so
 * the tests check that a result appears or disappears, or compare a label with the value held in
 * the game's own state. The three chip games share one table-driven test, as their widgets follow
 * one naming pattern.
 */
#include "features/games/randomizer/encounter_builder_game.h"
#include "features/games/randomizer/loot_spinner_game.h"
#include "features/games/randomizer/name_generator_game.h"
#include "features/games/randomizer/oracle_game.h"
#include "features/games/randomizer/pick_card_game.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"
#include "widgets/choice_chip.h"

#include <QLineEdit>
#include <QTest>

namespace rurevuru {
namespace {

class RandomizerGamesScreenTest : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        resizeWindow(1280, 900);
    }
    void open(const char* id)
    {
        go(QStringLiteral("/games/") + QLatin1String(id));
        settle();
    }
    // A missing label, a hidden label and an empty one all give an empty string, so comparing with
    // QString() means "the player sees no text here", not "the label does not exist".
    QString shown(const QString& name) const
    {
        auto* label = find<TextLabel>(name);
        return label && label->isVisible() ? label->text() : QString();
    }
    // Hidden chips are left out. The list keeps the order findChildren returns, and the caller
    // compares it with the expected labels in order.
    QStringList chipLabels(const QString& prefix) const
    {
        QStringList labels;
        for (ChoiceChip* chip : window().findChildren<ChoiceChip*>()) {
            if (chip->objectName().startsWith(prefix) && chip->isVisible())
                labels.append(chip->text());
        }
        return labels;
    }
};

TEST_F(RandomizerGamesScreenTest, ChipGamesDrawFromTheChosenListAndAChipHidesTheResult)
{
    const struct
    {
        const char* id;
        const char* prefix;
        const char* button;
        QStringList labels;
        const char* other;
    } games[] = {
        {"pick-card", "pick-card", "pick-card-draw", {"Hook", "Twist", "NPC", "Loot"}, "twist"},
        {"name-generator",
         "name-generator",
         "name-generator-generate",
         {"Tavern", "Npc", "Ship", "Place"},
         "ship"},
        {"loot-spinner", "loot-spinner", "loot-spinner-spin", {"Common", "Uncommon", "Story"}, "story"},
    };
    for (const auto& g : games) {
        open(g.id);
        const QString prefix = QString::fromLatin1(g.prefix);
        EXPECT_EQ(chipLabels(prefix + "-chip-"), g.labels) << g.id;
        // Chip names end in the lower-cased label: "Hook" in the pick-card game is found as
        // pick-card-chip-hook.
        auto* first = get<ChoiceChip>(prefix + "-chip-" + g.labels.first().toLower());
        EXPECT_TRUE(first->isChecked()) << g.id;
        EXPECT_EQ(shown(prefix + "-result"), QString()) << g.id;
        click(QString::fromLatin1(g.button));
        EXPECT_NE(shown(prefix + "-result"), QString()) << g.id;
        // The chip is already checked, so its selection does not change, yet the click must still
        // clear the drawn result.
        click(first->objectName()); // the selected chip
        EXPECT_EQ(shown(prefix + "-result"), QString()) << g.id;
        const QString other = prefix + "-chip-" + QLatin1String(g.other);
        click(other);
        EXPECT_TRUE(get<ChoiceChip>(other)->isChecked()) << g.id;
        EXPECT_FALSE(first->isChecked()) << g.id;
        // Draws again so that a result is on screen; without it the empty result after the space
        // key below would prove nothing.
        click(QString::fromLatin1(g.button));
        EXPECT_NE(shown(prefix + "-result"), QString()) << g.id;
        // The chip takes keyboard focus and a space chooses it.
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Space);
        EXPECT_TRUE(first->isChecked()) << g.id;
        EXPECT_EQ(shown(prefix + "-result"), QString()) << g.id;
    }
}

TEST_F(RandomizerGamesScreenTest, TheOracleAnswersAnEmptyQuestionAndKeepsTheText)
{
    open("oracle");
    EXPECT_EQ(shown("oracle-omen"), QString());
    click(QStringLiteral("oracle-ask"));
    EXPECT_NE(shown("oracle-omen"), QString());
    auto* field = get<AppTextField>(QStringLiteral("oracle-question"));
    type(QStringLiteral("oracle-question"), QStringLiteral("Will it rain?"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // The omen is dereferenced, so an answer must exist by now; the click and the Return key above
    // have both asked for one.
    EXPECT_EQ(shown("oracle-omen"), *find<OracleGame>(QStringLiteral("OracleGame"))->state().omen());
    EXPECT_EQ(field->text(), QStringLiteral("Will it rain?"));
}

TEST_F(RandomizerGamesScreenTest, TheEncounterShowsNothingUntilTheFirstRoll)
{
    open("encounter-builder");
    for (const char* line : {"encounter-terrain", "encounter-foe", "encounter-twist"})
        EXPECT_EQ(shown(QString::fromLatin1(line)), QString());
    click(QStringLiteral("encounter-roll"));
    // The three lines are dereferenced below, which is valid only after a roll has filled them.
    const EncounterBuilderGameState& state = find<EncounterBuilderGame>("EncounterBuilderGame")->state();
    EXPECT_EQ(shown("encounter-terrain"), *state.terrain());
    EXPECT_EQ(shown("encounter-foe"), *state.foe());
    EXPECT_EQ(shown("encounter-twist"), *state.twist());
}

} // namespace
} // namespace rurevuru
