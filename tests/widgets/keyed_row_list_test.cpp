/*
 * Checks that KeyedRowList turns successive item lists into row widgets while leaving unchanged
 * rows alone, so that focus and typed text survive. Most tests hand a complete new list to
 * apply(), then compare the returned Delivery and the recipe's call counters with the live
 * widgets. The rows sit in a window's column, in a row stack by position, or in no layout at all,
 * where an AdminTable receives them after each apply(). A dropped row widget is deleted later, not
 * inside apply(), so tests let pending events run before they expect its QPointer to be null. The
 * last test checks the same late deletion in AdminTable alone.
 */
#include "overlay_test_support.h"

#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/keyed_row_list.h"
#include "widgets/row_stack_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace rurevuru {
namespace {

// Equality covers both fields, while the recipes use only id as the key. A renamed item therefore
// keeps its key but compares unequal, which is the case the update tests rely on.
struct Item
{
    QString id;
    QString name;
    bool operator==(const Item&) const = default;
};

// A row with the item's name, a field to type into and a button that removes the item.
class ItemRow : public QWidget
{
public:
    // The three children start without a parent. Adding them to the layout installed on this row
    // makes the row their owner, so they are deleted along with it.
    ItemRow() : name(new QLabel), field(new QLineEdit), remove(new QPushButton(QStringLiteral("Remove")))
    {
        auto* row = new QHBoxLayout(this);
        row->addWidget(name);
        row->addWidget(field);
        row->addWidget(remove);
    }
    QLabel* name;
    QLineEdit* field;
    QPushButton* remove;
};

// A list under a header in a column, with an empty state after it: the rows start at index 1.
class KeyedRowListInWindow : public test::OverlayWindowTest
{
protected:
    // The order of the calls fixes the column: header at index 0, empty state at 1, stretch last.
    // The list is told to start at 1, so its rows go between the header and the empty state.
    void SetUp() override
    {
        test::OverlayWindowTest::SetUp();
        makeWindow();
        header = new QLabel(QStringLiteral("Header"));
        layout->addWidget(header);
        empty = new QLabel(QStringLiteral("Nothing yet"));
        layout->addWidget(empty);
        layout->addStretch(1);
        showWindow();
        list = std::make_unique<KeyedRowList<Item, ItemRow>>(
            layout,
            KeyedRowList<Item, ItemRow>::Recipe{
                .key = [](const Item& item) { return item.id; },
                .make =
                    [this](const Item& item, int) {
                        // Counted apart from the Delivery, so a test can compare what the list
                        // reports with how often the recipe really ran.
                        ++made;
                        auto* row = new ItemRow;
                        // The click comes long after this call, so the handler keeps its own copy
                        // of the id rather than a reference into the delivered items.
                        const QString id = item.id;
                        // The row is the connection's context object, so the connection ends when
                        // the row is destroyed.
                        QObject::connect(row->remove, &QPushButton::clicked, row,
                                         [this, id] { removeFromList(id); });
                        return row;
                    },
                .update =
                    [this](ItemRow* row, const Item& item) {
                        // make leaves the label blank, so the name reaches a row only through this
                        // callback. A rename changes the text in place and the field beside it is
                        // not touched.
                        ++updates;
                        row->name->setText(item.name);
                    },
                .leave = {},
                .same = {},
            },
            1);
        list->setEmptyState(empty);
    }

    // Stores the list before applying it, because removeFromList() edits the stored copy when a
    // row's button is clicked. The Delivery is taken before the events settle and so describes
    // apply() alone.
    KeyedRowList<Item, ItemRow>::Delivery deliverAll(const std::vector<Item>& next)
    {
        items = next;
        auto delivery = list->apply(items);
        settle();
        return delivery;
    }

    // Runs inside the clicked signal of the very row it removes. apply() must therefore not
    // destroy that row at once, since its button is still handling the mouse release.
    void removeFromList(const QString& id)
    {
        std::erase_if(items, [&](const Item& item) { return item.id == id; });
        list->apply(items); // at once, inside the click
    }

    QLabel* header = nullptr;
    QLabel* empty = nullptr;
    // The list last delivered. Tests change it through deliverAll(), and the remove buttons change
    // it through removeFromList().
    std::vector<Item> items;
    int made = 0;
    int updates = 0;
    // Built in SetUp() and not as a plain member, because its constructor takes the layout of a
    // window that makeWindow() has to set up first.
    std::unique_ptr<KeyedRowList<Item, ItemRow>> list;
};

TEST_F(KeyedRowListInWindow, OneChangedItemTouchesOneRowAndFocusStaysInAnother)
{
    const Item a{"a", "Aria"}, b{"b", "Borin"}, c{"c", "Cael"};
    auto first = deliverAll({a, b, c});
    EXPECT_EQ(first.made, 3);
    ASSERT_EQ(list->size(), 3);
    // A QPointer turns null when its widget is deleted, so reading through these later also shows
    // that the rows were not replaced.
    QPointer<ItemRow> rowA = list->rowFor("a"), rowB = list->rowFor("b"), rowC = list->rowFor("c");
    EXPECT_EQ(layout->itemAt(1)->widget(), rowA.data());
    EXPECT_EQ(layout->itemAt(3)->widget(), rowC.data());
    rowB->field->setFocus();
    QTest::keyClicks(rowB->field, "typed");

    // Forgets the calls of the first delivery. Neither counter can go below zero, so a sum of 0
    // means that neither callback ran.
    made = updates = 0;
    EXPECT_FALSE(deliverAll({a, b, c}).changed());
    EXPECT_EQ(made + updates, 0);

    // Key "a" stays and only its name differs, so the expected result is one update with nothing
    // made or dropped.
    auto renamed = deliverAll({{"a", "Aria Vale"}, b, c});
    EXPECT_EQ(renamed.updated, 1);
    EXPECT_EQ(renamed.made + renamed.dropped, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(rowA->name->text(), QStringLiteral("Aria Vale"));
    EXPECT_TRUE(rowB->field->hasFocus());
    EXPECT_EQ(rowB->field->text(), QStringLiteral("typed"));
}

TEST_F(KeyedRowListInWindow, AReorderMovesTheRowsItHas)
{
    const Item a{"a", "Aria"}, b{"b", "Borin"}, c{"c", "Cael"};
    deliverAll({a, b, c});
    QPointer<ItemRow> rowA = list->rowFor("a"), rowB = list->rowFor("b"), rowC = list->rowFor("c");
    rowB->field->setFocus();
    made = updates = 0;

    // From a, b, c to c, a, b the keys and items are equal and only the order differs, so neither
    // make nor update may run.
    auto reordered = deliverAll({c, a, b});
    EXPECT_TRUE(reordered.moved);
    EXPECT_EQ(made + updates, 0);
    EXPECT_EQ(list->rows(), (QList<ItemRow*>{rowC, rowA, rowB}));
    // Row i belongs at layout index 1 + i, after the header: c at 1, a at 2, b at 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout->itemAt(1 + i)->widget(), list->row(i));
    // Compares real positions on screen as well, since the right order in the list would not prove
    // that the layout was activated again.
    EXPECT_LT(rowC->y(), rowA->y());
    EXPECT_LT(rowA->y(), rowB->y());
    EXPECT_TRUE(rowB->field->hasFocus());
    EXPECT_EQ(layout->itemAt(0)->widget(), header);
}

TEST_F(KeyedRowListInWindow, ARowRemovedByItsOwnButtonGoesAfterTheClick)
{
    deliverAll({{"a", "Aria"}, {"b", "Borin"}});
    QPointer<ItemRow> rowA = list->rowFor("a");
    rowA->field->setFocus();
    QPointer<ItemRow> rowB = list->rowFor("b");
    // The click reaches removeFromList("b") and apply() before mouseClick() returns, so the checks
    // below see the state between removal and deletion.
    QTest::mouseClick(rowB->remove, Qt::LeftButton);
    // Still there while its own click unwinds, but out of the list and out of sight.
    ASSERT_FALSE(rowB.isNull());
    EXPECT_TRUE(rowB->isHidden());
    EXPECT_EQ(layout->indexOf(rowB), -1);
    EXPECT_EQ(list->size(), 1);
    settle();
    EXPECT_TRUE(rowB.isNull());
    EXPECT_TRUE(rowA->field->hasFocus());

    // Removing the last row the same way leaves the list empty, so the path also holds when no
    // neighbour remains.
    QTest::mouseClick(rowA->remove, Qt::LeftButton);
    settle();
    EXPECT_TRUE(rowA.isNull());
    EXPECT_TRUE(list->isEmpty());
}

// Covers the three moments that matter: before the first delivery, after a row arrives, and after
// an empty list takes the row away.
TEST_F(KeyedRowListInWindow, TheEmptyStateShowsExactlyWhileTheListIsEmpty)
{
    EXPECT_TRUE(empty->isVisible());
    deliverAll({{"a", "Aria"}});
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(list->rowFor("a")->isVisible());
    deliverAll({});
    EXPECT_TRUE(empty->isVisible());
}

// Rows of items without identity belong to their positions, here in a row stack.
TEST(KeyedRowListByPosition, AChangeRemakesOnlyTheRowAtItsPosition)
{
    // Declared before the list, so it is destroyed after it and the layout the list works on
    // outlives the list.
    QWidget parent;
    auto* stack = new RowStackLayout(&parent);
    int made = 0;
    // Without a key a row is matched by its index, and without an update callback a changed item
    // can only be shown by making a new row.
    KeyedRowList<QString, QLabel> rows{stack,
                                       {
                                           .key = {},
                                           .make =
                                               [&made](const QString& text, int) {
                                                   ++made;
                                                   return new QLabel(text);
                                               },
                                           .update = {},
                                           .leave = {},
                                           .same = {},
                                       }};
    rows.apply(QStringList{"one", "two", "three"});
    QPointer<QLabel> one = rows.row(0), two = rows.row(1), three = rows.row(2);
    made = 0;
    // Only index 1 differs, "two" against "TWO", so one label is made and one dropped while the
    // labels at 0 and 2 stay the same objects.
    auto delivery = rows.apply(QStringList{"one", "TWO", "three"});
    EXPECT_EQ(delivery.made, 1);
    EXPECT_EQ(delivery.dropped, 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rows.row(0), one.data());
    EXPECT_EQ(rows.row(2), three.data());
    EXPECT_EQ(stack->itemAt(1)->widget(), rows.row(1));
    EXPECT_EQ(rows.row(1)->text(), QStringLiteral("TWO"));
    // No event loop runs in this test, so a label waiting for deferred deletion stays alive until
    // that event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(two.isNull());

    // Going from three texts to one drops positions 1 and 2. The first text is equal, so its row
    // stays.
    EXPECT_EQ(rows.apply(QStringList{"one"}).dropped, 2);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(rows.item(0), QStringLiteral("one"));
}

TEST(KeyedRowListRecipe, SameDecidesWhatChangedAndLeaveRunsAsARowGoes)
{
    QWidget parent;
    auto* column = new QVBoxLayout(&parent);
    // Collects label texts from the leave callback, which shows that the widget can still be read
    // when leave runs.
    QStringList left;
    KeyedRowList<Item, QLabel> rows{
        column,
        {
            .key = [](const Item& item) { return item.id; },
            .make = [](const Item& item, int) { return new QLabel(item.name); },
            .update = {},
            .leave = [&left](QLabel* row) { left.append(row->text()); },
            // Names that differ only in case are the same row.
            .same = [](const Item& shown,
                       const Item& item) { return shown.name.compare(item.name, Qt::CaseInsensitive) == 0; },
        }};
    rows.apply(std::vector<Item>{{"a", "one"}, {"b", "two"}});
    QPointer<QLabel> one = rows.rowFor("a");
    // "ONE" and "one" are the same under the recipe's comparison, so the delivery counts as no
    // change although the items are not equal.
    EXPECT_FALSE(rows.apply(std::vector<Item>{{"a", "ONE"}, {"b", "two"}}).changed());
    EXPECT_EQ(rows.rowFor("a"), one.data());
    EXPECT_EQ(rows.apply(std::vector<Item>{{"b", "two"}}).dropped, 1);
    // The text is still "one", not "ONE": the delivery that differed only in case left the label
    // as it was made.
    EXPECT_EQ(left, QStringList{QStringLiteral("one")});
    EXPECT_EQ(rows.rowFor("a"), nullptr);
    EXPECT_EQ(column->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(one.isNull());
}

// Rows without a layout: the table places each row's cells, the list keeps them by key.
class KeyedTableRowsTest : public test::OverlayWindowTest
{
protected:
    void SetUp() override
    {
        test::OverlayWindowTest::SetUp();
        makeWindow();
        table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Note")}, {});
        layout->addWidget(table);
        layout->addStretch(1);
        showWindow();
    }

    // The list decides first which rows live, then the table gets copies of them in order. A copy
    // holds the same cell pointers, so a kept row gives the table the widgets it already shows.
    // Applying without setRows() would leave the table on the old rows.
    KeyedRowList<Item, AdminTableRow>::Delivery deliver(const std::vector<Item>& items)
    {
        auto delivery = rows.apply(items);
        QList<AdminTableRow> shown;
        for (const AdminTableRow* row : rows.rows())
            shown.append(*row);
        table->setRows(shown);
        settle();
        return delivery;
    }

    // Needs an id that is in the list, as the row pointer is used without a check. Index 1 is the
    // note column.
    QLineEdit* fieldOf(const QString& id) const
    {
        return qobject_cast<QLineEdit*>(rows.rowFor(id)->cells.value(1));
    }
    QWidget* nameOf(const QString& id) const { return rows.rowFor(id)->cells.value(0); }

    AdminTable* table = nullptr;
    KeyedRowList<Item, AdminTableRow> rows{
        nullptr,
        {
            .key = [](const Item& item) { return item.id; },
            .make =
                [](const Item& item, int) {
                    // The cells follow the order of the table's headers, name then note, and
                    // nameOf() and fieldOf() depend on it.
                    return new AdminTableRow{{new BodyCell(item.name), new QLineEdit}};
                },
            .update = {},
            .leave = {},
            .same = {},
        }};
};

TEST_F(KeyedTableRowsTest, OneChangedItemReplacesOneRowAndTheFocusStays)
{
    const Item a{"a", "Aria"}, b{"b", "Borin"}, c{"c", "Cael"};
    auto first = deliver({a, b, c});
    EXPECT_EQ(first.made, 3);
    ASSERT_EQ(table->rowCount(), 3);
    QPointer<QWidget> aName = nameOf("a"), bName = nameOf("b"), cName = nameOf("c");
    QPointer<QLineEdit> bField = fieldOf("b");
    bField->setFocus();
    QTest::keyClicks(bField, "typed");

    // The same list again touches nothing.
    auto same = deliver({a, b, c});
    EXPECT_FALSE(same.changed());
    EXPECT_EQ(table->cellAt(0, 0), aName.data());
    EXPECT_EQ(table->cellAt(1, 1), bField.data());

    // One item changed: only its row is made again.
    auto renamed = deliver({{"a", "Aria Vale"}, b, c});
    EXPECT_EQ(renamed.made, 1);
    EXPECT_EQ(renamed.dropped, 1);
    EXPECT_TRUE(aName.isNull());
    EXPECT_EQ(table->cellAt(1, 0), bName.data());
    EXPECT_EQ(table->cellAt(2, 0), cName.data());
    EXPECT_TRUE(bField->hasFocus());
    EXPECT_EQ(bField->text(), QStringLiteral("typed"));

    // A new order moves the rows it already has.
    auto reordered = deliver({c, b, {"a", "Aria Vale"}});
    EXPECT_EQ(reordered.made, 0);
    EXPECT_TRUE(reordered.moved);
    EXPECT_EQ(table->cellAt(0, 0), cName.data());
    EXPECT_EQ(table->cellAt(1, 1), bField.data());
    // Both points are mapped into the grid, so the comparison holds whichever widgets are the
    // cells' direct parents.
    EXPECT_LT(cName->mapTo(table->grid(), QPoint()).y(), bName->mapTo(table->grid(), QPoint()).y());
    EXPECT_TRUE(bField->hasFocus());

    // A key that goes takes its row with it; a repeated key is shown once.
    auto removed = deliver({b, b, {"a", "Aria Vale"}});
    // The input has three entries but two distinct keys: c is dropped, b appears once, and the
    // table ends with two rows.
    EXPECT_EQ(removed.dropped, 1);
    EXPECT_TRUE(cName.isNull());
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellAt(0, 1), bField.data());
    EXPECT_TRUE(bField->hasFocus());
}

class AdminTableCellsTest : public test::OverlayWindowTest
{
};

// Here no keyed list is involved: the button's handler calls setRows() on the table that holds the
// button, so the table itself has to put off deleting the row.
TEST_F(AdminTableCellsTest, ARowRemovedByItsOwnCellGoesAfterTheClick)
{
    makeWindow();
    auto* table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Actions")}, {});
    layout->addWidget(table);
    layout->addStretch(1);
    showWindow();
    QList<AdminTableRow> rows;
    for (const QString& name : {QStringLiteral("Aria"), QStringLiteral("Borin")}) {
        auto* remove = new QPushButton(QStringLiteral("Remove"));
        rows.append({{new BodyCell(name), new RowActions({remove})}, false});
    }
    table->setRows(rows);
    settle();
    QPointer<QWidget> aria = table->cellAt(0, 0);
    QPointer<QWidget> actions = table->cellAt(1, 1);
    auto* remove = actions->findChild<QPushButton*>();
    // The handler passes the first row again with the same cell widgets, so only the second row
    // should go. It captures rows by reference, which works because the click happens while rows
    // is in scope.
    QObject::connect(remove, &QPushButton::clicked, table, [&] { table->setRows({rows.first()}); });
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_FALSE(actions.isNull());
    EXPECT_TRUE(actions->isHidden());
    EXPECT_EQ(table->rowCount(), 1);
    settle();
    EXPECT_TRUE(actions.isNull());
    // The first row's cell is still the same widget, since the table was given the same pointer
    // back.
    EXPECT_EQ(table->cellAt(0, 0), aria.data());
}

} // namespace
} // namespace rurevuru
