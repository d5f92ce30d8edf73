/*
 * Opens the date and time pickers as overlay layers, answers them in each possible way and checks
 * what the caller's callback hears. The panel is found through the top layer, so a test calls
 * settle() after opening a picker and again after answering it. Confirming hands over a value and
 * dismissing hands over an empty optional, while destroying the widget that opened the picker
 * gives no call at all. Range limits are checked on panels built directly, without a layer, and
 * the form field that shows a picked value is tested by itself.
 */
#include "overlay_test_support.h"

#include "theme/text_label.h"
#include "widgets/app_icon_button.h"
#include "widgets/date_picker.h"
#include "widgets/picker_field.h"
#include "widgets/time_picker.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>

#include <optional>

namespace rurevuru {
namespace {

class DateTimePickerTest : public test::OverlayWindowTest
{
protected:
    // Null when no layer is open or when the top one holds another kind of panel, so callers
    // assert on the result before using it. Only the topmost layer is looked at.
    DatePickerPanel* datePanel() const
    {
        OverlayLayer* layer = topLayer();
        return layer ? qobject_cast<DatePickerPanel*>(layer->panel()) : nullptr;
    }
    TimePickerPanel* timePanel() const
    {
        OverlayLayer* layer = topLayer();
        return layer ? qobject_cast<TimePickerPanel*>(layer->panel()) : nullptr;
    }
    // A click on the day's square, as a user makes it.
    static void clickDay(DatePickerPanel* panel, QDate date)
    {
        // The day's rectangle is in panel coordinates while the click goes to the grid, hence the
        // subtraction of the grid's position. The rectangle is empty for a day the panel does not
        // show, so the date has to be on the current page.
        QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("datePickerGrid"));
        const QRect square = panel->dayRect(date);
        ASSERT_FALSE(square.isEmpty());
        QTest::mouseClick(grid, Qt::LeftButton, {}, square.center() - grid->pos());
    }
};

// Ok and Enter confirm; the other three dismiss.
enum class Way { Ok, Enter, Cancel, Escape, Barrier };

TEST_F(DateTimePickerTest, OnlyOkOrEnterGiveADate)
{
    makeWindow();
    showWindow();
    for (Way way : {Way::Ok, Way::Enter, Way::Cancel, Way::Escape, Way::Barrier}) {
        // The outer optional tells whether the callback ran, the inner one what it was given.
        // Empty outside means no answer yet; set outside but empty inside means dismissed.
        std::optional<std::optional<QDate>> heard;
        showDatePicker(window.get(), QDate(2025, 3, 7), QDate(2025, 3, 10),
                       [&](std::optional<QDate> date) { heard = date; });
        settle();
        DatePickerPanel* panel = datePanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->monthLabel()->text(), QStringLiteral("March 2025"));
        clickDay(panel, QDate(2025, 3, 20));
        EXPECT_EQ(panel->selected(), QDate(2025, 3, 20));
        EXPECT_FALSE(heard.has_value()) << "a click selects, it does not answer";
        switch (way) {
        case Way::Ok:
            QTest::mouseClick(panel->okButton(), Qt::LeftButton);
            break;
        case Way::Enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Way::Cancel:
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Way::Barrier:
            // A point near the layer's corner, outside the panel, so the layer itself gets the
            // click.
            QTest::mouseClick(topLayer(), Qt::LeftButton, {}, QPoint(4, 4));
            break;
        }
        settle();
        ASSERT_TRUE(heard.has_value()) << int(way);
        const bool chosen = way == Way::Ok || way == Way::Enter;
        EXPECT_EQ(heard->has_value(), chosen) << int(way);
        if (chosen) {
            EXPECT_EQ(**heard, QDate(2025, 3, 20));
        }
        // Also keeps the passes apart: the next one looks for its panel in the top layer.
        EXPECT_EQ(layerCount(), 0);
    }
}

TEST_F(DateTimePickerTest, TheDateStaysWithinTheOfferedYears)
{
    makeWindow();
    showWindow();
    struct Case
    {
        QDate initial;
        QDate opensOn;
    };
    // A day outside the range moves to the nearest end. The upper end is the first day of 2100,
    // not its last, so June 2150 opens on 1 January 2100.
    const Case cases[] = {
        {QDate(1969, 12, 31), QDate(1970, 1, 1)},
        {QDate(2150, 6, 1), QDate(2100, 1, 1)},
        {QDate(), QDate(2025, 3, 10)}, // no day: today
    };
    for (const Case& c : cases) {
        DatePickerPanel panel(c.initial, QDate(2025, 3, 10));
        EXPECT_EQ(panel.selected(), c.opensOn);
    }
    // January 1970 is the first month, so there is no page to go back to. A refused select()
    // returns false and keeps the earlier day.
    DatePickerPanel first(QDate(1970, 1, 5), QDate(2025, 3, 10));
    EXPECT_FALSE(first.previousButton()->isEnabled());
    EXPECT_FALSE(first.select(QDate(1969, 12, 31)));
    EXPECT_EQ(first.selected(), QDate(1970, 1, 5));
    DatePickerPanel last(QDate(2099, 12, 31), QDate(2025, 3, 10));
    // Selecting the very last day also turns the page from December 2099 to January 2100, which is
    // why the next button is disabled afterwards.
    EXPECT_TRUE(last.select(QDate(2100, 1, 1)));
    EXPECT_FALSE(last.nextButton()->isEnabled());
    EXPECT_FALSE(last.select(QDate(2100, 1, 2)));

    // Arrow keys walk the days, across months too.
    showDatePicker(window.get(), QDate(2025, 1, 31), QDate(2025, 3, 10), [](std::optional<QDate>) {});
    settle();
    DatePickerPanel* panel = datePanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(panel->selected(), QDate(2025, 2, 1));
    EXPECT_EQ(panel->monthLabel()->text(), QStringLiteral("February 2025"));
    // Up goes back seven days: 1 February becomes 25 January, and the page returns to January with
    // it. That is why the next button leads to February again below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(panel->selected(), QDate(2025, 1, 25));
    QTest::mouseClick(panel->nextButton(), Qt::LeftButton);
    EXPECT_EQ(panel->monthLabel()->text(), QStringLiteral("February 2025"));
    EXPECT_EQ(panel->selected(), QDate(2025, 1, 25)) << "paging months does not choose";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
}

TEST_F(DateTimePickerTest, OnlyOkOrEnterGiveATime)
{
    makeWindow();
    showWindow();
    for (Way way : {Way::Ok, Way::Enter, Way::Cancel, Way::Escape, Way::Barrier}) {
        std::optional<std::optional<QTime>> heard;
        showTimePicker(window.get(), QTime(19, 0), [&](std::optional<QTime> time) { heard = time; });
        settle();
        TimePickerPanel* panel = timePanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->editor()->text(), QStringLiteral("07:00 PM"));
        // The hour is under the caret at first: Up steps it.
        QTest::keyClick(panel->editor(), Qt::Key_Up);
        EXPECT_EQ(panel->time(), QTime(20, 0));
        switch (way) {
        case Way::Ok:
            QTest::mouseClick(panel->okButton(), Qt::LeftButton);
            break;
        case Way::Enter:
            QTest::keyClick(panel->editor(), Qt::Key_Return);
            break;
        case Way::Cancel:
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(panel->editor(), Qt::Key_Escape);
            break;
        case Way::Barrier:
            QTest::mouseClick(topLayer(), Qt::LeftButton, {}, QPoint(4, 4));
            break;
        }
        settle();
        ASSERT_TRUE(heard.has_value()) << int(way);
        const bool chosen = way == Way::Ok || way == Way::Enter;
        EXPECT_EQ(heard->has_value(), chosen) << int(way);
        if (chosen) {
            EXPECT_EQ(**heard, QTime(20, 0));
        }
        EXPECT_EQ(layerCount(), 0);
    }
}

TEST_F(DateTimePickerTest, APickerClosesSilentlyWithWhatOpenedIt)
{
    makeWindow();
    showWindow();
    // Stands for the page that asked for the pickers. Both are opened on it, so deleting it must
    // take both layers along, and neither callback may run, not even with an empty value as a
    // dismissal would.
    auto* owner = new QWidget(window.get());
    int calls = 0;
    showDatePicker(owner, QDate(2025, 3, 7), QDate(2025, 3, 7), [&](std::optional<QDate>) { ++calls; });
    showTimePicker(owner, QTime(19, 0), [&](std::optional<QTime>) { ++calls; });
    settle();
    EXPECT_EQ(layerCount(), 2);
    delete owner;
    settle();
    EXPECT_EQ(layerCount(), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(DateTimePickerTest, APickerFieldShowsItsValueAndReportsTaps)
{
    makeWindow();
    auto* field = new PickerField(QStringLiteral("Date"), QStringLiteral("03/07/2025"), IconId("calendar"));
    layout->addWidget(field);
    layout->addStretch(1);
    showWindow();
    QSignalSpy tapped(field, &PickerField::tapped);
    EXPECT_EQ(field->box()->height(), PickerBox::kHeight);
    QTest::mouseClick(field->box(), Qt::LeftButton);
    // A key event needs the focus on the box; with it, Space counts as a second tap after the
    // click.
    field->box()->setFocus();
    QTest::keyClick(field->box(), Qt::Key_Space);
    EXPECT_EQ(tapped.count(), 2);
    // The field keeps whatever text it is given: this day lies before the first one the date
    // picker offers, and it is still shown unchanged.
    field->setValue(QStringLiteral("12/31/1969"));
    EXPECT_EQ(field->value(), QStringLiteral("12/31/1969"));
}

} // namespace
} // namespace rurevuru
