/*
 * Checks KeyedRows, which keeps row values by key across deliveries and hands them back in order
 * without placing them anywhere. In the table tests, deliver() applies a list, passes the
 * resulting rows to an AdminTable and lets events settle before cells are compared by pointer. The
 * last test uses bare widgets as rows, so the recipe's own drop callback has to delete them.
 */
#include "overlay_test_support.h"

#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/keyed_rows.h"

#include <QLineEdit>
#include <QPointer>

#include <vector>

namespace rurevuru {
namespace {

struct Item
{
    QString id;
    QString name;
    bool operator==(const Item&) const = default;
};

// A table of items whose rows are kept by key: a name cell and a field to type into.
class KeyedRowsTest : public test::OverlayWindowTest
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

    // apply() must come before setRows(), because the table shows whatever rows() returns at that
    // moment. Kept rows carry the same cell pointers, which is how focus and typed text survive.
    KeyedRows<Item, AdminTableRow>::Delivery deliver(const std::vector<Item>& items)
    {
        auto delivery = rows.apply(items);
        table->setRows(rows.rows());
        settle();
        return delivery;
    }

    QLineEdit* fieldOf(const QString& id) const
    {
        return qobject_cast<QLineEdit*>(rows.rowFor(id).cells.value(1));
    }
    QWidget* nameOf(const QString& id) const { return rows.rowFor(id).cells.value(0); }

    AdminTable* table = nullptr;
    // The drop callback is empty, so the recipe deletes nothing here. The tests still expect a
    // dropped row's cells to be gone once the table has been given rows without them.
    KeyedRows<Item, AdminTableRow> rows{{
        .key = [](const Item& item) { return item.id; },
        .make =
            [](const Item& item) {
                return AdminTableRow{{new BodyCell(item.name), new QLineEdit}};
            },
        .same = {},
        .drop = {},
    }};
};

TEST_F(KeyedRowsTest, OneChangedItemReplacesOneRowAndTheFocusStays)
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
    // Without an update step in the recipe, a rename counts as one row made and one dropped, even
    // though the key stays the same.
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
    EXPECT_LT(cName->y(), bName->y());
    EXPECT_TRUE(bField->hasFocus());

    // A key that goes takes its row with it; a repeated key is shown once.
    auto removed = deliver({b, b, {"a", "Aria Vale"}});
    EXPECT_EQ(removed.dropped, 1);
    EXPECT_TRUE(cName.isNull());
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellAt(0, 1), bField.data());
    EXPECT_TRUE(bField->hasFocus());
}

TEST(KeyedRows, WidgetRowsAreDroppedByTheRecipe)
{
    // Holds the widgets in the order they were made, so made[0] belongs to "a" and made[1] to "b".
    // Being QPointers, they can be tested after the widget is deleted.
    std::vector<QPointer<QWidget>> made;
    KeyedRows<Item, QWidget*> rows{{
        .key = [](const Item& item) { return item.id; },
        .make =
            [&made](const Item&) {
                made.emplace_back(new QWidget);
                return made.back().data();
            },
        // Rows that differ only in case are the same row.
        .same = [](const Item& shown,
                   const Item& item) { return shown.name.compare(item.name, Qt::CaseInsensitive) == 0; },
        .drop = [](QWidget* row) { delete row; },
    }};
    rows.apply(std::vector<Item>{{"a", "one"}, {"b", "two"}});
    // "ONE" matches "one" in the recipe's comparison, so no new widget is made and the indexes
    // into made stay valid.
    EXPECT_FALSE(rows.apply(std::vector<Item>{{"a", "ONE"}, {"b", "two"}}).changed());
    EXPECT_EQ(rows.apply(std::vector<Item>{{"b", "two"}}).dropped, 1);
    EXPECT_TRUE(made[0].isNull());
    EXPECT_EQ(rows.rowFor("b"), made[1].data());
    EXPECT_EQ(rows.rowFor("a"), nullptr);
    // Clearing has to run drop for the row still held. That callback deletes directly, so the
    // pointer is null at once without any events being run.
    rows.clear();
    EXPECT_TRUE(made[1].isNull());
}

} // namespace
} // namespace rurevuru
