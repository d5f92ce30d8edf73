/*
 * Builds a set of widgets one by one and compares the font of one label in each with the pixel
 * size and weight listed for it. A table pairs a description and a factory with the expected
 * numbers, and a single loop runs through it. A new case therefore needs just another row.
 */
#include "features/characters/builder/builder_header.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/sheet_header.h"
#include "features/characters/turn_flow/guide_step.h"
#include "features/dashboard/stat_card.h"
#include "features/dashboard/welcome_row.h"
#include "features/games/jeopardy/jeopardy_player_card.h"
#include "features/npcs/ability_box.h"
#include "theme/text_label.h"

#include <QFont>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rurevuru {
namespace {

// The texts whose size and weight the screens state, as each screen draws them: a page's
// heading, a stat's value, a score. A widget kept whole while its text is read.
TEST(ScreenTextSizes, EachTextHasTheSizeItsScreenStates)
{
    struct Row
    {
        const char* what;
        // Returns the widget together with one of its labels. The first half owns the widget; the
        // label is a borrowed pointer, good only while that widget lives.
        std::function<std::pair<std::unique_ptr<QWidget>, TextLabel*>()> make;
        int pixels;
        int weight;
    };
    // Takes over the raw widget pointer made by a factory, so the caller must not delete it. Being
    // generic, it accepts every widget type in the table and stores it as a plain QWidget.
    const auto of = [](auto* widget, TextLabel* label) {
        return std::pair<std::unique_ptr<QWidget>, TextLabel*>(std::unique_ptr<QWidget>(widget), label);
    };
    const Row rows[] = {
        {"a sheet's mini stat",
         [&] {
             auto* w = new MiniStat(QStringLiteral("Gold"), QStringLiteral("12"));
             return of(w, w->valueText());
         },
         20, QFont::DemiBold},
        {"a sheet's compact mini stat",
         [&] {
             // The final true selects the compact form, which is expected at 16 and medium where
             // the ordinary one above has 20 and demi-bold.
             auto* w = new MiniStat(QStringLiteral("Eyes"), QStringLiteral("Grey"), {}, true);
             return of(w, w->valueText());
         },
         16, QFont::Medium},
        {"an NPC's ability score",
         [&] {
             auto* w = new AbilityBox(QStringLiteral("STR"), 14);
             return of(w, w->scoreText());
         },
         18, QFont::DemiBold},
        {"the greeting",
         [&] {
             auto* w = new WelcomeRow;
             return of(w, w->heading());
         },
         24, QFont::Bold},
        {"a sheet's title",
         [&] {
             auto* w = new SheetHeader(SheetHeaderCallbacks{});
             return of(w, w->title());
         },
         24, QFont::Bold},
        // The same headline as the action guild's, the other page of its pair.
        {"the character builder's title",
         [&] {
             auto* w = new builder::BuilderHeader;
             return of(w, w->title());
         },
         24, QFont::Bold},
        {"the dashboard's compact stat",
         [&] {
             auto* w = new StatCard(QStringLiteral("Next"), IconId("calendar"), true);
             return of(w, w->valueText());
         },
         18, QFont::Bold},
        {"the dashboard's stat",
         [&] {
             // The same class with its last argument false: 30 pixels here against 18 for the
             // compact card above.
             auto* w = new StatCard(QStringLiteral("NPCs"), IconId("users"), false);
             return of(w, w->valueText());
         },
         30, QFont::Bold},
        {"a quiz player's score",
         [&] {
             auto* w = new JeopardyPlayerCard(0, QStringLiteral("Mira"));
             return of(w, w->scoreLabel());
         },
         32, QFont::Bold},
    };
    for (const Row& row : rows) {
        // Adds the row's description to any failure, since the checks below share the same lines
        // for all rows.
        SCOPED_TRACE(row.what);
        // The widget is built here and destroyed at the end of the pass, which keeps the label
        // valid for the checks.
        const auto [widget, label] = row.make();
        // A null label ends the whole test, as reading its font would crash; a wrong size or
        // weight is recorded and the loop goes on.
        ASSERT_NE(label, nullptr);
        // Qt reports -1 for a font sized in points, so this also requires that the size was set in
        // pixels.
        EXPECT_EQ(label->textFont().pixelSize(), row.pixels);
        EXPECT_EQ(label->textFont().weight(), row.weight);
    }
}

} // namespace
} // namespace rurevuru
