/*
 * Checks that Return and Enter press whichever button has the keyboard focus, in the character
 * creator and in the new campaign dialog. The tests move the focus with real Tab presses, send the
 * key to the focused widget, and then look at the outcome: the step title, the callback's results,
 * the overlay or the number of stored campaigns. The campaign test keeps one database throughout,
 * so its expected row counts build on the steps before.
 */
#include "features/characters/character_creator_dialog.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "ui/route_page.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace rurevuru {
namespace {

// A button reached with Tab takes Return and Enter as it takes Space; a text field keeps
// its Return, which submits its form.
class ReturnPressesButtonTest : public test::ScreenFixture
{
protected:
    // Tabs until the widget has the focus; false when it is never reached.
    bool tabTo(QWidget* target)
    {
        // Capped at 100 presses so that an unreachable widget ends in a failed test and not in an
        // endless loop. A target that already has the focus needs no press at all.
        for (int i = 0; i < 100 && QApplication::focusWidget() != target; ++i) {
            // With nothing focused, the key goes to the window, which gives the Tab chain a place
            // to start.
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : &window(), Qt::Key_Tab);
            settle();
        }
        return QApplication::focusWidget() == target;
    }
    void press(Qt::Key key)
    {
        // Qt tells the main Return key from the keypad's Enter, and a real keypad press carries
        // the keypad modifier, so it is added for Enter. Some widget must have the focus before
        // this is called.
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
    }
    int campaignRows()
    {
        // Counts in the database itself, so the result does not depend on what the page has drawn.
        // The column is read before the statement is finalized, as its value is gone afterwards.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db().ready(), "SELECT COUNT(*) FROM campaigns", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count;
    }
    QString stepTitle() const { return get<TextLabel>(QStringLiteral("creatorStepTitle"))->text(); }
};

TEST_F(ReturnPressesButtonTest, TheCreatorsNextAndCreateTakeReturnAndEnter)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    // Collects every call of the callback, so the comparison at the end fails on a second call as
    // well as on a wrong value. It is captured by reference and has to outlive the dialog.
    std::vector<std::optional<bool>> results;
    showCharacterCreator(currentPage(), state(), {},
                         [&results](std::optional<bool> created) { results.push_back(created); });
    settle();
    ASSERT_TRUE(type(QStringLiteral("creatorName"), QStringLiteral("Ilsa Quickhand")));
    ASSERT_TRUE(choose(QStringLiteral("creatorClass"), QStringLiteral("Barbarian")));
    ASSERT_TRUE(choose(QStringLiteral("creatorRace"), QStringLiteral("Dwarf")));
    ASSERT_TRUE(choose(QStringLiteral("creatorBackground"), QStringLiteral("Sage")));
    ASSERT_TRUE(choose(QStringLiteral("creatorAlignment"), QStringLiteral("Lawful Good")));
    auto* next = get<QPushButton>(QStringLiteral("creatorNext"));
    ASSERT_TRUE(tabTo(next));
    press(Qt::Key_Return);
    EXPECT_EQ(stepTitle(), QStringLiteral("Abilities")) << "Return pressed Next";
    // The step change may have moved the focus, so the button is reached again before the next
    // key.
    ASSERT_TRUE(tabTo(next));
    press(Qt::Key_Enter);
    EXPECT_EQ(stepTitle(), QStringLiteral("Combat")) << "Enter pressed Next";

    // Jumps to the step where the same button reads "Create character", so the pointer taken
    // earlier still serves.
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    ASSERT_EQ(next->text(), QStringLiteral("Create character"));
    ASSERT_TRUE(tabTo(next));
    press(Qt::Key_Return);
    ASSERT_EQ(results, std::vector<std::optional<bool>>({true}));
    EXPECT_TRUE(currentPath().startsWith(QStringLiteral("/characters/")));
}

TEST_F(ReturnPressesButtonTest, ADialogsFocusedButtonTakesReturnAndItsFieldStillSubmits)
{
    startSignedIn();
    go(QStringLiteral("/campaigns"));
    settle();
    const auto openNamed = [this](const QString& name) {
        EXPECT_TRUE(click(QStringLiteral("newCampaignButton")));
        settle();
        EXPECT_TRUE(type(QStringLiteral("newCampaignName"), name));
    };

    // Cancel reached with Tab: Return cancels, though the field would have created.
    openNamed(QStringLiteral("Rime"));
    // The name is already typed, so a Return that reached the form would store a campaign; the
    // count of 0 below rules that out.
    ASSERT_TRUE(tabTo(get(QStringLiteral("newCampaignCancel"))));
    press(Qt::Key_Return);
    EXPECT_EQ(overlay(), nullptr) << "Return pressed Cancel";
    EXPECT_TRUE(campaignRows() == 0);

    // So does the painted close button.
    openNamed(QStringLiteral("Rime"));
    QWidget* close = nullptr;
    // The button is found by its accessible name. Without a match the pointer stays null and the
    // assertion below stops the test.
    for (AppIconButton* button : overlay()->findChildren<AppIconButton*>())
        close = button->accessibleName() == QStringLiteral("Close") ? button : close;
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(tabTo(close));
    press(Qt::Key_Return);
    EXPECT_EQ(overlay(), nullptr) << "Return pressed the close button";

    // Return in the name field submits, as before.
    openNamed(QStringLiteral("Rime"));
    // The focus sits on the line edit inside the text field, not on the wrapping widget.
    ASSERT_EQ(QApplication::focusWidget(), get<AppTextField>(QStringLiteral("newCampaignName"))->lineEdit());
    press(Qt::Key_Return);
    // The two cancelled dialogs stored nothing, so this first submission brings the count to
    // exactly 1. The row may appear a little later, hence the wait.
    ASSERT_TRUE(waitUntil([this] { return campaignRows() == 1; }));

    // Create reached with Tab takes Enter.
    go(QStringLiteral("/campaigns"));
    settle();
    openNamed(QStringLiteral("Ash"));
    ASSERT_TRUE(tabTo(get(QStringLiteral("newCampaignCreate"))));
    press(Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([this] { return campaignRows() == 2; }));
}

} // namespace
} // namespace rurevuru
