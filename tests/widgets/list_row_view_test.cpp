/*
 * Tests a list view whose rows are painted by a delegate and fed by a model that takes whole
 * lists. The base fixture shows twelve fixed entries in a window, and tests change them by
 * applying an edited copy, letting events settle, and then reading geometry, pixels or the current
 * row. Later fixtures add painted row buttons and record which action each key or click triggers.
 * Painting, row measuring, fitting the view to its rows, accessibility and scrolling inside an
 * outer area are covered. Many tests refer to entries by their index in dozen(), so its order
 * matters.
 */
#include "support/ui/paint_count.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "ui/list_row_delegate.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace rurevuru {
namespace {

struct Entry
{
    QString id;
    QString title;
    QString detail;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Maps an entry to the roles the delegate and accessibility read. The accessible text joins title
// and detail, as in "Aid, 2nd-level abjuration". Without a detail it is an invalid QVariant, and
// the test on accessible names expects the plain title then.
LiveListModel<Entry>::Recipe entryRecipe()
{
    return {
        .key = [](const Entry& entry) { return entry.id; },
        .same = {},
        .data = [](const Entry& entry, int role) -> QVariant {
            switch (role) {
            case Qt::DisplayRole:
                return entry.title;
            case ListRowDetailRole:
                return entry.detail;
            case Qt::AccessibleTextRole:
                return entry.detail.isEmpty() ? QVariant()
                                              : QVariant(entry.title + QStringLiteral(", ") + entry.detail);
            default:
                return {};
            }
        },
    };
}

const QString kLongTitle =
    QStringLiteral("Staff of the woodlands, a rare quarterstaff that needs attunement by a "
                   "druid and holds ten charges");

// Tests depend on these positions: 3 has the long title, 7 is "bane", 8 has no detail, 9 is the
// short title that gets replaced, and 11 is the last row. An entry put in the middle would shift
// them.
std::vector<Entry> dozen()
{
    return {
        {"acid", "Acid Splash", "Conjuration cantrip"},
        {"aid", "Aid", "2nd-level abjuration"},
        {"alarm", "Alarm", "1st-level abjuration (ritual)"},
        {"staff", kLongTitle, "Weapon, rare (requires attunement by a druid, sorcerer, warlock or wizard)"},
        {"animal", "Animal Friendship", ""},
        {"arcane-eye", "Arcane Eye", "4th-level divination"},
        {"armor", "Armor of Agathys", "1st-level abjuration"},
        {"bane", "Bane", "1st-level enchantment"},
        {"bless", "Bless", ""},
        {"blur", "Blur", "2nd-level illusion"},
        {"burning", "Burning Hands", "1st-level evocation"},
        {"calm", "Calm Emotions", "2nd-level enchantment"},
    };
}

class ListRowViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is set before any widget exists, so each test starts from the same light look.
        controller.setTheme(AppTheme::light(), false);
        window = std::make_unique<QWidget>();
        window->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(16, 16, 16, 16);
        view = new ListRowView;
        view->setObjectName(QStringLiteral("rows"));
        layout->addWidget(view);
        model.apply(dozen());
        view->setModel(&model);
        window->resize(420, 560);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        test::settleEvents();
    }

    // One row painted alone by the view's delegate, in the given states.
    QImage paintRow(int row, QStyle::State state) const
    {
        // Painting into an image of fixed size keeps the results comparable: any difference comes
        // from the state passed in, not from the row's place or width.
        QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents. Without this fill, two images could differ in
        // pixels that the delegate did not paint.
        image.fill(tokensFor(view).card);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | state;
        option.widget = view;
        view->rowDelegate()->paint(&painter, option, model.index(row));
        return image;
    }

    // The rectangle is in viewport coordinates, so it moves with scrolling and must be mapped
    // before it is used for window events.
    QRect rowRect(int row) const { return view->visualRect(model.index(row)); }
    QImage grabRow(int row) const { return view->viewport()->grab(rowRect(row)).toImage(); }

    ThemeController controller;
    // Declared before the window, so it is destroyed after it and the view does not outlive its
    // model.
    LiveListModel<Entry> model{entryRecipe()};
    std::unique_ptr<QWidget> window;
    ListRowView* view = nullptr;
};

TEST_F(ListRowViewTest, EveryRowStateLooksDifferent)
{
    const std::vector<QStyle::State> states{QStyle::State_None, QStyle::State_MouseOver,
                                            QStyle::State_Selected, QStyle::State_HasFocus,
                                            QStyle::State_Selected | QStyle::State_HasFocus};
    std::vector<QImage> images;
    for (const QStyle::State state : states)
        images.push_back(paintRow(1, state));
    // Compares each pair once: five states give ten comparisons.
    for (std::size_t a = 0; a < images.size(); ++a) {
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << "states " << a << " and " << b;
    }
}

TEST_F(ListRowViewTest, HoverSelectionAndPressShowInTheView)
{
    const QImage unhovered = grabRow(7);
    // The move is sent to the window, not to the viewport, so Qt itself delivers the enter and
    // hover events, as with a real pointer. That is why the point is mapped to window coordinates.
    QTest::mouseMove(window->windowHandle(), view->viewport()->mapTo(window.get(), rowRect(7).center()));
    test::settleEvents();
    EXPECT_NE(grabRow(7), unhovered);
    QTest::mouseMove(window->windowHandle(), view->viewport()->mapTo(window.get(), rowRect(0).center()));
    test::settleEvents();
    // Once the pointer is over row 0, row 7 must look exactly as before, so no hover paint is left
    // behind.
    EXPECT_EQ(grabRow(7), unhovered);

    const QImage plain = grabRow(2);
    view->setCurrentIndex(model.index(2));
    test::settleEvents();
    const QImage selected = grabRow(2);
    EXPECT_NE(selected, plain);

    const QPoint centre = view->viewport()->mapTo(window.get(), rowRect(5).center());
    const QImage unpressed = grabRow(5);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre);
    test::settleEvents();
    const QImage pressed = grabRow(5);
    EXPECT_NE(pressed, unpressed);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, centre);
    test::settleEvents();
    EXPECT_EQ(view->currentIndex().row(), 5);
    // After the release row 5 is current, and it must still look different from its pressed state.
    // Otherwise a press could not be told from a selection.
    EXPECT_NE(grabRow(5), pressed);
}

TEST_F(ListRowViewTest, LongTextWrapsIntoATallerRowAtNarrowWidths)
{
    ListRowDelegate delegate;
    QStyleOptionViewItem wide;
    // Only the width differs between the two options, 900 against 180. The long title then needs
    // more lines, while "Bless" keeps its height.
    wide.rect = QRect(0, 0, 900, 10);
    QStyleOptionViewItem narrow;
    narrow.rect = QRect(0, 0, 180, 10);
    const QModelIndex longRow = model.index(3);
    const QModelIndex shortRow = model.index(8);
    EXPECT_GT(delegate.sizeHint(narrow, longRow).height(), delegate.sizeHint(wide, longRow).height());
    EXPECT_EQ(delegate.sizeHint(narrow, shortRow).height(), delegate.sizeHint(wide, shortRow).height());
    // In the view, the row takes the height it needs.
    EXPECT_GT(rowRect(3).height(), 2 * rowRect(8).height());
}

// Short Latin text is not laid out to be measured; its height must be what laying it out
// gives, or rows would change height when measured the other way.
TEST_F(ListRowViewTest, OneLineTextMeasuresAsLaidOut)
{
    // The using-declarations make the two height functions callable from the test, so they can be
    // compared directly with what the font metrics give.
    struct Probe : ListRowDelegate
    {
        using ListRowDelegate::detailHeight;
        using ListRowDelegate::titleHeight;
    } probe;
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    const QFontMetrics title(AppTheme::textFont(TextRole::BodyMedium));
    const QFontMetrics detail(AppTheme::textFont(TextRole::BodySmall));
    // The samples include accents and descenders, which are the likeliest to expose a height that
    // was assumed instead of laid out.
    for (const QString& text :
         {QStringLiteral("Aid"), QStringLiteral("Entry 00001"), QStringLiteral("Mjg Ågé"),
          QStringLiteral("W"), QStringLiteral("Staff of the woodlands")}) {
        EXPECT_EQ(probe.titleHeight(text, 600),
                  title.boundingRect(QRect(0, 0, 600, 10000), flags, text).height())
            << text.toStdString();
        EXPECT_EQ(probe.detailHeight(text, 600),
                  detail.boundingRect(QRect(0, 0, 600, 10000), flags, text).height())
            << text.toStdString();
    }
}

// Counts the rows the view asks the size of: each layout asks every row.
class CountingDelegate : public ListRowDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++asked;
        return ListRowDelegate::sizeHint(option, index);
    }
    // Mutable because sizeHint() is const. Tests set it to zero before the change they want to
    // observe.
    mutable int asked = 0;
};

// Rows are measured once and kept: a change that keeps a row's height lays nothing out
// again (a plain list view would lay out every row), one that makes it taller does, and
// the view then shows it taller.
TEST_F(ListRowViewTest, AChangedRowIsLaidOutAgainOnlyWhenItsHeightChanges)
{
    auto* delegate = new CountingDelegate;
    view->setRowDelegate(delegate);
    test::settleEvents();
    // One kept measurement for each of the twelve entries, taken once the new delegate is in use.
    EXPECT_EQ(delegate->measuredRows(), 12);
    QSignalSpy relayouts(delegate, &QAbstractItemDelegate::sizeHintChanged);
    const int before = rowRect(9).height();
    delegate->asked = 0;

    std::vector<Entry> entries = dozen();
    // "Blurs" still fits on one line, so the height stays and no sizeHintChanged signal is
    // expected.
    entries[9].title = QStringLiteral("Blurs");
    model.apply(entries);
    test::settleEvents();
    EXPECT_EQ(relayouts.count(), 0);
    // The view may ask the changed row again while repainting it, but no other row.
    EXPECT_LT(delegate->asked, 3);

    entries[9].title = kLongTitle;
    model.apply(entries);
    // Checked before events settle, so the signal has to come from within apply() and not from a
    // later layout pass.
    EXPECT_EQ(relayouts.count(), 1);
    test::settleEvents();
    EXPECT_GT(rowRect(9).height(), before);

    entries.erase(entries.begin());
    model.apply(entries);
    // Removing the first entry must also forget its measurement, so 12 kept rows become 11.
    EXPECT_EQ(delegate->measuredRows(), 11);
}

TEST_F(ListRowViewTest, AListAsTallAsItsRowsFitsTheirHeightAtItsWidth)
{
    // Rows of one line, so one size; a long title would wrap into a taller row.
    std::vector<Entry> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({QStringLiteral("e%1").arg(i), QStringLiteral("Entry %1").arg(i), QString()});
    model.apply(many);
    // Both ways of sizing must give the same height. With uniform sizes the view takes one row's
    // height for all rows, so the entries need to be equally tall.
    for (const bool uniform : {false, true}) {
        SCOPED_TRACE(uniform ? "uniform" : "measured per row");
        view->setUniformItemSizes(uniform);
        view->setFitsAllRows();
        test::settleEvents();
        const int row = rowRect(0).height();
        ASSERT_GT(row, 0);
        // The frame counts twice, for top and bottom. With rows of 30 pixels and a frame of 1, 40
        // rows need 1202 pixels.
        EXPECT_EQ(view->height(), 40 * row + 2 * view->frameWidth());
        // A row added and the list measured again.
        many.push_back({QStringLiteral("e40"), QStringLiteral("Entry 40"), QString()});
        model.apply(many);
        view->refitHeight();
        EXPECT_EQ(view->height(), 41 * row + 2 * view->frameWidth());
        // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get the height
        // used so far.
        EXPECT_EQ(rowRect(40).bottom() + 1, 41 * row) << "the view lays the last row where the height ends";
        // Takes the added row away again, so the second pass also starts from 40 rows.
        many.pop_back();
        model.apply(many);
    }
}

TEST_F(ListRowViewTest, RowsHaveAccessibleNames)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    QStringList names;
    // Reads the names through the accessibility interface, as a screen reader would, and not from
    // the model.
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("Aid, 2nd-level abjuration"))) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Bless"))) << names.join('|').toStdString();
}

TEST_F(ListRowViewTest, KeepsSelectionAndScrollThroughDeliveries)
{
    // A low window makes the list scroll. If everything fitted, the scroll value would be 0 before
    // and after, and its comparison would prove nothing, hence the assertion below.
    window->resize(420, 260);
    test::settleEvents();
    view->setCurrentIndex(model.index(10));
    view->scrollTo(model.index(10));
    test::settleEvents();
    const int scrolled = view->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    std::vector<Entry> entries = dozen();
    // Changes the current row itself but keeps its key, so both the selection and the scroll
    // position have to survive a real data change.
    entries[10].detail = QStringLiteral("Evocation");
    model.apply(entries);
    test::settleEvents();
    EXPECT_EQ(view->currentIndex().row(), 10);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
}

// Rows with a star and a row menu, as the reference table has, telling what ran.
class ButtonRowDelegate : public ListRowDelegate
{
public:
    using ListRowDelegate::ListRowDelegate;

    // Each button is 32 pixels square and the two are 4 pixels apart. If row.right() is 359, the
    // star covers 287 to 318 and the menu 323 to 354.
    QList<RowButton> rowButtons(const QModelIndex&, const QRect& row) const override
    {
        return {
            {RowAction::toggle, QRect(row.right() - 72, row.top() + 4, 32, 32), QStringLiteral("Favorite")},
            {RowAction::menu, QRect(row.right() - 36, row.top() + 4, 32, 32), QStringLiteral("Open menu")}};
    }
};

// The switch has no default, so a compiler can warn when an action is added. The remove case
// breaks out to the last return, which also gives the function a result after the switch.
QString actionName(RowAction action)
{
    switch (action) {
    case RowAction::open:
        return QStringLiteral("open");
    case RowAction::toggle:
        return QStringLiteral("toggle");
    case RowAction::menu:
        return QStringLiteral("menu");
    case RowAction::remove:
        break;
    }
    return QStringLiteral("remove");
}

// Puts the delegate with buttons into the base fixture's view and logs what it triggers as text,
// for example "toggle 1" for the star of row 1.
class ListRowKeysTest : public ListRowViewTest
{
protected:
    void SetUp() override
    {
        // Must come first, since it creates the view that takes the delegate and the model behind
        // it.
        ListRowViewTest::SetUp();
        delegate = new ButtonRowDelegate;
        view->setRowDelegate(delegate);
        QObject::connect(delegate, &ListRowDelegate::rowTriggered, view,
                         [this](const QModelIndex& index, RowAction action, const QRect& at) {
                             log << QStringLiteral("%1 %2").arg(actionName(action)).arg(index.row());
                             lastAt = at;
                         });
        test::settleEvents();
    }

    // Clears the log first, so the result holds only what this one key triggered. An empty list
    // means the key ran nothing.
    QStringList press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        log.clear();
        QTest::keyClick(view, Qt::Key(key), modifiers);
        test::settleEvents();
        return log;
    }

    ListRowDelegate* delegate = nullptr;
    QStringList log;
    QRect lastAt;
};

TEST_F(ListRowKeysTest, KeysMoveTheCurrentRowAndRunWhatItOffers)
{
    view->setFocus(Qt::TabFocusReason);
    test::settleEvents();
    ASSERT_EQ(view->currentIndex().row(), 0) << "focus by Tab lands on the first row";
    EXPECT_TRUE(view->showsFocusRing());
    press(Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 1);
    press(Qt::Key_End);
    EXPECT_EQ(view->currentIndex().row(), 11);
    // Home and then Down bring the current row back to 1, the row named in all the expected
    // results below.
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    ASSERT_EQ(view->currentIndex().row(), 1);

    // Taken once before the loop. The expected button rectangles are worked out from it with the
    // same offsets as in rowButtons().
    const QRect row = rowRect(1);
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList ran;
        QRect at;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, {"toggle 1"}, QRect(row.right() - 72, row.top() + 4, 32, 32)},
        {Qt::Key_Menu, Qt::NoModifier, {"menu 1"}, QRect(row.right() - 36, row.top() + 4, 32, 32)},
        {Qt::Key_F10, Qt::ShiftModifier, {"menu 1"}, QRect(row.right() - 36, row.top() + 4, 32, 32)},
        {Qt::Key_Return, Qt::NoModifier, {}, {}}, // no main text to open
        {Qt::Key_Delete, Qt::NoModifier, {}, {}}, // nothing to remove
        {Qt::Key_F10, Qt::NoModifier, {}, {}},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a key that triggers nothing leaves the null rectangle that its
        // case expects.
        lastAt = {};
        EXPECT_EQ(press(c.key, c.modifiers), c.ran)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
        EXPECT_EQ(lastAt, c.at) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
    // None of the keys above may have moved the current row.
    EXPECT_EQ(view->currentIndex().row(), 1);

    // A platform that sends a context menu event for the Menu key, before or after the key
    // press, opens one menu; the event alone opens it too.
    for (const bool eventFirst : {false, true}) {
        log.clear();
        QContextMenuEvent context(QContextMenuEvent::Keyboard, row.center(),
                                  view->viewport()->mapToGlobal(row.center()));
        if (eventFirst)
            QApplication::sendEvent(view, &context);
        // Press and release are sent apart, so that the context menu event can come between them
        // or before both.
        QTest::keyPress(view, Qt::Key_Menu);
        if (!eventFirst)
            QApplication::sendEvent(view, &context);
        QTest::keyRelease(view, Qt::Key_Menu);
        EXPECT_EQ(log, QStringList{"menu 1"}) << (eventFirst ? "event first" : "key first");
    }
    // The key has been released by now, so this event does not belong to a key press and has to
    // open the menu by itself.
    log.clear();
    QContextMenuEvent alone(QContextMenuEvent::Keyboard, row.center(),
                            view->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(view, &alone);
    EXPECT_EQ(log, QStringList{"menu 1"});
}

TEST_F(ListRowKeysTest, PaintedButtonsAreNamedForTheCurrentRow)
{
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(model.index(3));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    // The star and the menu are only painted and are not child widgets, so the list's own
    // description has to name them for the current row.
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Buttons: Favorite, Open menu"));
}

TEST_F(ListRowKeysTest, TheRingFollowsTheKeyboardNotThePointer)
{
    view->setFocus(Qt::TabFocusReason);
    // The point lies near the row's left edge, well away from the painted buttons at the right, so
    // the click only selects the row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(2).topLeft() + QPoint(40, 10));
    test::settleEvents();
    ASSERT_EQ(view->currentIndex().row(), 2);
    EXPECT_FALSE(view->showsFocusRing());
    const QImage picked = grabRow(2);
    // Down and Up return to row 2, so both pictures show the same row and differ only in how it
    // was reached.
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    ASSERT_EQ(view->currentIndex().row(), 2);
    EXPECT_TRUE(view->showsFocusRing());
    EXPECT_NE(grabRow(2), picked);
}

TEST_F(ListRowKeysTest, AListWhoseRowsAreClickedAnswersClickEnterAndSpace)
{
    // With a row click set, Return runs that action too, whereas in the earlier test the same key
    // ran nothing.
    delegate->setRowClick(RowAction::toggle);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(2).center());
    test::settleEvents();
    EXPECT_EQ(log, QStringList{"toggle 2"});
    EXPECT_EQ(press(Qt::Key_Return), QStringList{"toggle 2"});
    EXPECT_EQ(press(Qt::Key_Space), QStringList{"toggle 2"});
    EXPECT_EQ(press(Qt::Key_Menu), QStringList{"menu 2"}) << "its buttons still answer";
    // A row click does not make rows removable: Delete still triggers nothing.
    EXPECT_TRUE(press(Qt::Key_Delete).isEmpty());
}

TEST_F(ListRowKeysTest, AListAsTallAsItsRowsMovesThePageItStandsIn)
{
    std::vector<Entry> many;
    for (int i = 0; i < 60; ++i)
        many.push_back({QStringLiteral("e%1").arg(i), QStringLiteral("Entry %1").arg(i), QString()});
    model.apply(many);
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Takes the view out of the window before the column adopts it. Afterwards the content owns
    // the view, the area owns the content, and the window owns the area.
    view->setParent(nullptr);
    column->addWidget(view);
    view->setFitsAllRows();
    area->setWidget(content);
    // The content follows the area's width but keeps the list's full height, so the outer area
    // does the scrolling.
    area->setWidgetResizable(true);
    window->layout()->addWidget(area);
    window->resize(420, 360);
    test::settleEvents();
    QScrollBar* bar = area->verticalScrollBar();
    // Makes sure the 60 rows are taller than the area. Otherwise the scroll checks below would
    // have nothing to test.
    ASSERT_GT(bar->maximum(), 0);
    // True only when the whole row lies inside the visible part of the outer area; a row cut at
    // the edge does not count.
    const auto shows = [&](int row) {
        const QRect rect(view->viewport()->mapTo(area->viewport(), rowRect(row).topLeft()),
                         rowRect(row).size());
        return area->viewport()->rect().contains(rect);
    };

    view->setFocus(Qt::TabFocusReason);
    press(Qt::Key_End);
    EXPECT_EQ(view->currentIndex().row(), 59);
    // The bar must stand less than one row's height from its end.
    EXPECT_GT(bar->value(), bar->maximum() - rowRect(59).height());
    EXPECT_TRUE(shows(59));
    // A page is what shows of the list, not the whole list.
    press(Qt::Key_PageUp);
    const int paged = view->currentIndex().row();
    // If a page were the whole list, PageUp would jump to row 0. The result must lie between 41
    // and 58.
    EXPECT_GT(paged, 40);
    EXPECT_LT(paged, 59);
    EXPECT_TRUE(shows(paged));
    press(Qt::Key_Home);
    EXPECT_TRUE(shows(0));
    EXPECT_LT(bar->value(), rowRect(0).height());
    // From row 0, one page down has to land between rows 1 and 19, again far short of the end.
    press(Qt::Key_PageDown);
    EXPECT_GT(view->currentIndex().row(), 0);
    EXPECT_LT(view->currentIndex().row(), 20);
    EXPECT_TRUE(shows(view->currentIndex().row()));
}

// Runs the same scene once per brightness. It is a fixture of its own because the parameter
// interface must not apply to the plain tests.
class ListRowViewScreenshots : public ListRowViewTest, public ::testing::WithParamInterface<Brightness>
{
};

TEST_P(ListRowViewScreenshots, ADozenRows)
{
    // SetUp() has already applied the light theme, so the dark case also switches the theme of a
    // window that is on screen.
    controller.setTheme(GetParam() == Brightness::Dark ? AppTheme::dark() : AppTheme::light(), false);
    view->setFocus();
    // Makes a row current while the view has focus, so the picture also shows the selected look.
    view->setCurrentIndex(model.index(2));
    test::settleEvents();
    // Each theme has its own picture name, so one run does not overwrite the other's result.
    const QString name =
        GetParam() == Brightness::Dark ? QStringLiteral("list_rows_dark") : QStringLiteral("list_rows_light");
    EXPECT_FALSE(test::saveScreenshot(window.get(), name).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ListRowViewScreenshots,
                         ::testing::Values(Brightness::Light, Brightness::Dark));

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// A row sorted to the top (a star) is drawn where it now stands in one repaint, the current
// row going with it: laid out after its repaint, the list would draw every row twice.
TEST_F(ListRowViewTest, ARowMovedToTheTopRepaintsTheListOnce)
{
    std::vector<Entry> entries = dozen();
    view->setCurrentIndex(model.index(7));
    // Events are not settled between selecting row 7 and moving it, so a paint still due for the
    // selection counts towards the one allowed.
    test::PaintCount counter(view->viewport());
    // Moves entry 7 to the front and shifts entries 0 to 6 down by one. Entries 8 to 11 keep their
    // places.
    std::rotate(entries.begin(), entries.begin() + 7, entries.begin() + 8);
    model.apply(entries);
    test::settleEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Looks up the row by its place on screen, so it checks what is laid out there: "bane", which
    // stood at index 7.
    EXPECT_EQ(view->indexAt(rowRect(0).center()).data(ListRowKeyRole).toString(), QStringLiteral("bane"));
    // The second row starts on the pixel after the first one ends, so the move leaves no gap or
    // overlap there.
    EXPECT_EQ(rowRect(1).top(), rowRect(0).bottom() + 1);
}

} // namespace
} // namespace rurevuru
