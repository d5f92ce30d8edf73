/*
 * Feeds lists of rows to a LiveListModel and compares the rows it then shows, and in several tests
 * the change signals it sends, with what is expected. Short strings become rows through rowsOf,
 * rowRecipe tells the model how to read them, and a SignalLog attached after the first delivery
 * records what the next one announces. Further tests replay the moves from planListMoves on plain
 * numbers, and the last one drives the model from a live database query. Where a model tester is
 * attached, it runs in fatal mode, so a broken model contract ends the run at once.
 */
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "support/store_fixture.h"
#include "ui/list_move_plan.h"
#include "ui/live_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace rurevuru {
namespace {

struct Row
{
    QString id;
    QString title;

    // Compares id and title together, so two rows with the same key but different titles are
    // unequal.
    friend bool operator==(const Row&, const Row&) = default;
};

// "a b c'" is rows a, b and c; a quote marks a changed title.
std::vector<Row> rowsOf(const QString& words)
{
    std::vector<Row> rows;
    // The quote is stripped from the id but kept in the title: "c'" gives id "c" and title "Title
    // c'", the same key with new content. Empty parts are skipped, so an empty string gives no
    // rows.
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.push_back({QString(word).remove(QLatin1Char('\'')), QStringLiteral("Title ") + word});
    return rows;
}

LiveListModel<Row>::Recipe rowRecipe()
{
    // With same left empty, a changed title must still be noticed: the table below expects a
    // change signal for it.
    return {
        .key = [](const Row& row) { return row.id; },
        .same = {},
        .data = [](const Row& row, int role) -> QVariant {
            // Roles other than the display role get an invalid QVariant, so the keys that the
            // tests read through ListRowKeyRole must come from the model itself.
            return role == Qt::DisplayRole ? QVariant(row.title) : QVariant();
        },
    };
}

// Writes down every change signal the model sends, in order, in a short form.
class SignalLog
{
public:
    explicit SignalLog(QAbstractItemModel& model)
    {
        // The connections hang on m_context, not on the model, so they end with the log and no
        // lambda can run with a dangling this.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_lines << QStringLiteral("insert %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_lines << QStringLiteral("remove %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int before) {
                             // The destination is numbered as the list stood before the move, as
                             // Qt does it. Moving the first of five rows to the end is "move 0>5",
                             // and swapping rows 1 and 2 is "move 1>3".
                             m_lines << QStringLiteral("move %1>%2").arg(first).arg(before);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                m_lines << QStringLiteral("change %1-%2").arg(topLeft.row()).arg(bottomRight.row());
            });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &m_context,
                         [this] { m_lines << QStringLiteral("layout"); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_lines << QStringLiteral("reset"); });
    }

    // Empties the log as it hands it over, so a second take sees just the signals sent since the
    // first.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QObject m_context;
    QStringList m_lines;
};

struct Delivery
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    QString before;
    QString after;
    QStringList signalsSent;
    // The rows shown after, when not `after` itself.
    QString shown = {};
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const Delivery& delivery, std::ostream* out)
{
    *out << delivery.name;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.id.toStdString() << ":" << row.title.toStdString();
}

class LiveListModelDeliveries : public ::testing::TestWithParam<Delivery>
{
};

TEST_P(LiveListModelDeliveries, AnnouncesOnlyWhatChanged)
{
    const Delivery& delivery = GetParam();
    LiveListModel<Row> model(rowRecipe());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(rowsOf(delivery.before));
    // Attached after the first delivery, so the inserts that build the starting list are not in
    // the log.
    SignalLog log(model);

    model.apply(rowsOf(delivery.after));

    // A null shown means the delivery is shown as it came. The test is for null, not for empty, so
    // a case could still state an empty list outright.
    const std::vector<Row> after = rowsOf(delivery.shown.isNull() ? delivery.after : delivery.shown);
    EXPECT_EQ(log.take(), delivery.signalsSent);
    EXPECT_EQ(model.items(), after);
    ASSERT_EQ(model.rowCount(), int(after.size()));
    // Reads the rows back through the model's own indexes too, since items() alone would not show
    // that data() answers from the right row.
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.index(row).data(Qt::DisplayRole).toString(), after[std::size_t(row)].title);
        EXPECT_EQ(model.index(row).data(ListRowKeyRole).toString(), after[std::size_t(row)].id);
    }
}

// Signals are expected in the order removals, moves, insertions, changes, each numbered by the
// list as it stands at that point. "Everything" runs so: a b c d e loses d (3), then b (1),
// leaving a c e; a moves before row 2, giving c a e; x goes in at 1, giving c x a e; then c is
// announced as changed at 0. Removing from the back keeps the earlier row numbers valid. A
// repeated key is dropped even with a new title, so "a b a'" over "a b" sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, LiveListModelDeliveries,
    ::testing::Values(Delivery{"Unchanged", "a b c d e", "a b c d e", {}},
                      Delivery{"EmptyStaysEmpty", "", "", {}},
                      Delivery{"InsertInTheMiddle", "a b d e", "a b c d e", {"insert 2-2"}},
                      Delivery{"InsertARun", "a e", "a b c d e", {"insert 1-3"}},
                      Delivery{"InsertAtBothEnds", "b c", "a b c d", {"insert 0-0", "insert 3-3"}},
                      Delivery{"RemoveARun", "a b c d e", "a d e", {"remove 1-2"}},
                      Delivery{"RemoveApart", "a b c d e", "b d", {"remove 4-4", "remove 2-2", "remove 0-0"}},
                      Delivery{"MoveFirstToEnd", "a b c d e", "b c d e a", {"move 0>5"}},
                      Delivery{"MoveLastToStart", "a b c d e", "e a b c d", {"move 4>0"}},
                      Delivery{"SwapNeighbours", "a b c d e", "a c b d e", {"move 1>3"}},
                      Delivery{
                          "OneSortedToTheTop", "a b c d e f", "a e' b c d f", {"move 4>1", "change 1-1"}},
                      Delivery{"OneSortedDown", "a b c d e f", "a c d e b f", {"move 1>5"}},
                      Delivery{"ChangeOne", "a b c d e", "a b c' d e", {"change 2-2"}},
                      Delivery{"ChangeNeighbours", "a b c d e", "a b' c' d e'", {"change 1-2", "change 4-4"}},
                      Delivery{"EmptyToMany", "", "a b c", {"insert 0-2"}},
                      Delivery{"EmptyToManyWithDuplicates", "", "a b a' c b", {"insert 0-2"}, "a b c"},
                      Delivery{"ManyToEmpty", "a b c", "", {"remove 0-2"}},
                      Delivery{"Everything",
                               "a b c d e",
                               "c' x a e",
                               {"remove 3-3", "remove 1-1", "move 0>2", "insert 1-1", "change 0-0"}},
                      Delivery{"AllNew", "a b", "x y", {"remove 0-1", "insert 0-1"}},
                      Delivery{"DuplicateKeysKeepTheFirst", "a b", "a b a'", {}, "a b"},
                      Delivery{"RepeatedKeyAfterItsFirst", "a b c", "a c b c'", {"move 1>3"}, "a c b"}),
    [](const ::testing::TestParamInfo<Delivery>& info) { return std::string(info.param.name); });

// Reversing a long list would take a move per row; it is one layout change instead, and
// selections and current rows (persistent indexes) follow their rows through it.
// Rows patched where they stand build and announce only the rows that no longer fit, and
// a list whose keys or count differ is left to apply.
TEST(LiveListModel, PatchInPlaceTouchesOnlyTheRowsThatChanged)
{
    LiveListModel<Row> model(rowRecipe());
    model.apply(rowsOf(QStringLiteral("a b c d e")));
    SignalLog log(model);
    const std::vector<Row> next = rowsOf(QStringLiteral("a b' c d' e'"));
    int made = 0;
    // The return type is spelled out so that the lambda hands back a reference into next; without
    // it, it would return a copy.
    const auto keyAt = [&](std::size_t row) -> const QString& { return next[row].id; };
    const auto fits = [&](std::size_t row, const Row& shown) { return shown == next[row]; };
    const auto make = [&](std::size_t row) {
        ++made;
        return next[row];
    };
    ASSERT_TRUE(model.patchInPlace(next.size(), keyAt, fits, make));
    // Rows 1, 3 and 4 differ, so make runs three times; a and c already fit and are not built
    // again.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(log.take(), QStringList({QStringLiteral("change 1-1"), QStringLiteral("change 3-4")}));
    EXPECT_EQ(model.items(), next);

    const std::vector<Row> moved = rowsOf(QStringLiteral("a c b d e"));
    const auto movedKey = [&](std::size_t row) -> const QString& { return moved[row].id; };
    // Row 1 has key c where the model shows b, so the patch is refused though the count is right.
    EXPECT_FALSE(model.patchInPlace(moved.size(), movedKey, fits, make));
    // The first four keys match here, so it is the count, four against five, that refuses the
    // patch.
    EXPECT_FALSE(model.patchInPlace(next.size() - 1, keyAt, fits, make));
    // Still three: a refused patch must not have built any row.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(model.items(), next) << "nothing done when the rows do not line up";
    EXPECT_TRUE(log.take().isEmpty());
}

// Rows that stay in order number 21 at most (ten at each end and one of the reversed), so single
// moves would take 79.
TEST(LiveListModel, BigReorderIsOneLayoutChangeThatKeepsPersistentIndexes)
{
    QStringList forward;
    for (int i = 0; i < 100; ++i)
        forward << QStringLiteral("r%1").arg(i);
    // The first and last ten stay; the eighty between are reversed.
    QStringList reordered = forward.mid(0, 10);
    for (int i = 89; i >= 10; --i)
        reordered << forward[i];
    reordered << forward.mid(90);

    LiveListModel<Row> model(rowRecipe());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(rowsOf(forward.join(' ')));
    // One index is held in each part: before, inside and after the reversed stretch.
    const QPersistentModelIndex before(model.index(5));
    const QPersistentModelIndex inside(model.index(20));
    const QPersistentModelIndex after(model.index(95));
    SignalLog log(model);

    model.apply(rowsOf(reordered.join(' ')));

    EXPECT_EQ(log.take(), QStringList{QStringLiteral("layout")});
    EXPECT_EQ(model.items(), rowsOf(reordered.join(' ')));
    EXPECT_EQ(before.row(), 5);
    // Row i of the reversed stretch lands at 10 + (89 - i), so r20 goes to 79.
    EXPECT_EQ(inside.row(), 79);
    EXPECT_EQ(inside.data(ListRowKeyRole).toString(), QStringLiteral("r20"));
    EXPECT_EQ(after.row(), 95);
}

// Random deliveries over a small set of keys (repeats, changes, reorders and all), each
// checked by the model tester and against the list it should show.
TEST(LiveListModel, FollowsRandomDeliveries)
{
    // The seed is fixed and the engine's output is set by the standard, so a failing round comes
    // up again on the next run.
    std::mt19937 random(35);
    LiveListModel<Row> model(rowRecipe());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int round = 0; round < 300; ++round) {
        std::vector<Row> delivery;
        // Lengths run from 0 to 89, so empty deliveries can occur, and any with more than 60 rows
        // must repeat a key.
        const int length = int(random() % 90);
        for (int i = 0; i < length; ++i) {
            const QString key = QString(QChar(u'a' + char16_t(random() % 60)));
            // Three possible titles per key make a key that stays between rounds often change its
            // content.
            delivery.push_back({key, QStringLiteral("Title %1 %2").arg(key).arg(random() % 3)});
        }
        std::vector<Row> shown;
        QSet<QString> seen;
        // Builds the expected list separately from the model: the first row with a key wins and
        // later ones are dropped.
        for (const Row& row : delivery) {
            if (!seen.contains(row.id)) {
                seen.insert(row.id);
                shown.push_back(row);
            }
        }
        model.apply(delivery);
        // The model is kept between rounds, so each delivery is applied over the last one; the
        // assert stops at the first mismatch, as later rounds would build on it.
        ASSERT_EQ(model.items(), shown) << "round " << round;
    }
}

TEST(LiveListModel, PersistentIndexesFollowSingleMoves)
{
    LiveListModel<Row> model(rowRecipe());
    model.apply(rowsOf(QStringLiteral("a b c d e")));
    const QPersistentModelIndex c(model.index(2));
    // One delivery that removes d, brings c to the front and inserts x, so the index must follow c
    // from row 2 to row 0 through mixed changes.
    model.apply(rowsOf(QStringLiteral("c x a b e")));
    EXPECT_EQ(c.row(), 0);
    EXPECT_EQ(c.data(ListRowKeyRole).toString(), QStringLiteral("c"));
    EXPECT_EQ(model.rowOf(QStringLiteral("x")), 1);
    // A key that is no longer in the list gives -1.
    EXPECT_EQ(model.rowOf(QStringLiteral("d")), -1);
    EXPECT_EQ(model.keyAt(4), QStringLiteral("e"));
}

TEST(LiveListModel, AccessibleTextFallsBackToTheTitle)
{
    LiveListModel<Row> model({
        .key = [](const Row& row) { return row.id; },
        .same = {},
        .data = [](const Row& row, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return row.title;
            // Only b has a spoken text of its own; for a the recipe returns an invalid value, and
            // the model is expected to answer with the display text.
            if (role == Qt::AccessibleTextRole && row.id == QStringLiteral("b"))
                return QStringLiteral("Spoken b");
            return {};
        },
    });
    model.apply(rowsOf(QStringLiteral("a b")));
    EXPECT_EQ(model.index(0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Title a"));
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Spoken b"));
}

// The moves planned for a permutation, replayed on it, give the new order, and rows in
// the longest run already in order never move.
TEST(ListMovePlan, ReplayedMovesSortEveryPermutationOfFive)
{
    // Starts sorted because next_permutation stops after the highest order; from here the loop
    // covers all 120.
    std::vector<int> ranks{0, 1, 2, 3, 4};
    do {
        // Five rows never need more than four moves, so a limit of five must always give a plan.
        const auto moves = planListMoves(ranks, 5);
        ASSERT_TRUE(moves.has_value());
        std::vector<int> order = ranks;
        for (const ListMove& move : *moves) {
            // Moving a row before itself or before its next neighbour changes nothing, and Qt's
            // beginMoveRows refuses such a move.
            ASSERT_FALSE(move.before == move.from || move.before == move.from + 1);
            const int rank = order[std::size_t(move.from)];
            order.erase(order.begin() + move.from);
            // The destination counts the moved row, which has just been taken out, so a move down
            // lands one lower: 0>5 inserts at 4, while 4>1 inserts at 1.
            order.insert(order.begin() + (move.from < move.before ? move.before - 1 : move.before), rank);
        }
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
        // At least one row can stay where it is, so four moves are enough.
        EXPECT_LE(moves->size(), 4u);
    } while (std::next_permutation(ranks.begin(), ranks.end()));
}

// The limit is inclusive. Five reversed rows need four moves, so a limit of three gives no plan
// and four gives one; bringing the last row to the front takes a single move.
TEST(ListMovePlan, GivesUpPastTheLimit)
{
    EXPECT_FALSE(planListMoves({4, 3, 2, 1, 0}, 3).has_value());
    EXPECT_EQ(planListMoves({4, 3, 2, 1, 0}, 4)->size(), 4u);
    EXPECT_EQ(planListMoves({1, 2, 3, 4, 0}, 1)->size(), 1u);
}

// The model over a real live query: a write to one row of five hundred announces one
// changed row; a write elsewhere announces nothing.
TEST(LiveListModel, FollowsALiveQueryRowByRow)
{
    test::OpenStore store;
    sqlite3* db = store.db.ready();
    // Numbers are padded to four digits, so text order and number order agree and entry-0250 is
    // expected at row 250.
    for (int i = 0; i < 500; ++i)
        Statement(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                      "VALUES (?, 'listtest', ?, 'Homebrew', '{}', 1)")
            .bindAll(QStringLiteral("entry-%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("Entry %1").arg(i, 4, 10, QLatin1Char('0')))
            .run();
    // Declared before the model that follows it, so the query is destroyed after the model.
    auto query = store.db.watchCatalog(QStringLiteral("listtest"), {});
    // Here same looks at name and dataJson alone, so a difference in another column does not count
    // as a change.
    LiveListModel<CatalogEntry> model({
        .key = [](const CatalogEntry& entry) { return entry.uuid; },
        .same = [](const CatalogEntry& a,
                   const CatalogEntry& b) { return a.name == b.name && a.dataJson == b.dataJson; },
        .data = [](const CatalogEntry& entry, int role) -> QVariant {
            return role == Qt::DisplayRole ? QVariant(entry.name) : QVariant();
        },
    });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The model follows before the query starts, so it is in place for the first result; settling
    // then lets that result arrive before the rows are counted.
    model.follow(*query);
    query->start();
    store.settle();
    ASSERT_EQ(model.rowCount(), 500);
    SignalLog log(model);

    // Written straight through the SQLite handle, so the test calls notify itself before it
    // settles.
    Statement(db, "UPDATE catalog_entries SET data_json = '{\"a\":1}' WHERE uuid = 'entry-0250'").run();
    store.db.notify();
    store.settle();
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("change 250-250")});

    store.db.toggleCatalogFavorite(QStringLiteral("entry-0001"), false);
    store.settle();
    EXPECT_EQ(log.take(), QStringList{});

    Statement(db, "DELETE FROM catalog_entries WHERE uuid = 'entry-0003'").run();
    store.db.notify();
    store.settle();
    // A row gone from the result is one removal; the 496 rows after it move up without signals of
    // their own.
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("remove 3-3")});
    EXPECT_EQ(model.rowCount(), 499);
}

} // namespace
} // namespace rurevuru
