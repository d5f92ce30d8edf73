#include "overlay_test_support.h"

#include "support/ui/widget_driver.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

namespace rurevuru {
namespace {

class WidgetDriverTest : public test::OverlayWindowTest
{
};

// keyClicks only knows ASCII; accented letters, other scripts and characters outside the
// basic plane must arrive whole, in both kinds of input.
TEST_F(WidgetDriverTest, TypesAnyTextIntoOneAndMultiLineFields)
{
    makeWindow();
    auto* line = new AppTextField();
    AppTextFieldOptions multiOptions;
    multiOptions.maxLines = 4;
    auto* multi = new AppTextField(multiOptions);
    layout->addWidget(line);
    layout->addWidget(multi);
    showWindow();

    const QString texts[] = {QStringLiteral("Plain ASCII, 42!"), QStringLiteral("Zoë's Grüße — Ærwyn"),
                             QStringLiteral("竜と剣"), QStringLiteral("d20 🎲 roll")};
    for (AppTextField* field : {line, multi}) {
        for (const QString& text : texts) {
            ASSERT_TRUE(test::clearText(field));
            EXPECT_EQ(field->text(), QString());
            ASSERT_TRUE(test::typeText(field, text));
            EXPECT_EQ(field->text(), text);
        }
        // Typing goes on at the caret.
        ASSERT_TRUE(test::typeText(field, QStringLiteral(" é")));
        EXPECT_EQ(field->text(), texts[3] + QStringLiteral(" é"));
    }
}

// The entry asked for is picked even when the menu has to scroll to show it.
TEST_F(WidgetDriverTest, ChoosesInASelectWhoseMenuScrolls)
{
    makeWindow(500, 400);
    QList<AppSelectOption> options;
    for (int i = 1; i <= 30; ++i)
        options.append({i, QStringLiteral("Level %1").arg(i)});
    AppSelect::Options settings;
    settings.value = 1;
    auto* select = new AppSelect(options, settings);
    layout->addWidget(select);
    layout->addStretch(1);
    showWindow();
    QSignalSpy changed(select, &AppSelect::changed);

    ASSERT_TRUE(test::chooseInSelect(select, QStringLiteral("Level 27")));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 27);
    EXPECT_EQ(test::topOverlay(window.get()), nullptr);

    select->setValue(27);
    ASSERT_TRUE(test::chooseInSelect(select, QStringLiteral("Level 2")));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toInt(), 2);
}

} // namespace
} // namespace rurevuru
