/*
 * Lays out, measures, paints and answers clicks for table rows whose last column holds buttons.
 * The widths of titles and cell texts go through `measureRows` and `neededWidths` into `geometry`,
 * which `fit` and `of` turn into column starts and widths. Painting, hit tests and tooltips read
 * their positions from that one geometry, so they agree on where things are. Measured widths,
 * shaped texts and button strips are kept in caches that are dropped when the font they were made
 * with changes. `rowsChanged` must be told of changes in the model, as it keeps the row measures
 * in step and lets the columns move. While the view is hidden, rows can be measured a few per
 * event loop turn, ahead of the first paint.
 */
#include "ui/table_row_delegate.h"

#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_roles.h"
#include "widgets/app_popup_menu.h"
#include "widgets/page_helpers.h"
#include "widgets/star_path.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace rurevuru {

namespace {

constexpr int kContentHeight = 28;
constexpr int kIconSize = 16;
// Room on each side of a text button's label, so `buttonWidth` counts it twice.
constexpr int kTextButtonPadding = 12;
constexpr int kBarWidth = 3;
// A flexible column's least width before the row runs out of room.
constexpr int kFlexMinimum = 48;
// The first rows stand for a long list when the columns are fitted to their values:
// measuring thousands of texts would cost more than a cut value in a row far down.
constexpr int kMeasuredRows = 500;
// Rows a table not shown yet measures per turn, ahead of its first paint.
constexpr int kRowsPerStep = 100;
// Shaped cell texts kept: a few tall pages of rows with all their columns.
constexpr qsizetype kShapedCells = 4096;
// Button strips kept: a row's buttons differ only by a few toggles.
constexpr qsizetype kStrips = 32;

// Asked for at each use and not stored: the caches below compare the font they were filled with
// against this one to notice a change.
QFont bodyFont()
{
    return roleFont(TypeRole::Body);
}

// Button labels are drawn in this font too, not only emphasized cells.
QFont emphasizedFont()
{
    return roleFont(TypeRole::Label);
}

// Takes `over` pixels from the columns picked, each in proportion to its width, none below 0.
void takeFrom(QList<int>& widths, int& over, const std::function<bool(qsizetype)>& picked)
{
    // A negative `over` means there is room to spare, and then no column changes.
    if (over <= 0)
        return;
    qint64 total = 0;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        if (picked(c))
            total += widths[c];
    }
    if (total <= 0)
        return;
    // Capped at what the picked columns have, so no width passes below 0. For example, widths 100
    // and 50 with 40 over give up 26 and 13, and the loop below takes the missing pixel from the
    // second: 74 and 36 remain.
    const int given = int(std::min<qint64>(over, total));
    int taken = 0;
    qsizetype lastPicked = -1;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        if (!picked(c))
            continue;
        // Multiplied in 64 bits, as a product of two widths can pass the range of int. The
        // division rounds down, so the shares never add up to more than `given`.
        const int share = int(qint64(widths[c]) * given / total);
        widths[c] -= share;
        taken += share;
        lastPicked = c;
    }
    // What rounding left over comes off the last column that can give it.
    for (qsizetype c = lastPicked; c >= 0 && taken < given; --c) {
        if (!picked(c))
            continue;
        const int more = std::min(widths[c], given - taken);
        widths[c] -= more;
        taken += more;
    }
    // What these columns could not give stays in `over`, for the next call to take from others.
    over -= taken;
}

} // namespace

// Works in four steps: widths by the columns' rules, then cuts if the row is still too narrow,
// then room lent between columns, then running starts. Nothing is hidden here; `fit` passes in
// only the columns that stay.
TableGeometry TableGeometry::of(int contentWidth, const QList<TableColumn>& columns,
                                const QList<int>& content, const QList<int>& needs)
{
    QList<AdminColumnWidth> rules;
    QList<int> minimum;
    QList<int> floor;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const TableColumn& column = columns[c];
        rules.append(column.width);
        // The width at which the column shows its content in full: its own value when fixed,
        // otherwise the measured content, or 0 where `content` has no entry. A column's own floor
        // may lower the limit below this but never raise it above.
        const int whole =
            column.width.kind == AdminColumnWidth::Kind::Fixed ? int(column.width.value) : content.value(c);
        minimum.append(std::max(column.width.least, kFlexMinimum));
        floor.append(column.floor > 0 ? std::min(column.floor, whole) : whole);
    }
    QList<int> widths = AdminTable::computeColumnWidths(contentWidth, rules, content, minimum, floor);
    // Begins at minus the room, so that after the sum it holds the excess: columns of 300, 200 and
    // 100 in a row of 560 leave 40 over. A negative result is spare room.
    int over = -contentWidth;
    for (int width : std::as_const(widths))
        over += width;
    const qsizetype last = widths.size() - 1;
    // Past every floor and minimum: the flexible texts give way first, then the values; the
    // actions never do.
    takeFrom(widths, over,
             [&](qsizetype c) { return c != last && rules[c].kind == AdminColumnWidth::Kind::Flex; });
    takeFrom(widths, over, [&](qsizetype c) { return c != last; });
    // How far a column may shrink when it lends room: a flexible one down to its minimum or the
    // width it keeps, whichever is larger, the others down to their floor.
    QList<int> least;
    for (qsizetype c = 0; c < columns.size(); ++c)
        least.append(rules[c].kind == AdminColumnWidth::Kind::Flex ? std::max(minimum[c], rules[c].keep)
                                                                   : floor[c]);
    AdminTable::lendToNeeds(widths, needs, least);

    // Starts are running sums: widths 200, 100 and 90 start at 0, 200 and 300. In a row of 450 the
    // last start then moves by the spare 60 to 360, while its width stays 90.
    TableGeometry g;
    int x = 0;
    for (int width : std::as_const(widths)) {
        g.starts.append(x);
        g.widths.append(width);
        x += width;
    }
    // A row wider than its columns leaves the room before the actions, which end the row.
    if (!g.starts.isEmpty() && x < contentWidth)
        g.starts.last() += contentWidth - x;
    return g;
}

// Lets the plan decide which columns stay and whether the actions are gathered, places only those
// through `of`, then spreads the result back over all columns. Callers can therefore index the
// geometry by the delegate's own column numbers, hidden ones included.
TableGeometry TableGeometry::fit(int contentWidth, const QList<TableColumn>& columns,
                                 const QList<int>& content, const QList<int>& needs, const QList<int>& wants,
                                 int gatheredActions, const QList<int>& whole)
{
    QList<AdminColumnWidth> rules;
    for (const TableColumn& column : columns)
        rules.append(column.width);
    const int last = int(columns.size()) - 1;
    const AdminColumnPlan plan =
        AdminTable::planColumns(contentWidth, wants, rules, last, gatheredActions, whole);
    QList<TableColumn> shownColumns;
    QList<int> shownContent;
    QList<int> shownNeeds;
    for (int c = 0; c <= last; ++c) {
        // A column the plan has no entry for counts as shown.
        if (!plan.shown.value(c, true))
            continue;
        // A copy, so the wider `keep` and the gathered width set below hold for this layout only.
        TableColumn column = columns[c];
        int width = content.value(c);
        // Too narrow even so, only the column that keeps room (the name) keeps what it reads
        // whole in: the other texts are cut first.
        if (column.width.kind == AdminColumnWidth::Kind::Flex &&
            (plan.wanted <= contentWidth || column.width.keep > 0))
            column.width.keep = std::max(column.width.keep, wants.value(c));
        // Gathered actions are narrower than the full set of buttons, so both the rule and the
        // content width are replaced to make `of` reserve only the smaller room.
        if (c == last && plan.gathered) {
            column.width = AdminColumnWidth::fixed(gatheredActions);
            width = gatheredActions;
        }
        shownColumns.append(column);
        shownContent.append(width);
        shownNeeds.append(needs.value(c));
    }
    // Empty `needs` are passed on empty, not as a list of zeros with one entry per shown column.
    const TableGeometry placed =
        of(contentWidth, shownColumns, shownContent, needs.isEmpty() ? QList<int>() : shownNeeds);
    TableGeometry g;
    g.shown = plan.shown;
    g.gathered = plan.gathered;
    // `next` walks the placed columns while `c` walks them all. With the middle of three left out,
    // placed starts 0 and 300 with widths 200 and 100 become starts 0, 200, 300 and widths 200, 0,
    // 100.
    qsizetype next = 0;
    int x = 0;
    for (int c = 0; c <= last; ++c) {
        if (plan.shown.value(c, true) && next < placed.starts.size()) {
            g.starts.append(placed.starts[next]);
            g.widths.append(placed.widths[next]);
            x = placed.starts[next] + placed.widths[next];
            ++next;
        } else {
            // A column that left the row is an empty stretch where the next one starts.
            g.starts.append(x);
            g.widths.append(0);
        }
    }
    return g;
}

// The tone shows the present state while the name tells what a click will do, so the two read as
// opposites.
TableButton TableButton::pinToggle(int id, bool pinned, std::optional<RowAction> key)
{
    return {.id = id,
            .look = Look::icon,
            .icon = IconId(IconName::pin),
            .tone = pinned ? Tone::primary : Tone::muted,
            .name = pinned ? QStringLiteral("Unpin from sidebar") : QStringLiteral("Pin to right sidebar"),
            .key = key};
}

// A favored row sets `filled`, which makes `paintButtons` draw a solid star path in place of the
// icon.
TableButton TableButton::favoriteToggle(int id, bool favored)
{
    return {.id = id,
            .look = Look::icon,
            .icon = IconId("star"),
            .tone = favored ? Tone::favorite : Tone::muted,
            .filled = favored,
            .name = favored ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"),
            .key = RowAction::toggle};
}

// The label doubles as the name, which is what menus and `rowButtons` show for the button.
TableButton TableButton::outlined(int id, const QString& label, std::optional<RowAction> key)
{
    return {.id = id, .look = Look::outlined, .label = label, .name = label, .key = key};
}

TableButton TableButton::plain(int id, const QString& label, std::optional<RowAction> key)
{
    return {.id = id, .look = Look::text, .label = label, .name = label, .key = key};
}

// Content widths start at 0 until `setContentWidth` gives them; date columns measure their own
// below. The size is read from `m_columns` because the parameter has been moved from by then.
TableRowDelegate::TableRowDelegate(QList<TableColumn> columns, QObject* parent)
    : ListRowDelegate(parent), m_columns(std::move(columns)), m_content(m_columns.size(), 0)
{
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        TableColumn& column = m_columns[c];
        if (column.cells != TableColumn::Cells::date)
            continue;
        // A date column takes its width from the widest date, at least the width it names.
        const int least = column.width.kind == AdminColumnWidth::Kind::Fixed ? int(column.width.value) : 0;
        // The new rule replaces the old one whole, so the order in which the column may leave the
        // row is carried over by hand.
        column.width = AdminColumnWidth::intrinsic().droppedAt(column.width.dropOrder);
        m_content[c] = dateColumnWidth(least);
    }
}

// Edit and Archive are secondary: in a narrow row they fold into one "More actions" button while
// Open stays. Their icons show in that menu only, as a text button in the row is drawn with its
// label alone.
QList<TableButton> TableRowDelegate::openEditArchive(int open, int edit, int archive)
{
    TableButton editButton = TableButton::plain(edit, QStringLiteral("Edit"));
    editButton.icon = IconId("pencil");
    editButton.secondary = true;
    TableButton archiveButton = TableButton::plain(archive, QStringLiteral("Archive"), RowAction::remove);
    archiveButton.icon = IconId("archive");
    archiveButton.secondary = true;
    return {TableButton::outlined(open, QStringLiteral("Open"), RowAction::open), editButton, archiveButton};
}

TableRowDelegate::Cell TableRowDelegate::cell(const QModelIndex& index, int column) const
{
    // The last column belongs to the buttons and has no text, so it gives an empty cell like a
    // column out of range.
    if (column < 0 || column + 1 >= m_columns.size())
        return {};
    switch (m_columns[column].cells) {
    case TableColumn::Cells::position:
        // Counted from the row's place in the model, from 1, so it changes when rows move even
        // though their data does not.
        return {.text = QString::number(index.row() + 1), .muted = true};
    case TableColumn::Cells::muted:
    case TableColumn::Cells::date:
        return {.text = text(index, column), .muted = true};
    case TableColumn::Cells::emphasized:
        return {.text = text(index, column), .emphasized = true};
    case TableColumn::Cells::plain:
        break;
    }
    return {.text = text(index, column)};
}

QStringList TableRowDelegate::titles() const
{
    QStringList titles;
    for (const TableColumn& column : m_columns)
        titles << column.title;
    return titles;
}

void TableRowDelegate::setContentWidth(int column, int width)
{
    if (column >= 0 && column < m_content.size() && m_content[column] != width) {
        m_content[column] = width;
        m_geometryWidth = -1;
    }
}

QFont TableRowDelegate::headFont()
{
    return roleFont(TypeRole::Label);
}

// An icon button is a square of fixed size; a label 40 wide makes a button of 64 with its padding
// on both sides.
int TableRowDelegate::buttonWidth(const TableButton& button)
{
    if (button.look == TableButton::Look::icon)
        return kButton;
    return QFontMetrics(emphasizedFont()).horizontalAdvance(button.label) + 2 * kTextButtonPadding;
}

// Only the month name varies between the samples, as the day and year are held fixed. The result
// covers padding on both sides and two pixels more, and is never under `least`.
int TableRowDelegate::dateColumnWidth(int least)
{
    const QFontMetrics metrics(bodyFont());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString text =
            QLocale(QLocale::English, QLocale::UnitedStates).monthName(month, QLocale::ShortFormat) +
            QStringLiteral(" 28, 2088");
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return std::max(least, widest + 2 * kCellPadding + 2);
}

namespace {

// A row's buttons as drawn: every one, or, gathered, the others and "More actions".
QList<TableButton> drawnButtons(const QList<TableButton>& buttons, bool gathered)
{
    // Open, Edit and Archive come out as Open and "More actions" when gathered; the order of the
    // buttons that stay is kept.
    if (!gathered)
        return buttons;
    QList<TableButton> drawn;
    bool more = false;
    for (const TableButton& button : buttons) {
        if (!button.secondary) {
            drawn.append(button);
            continue;
        }
        if (more)
            continue;
        // "More actions" stands where the first gathered button stood.
        more = true;
        drawn.append({.id = TableRowDelegate::kMoreButton,
                      .look = TableButton::Look::icon,
                      .icon = IconId("ellipsis"),
                      .name = QStringLiteral("More actions"),
                      .key = RowAction::menu});
    }
    return drawn;
}

} // namespace

// Asks for the buttons of an invalid index, so `buttons` must answer one, and takes that answer as
// the width for the whole column. The two slots hold the width with every button drawn and with
// the secondary ones gathered; a negative value means not measured yet.
int TableRowDelegate::actionsWidth(bool gathered) const
{
    int& known = m_actionsWidth[gathered ? 1 : 0];
    if (known >= 0)
        return known;
    int width = 0;
    // The gap goes between buttons only, so the first one adds none.
    for (const TableButton& button : drawnButtons(buttons(QModelIndex()), gathered))
        width += (width > 0 ? kButtonGap : 0) + buttonWidth(button);
    // Padding is added once, for the left side, where `buttonRects` starts the first button.
    known = width + kCellPadding;
    return known;
}

QList<int> TableRowDelegate::contentWidths() const
{
    QList<int> content = m_content;
    // The last entry is filled in here, so a width set for the actions column through
    // `setContentWidth` has no effect.
    if (!content.isEmpty())
        content.last() = actionsWidth(false);
    return content;
}

TableGeometry TableRowDelegate::geometry(int contentWidth) const
{
    // Only the latest width is remembered, since the rows of a view share it. `setContentWidth`
    // and `rowsChanged` store -1 to force a new layout.
    if (contentWidth == m_geometryWidth)
        return m_geometry;
    QList<TableColumn> columns = m_columns;
    if (!columns.isEmpty())
        columns.last().width = AdminColumnWidth::fixed(actionsWidth(false));
    // Must run before `fit` is called: it also fills `m_wants` and `m_whole`, which are passed
    // along below and would be stale otherwise.
    const QList<int> needs = neededWidths();
    m_geometry = TableGeometry::fit(contentWidth, columns, contentWidths(), needs, m_wants,
                                    actionsWidth(true), m_whole);
    m_geometryWidth = contentWidth;
    return m_geometry;
}

int TableRowDelegate::padOf(qsizetype column) const
{
    return 2 * (m_columns[column].compact ? kCompactPadding : kCellPadding);
}

// Measures up to `limit` rows that have no widths yet and returns true once none is left among the
// first `kMeasuredRows`. An empty entry in `m_rowNeeds` marks a row still to measure, so work done
// in earlier calls is not repeated. Without a model there is nothing to measure.
bool TableRowDelegate::measureRows(int limit) const
{
    QAbstractItemModel* rows = model();
    if (rows == nullptr)
        return true;
    const qsizetype count = m_columns.size();
    const QFont fonts[2] = {bodyFont(), emphasizedFont()};
    for (int f = 0; f < 2; ++f) {
        // A row's widths mix both fonts, so a change in either one makes all of them void, while
        // only the changed font's text widths are dropped. The position width is void as well.
        if (!(m_measuredFonts[f] == fonts[f])) {
            m_measured[f].clear();
            m_measuredFonts[f] = fonts[f];
            m_rowNeeds.clear();
            m_positionRows = -1;
        }
    }
    const QFontMetrics metrics[2] = {QFontMetrics(fonts[0]), QFontMetrics(fonts[1])};
    const int measured = std::min(rows->rowCount(), kMeasuredRows);
    // Rows already measured keep their widths; added entries come in empty and so count as
    // unmeasured.
    m_rowNeeds.resize(std::size_t(measured));
    // A measure of every row keeps only its own texts, so the memo never outgrows the list;
    // a measure of a few rows adds theirs.
    const bool whole = limit >= measured && std::all_of(m_rowNeeds.begin(), m_rowNeeds.end(),
                                                        [](const QList<int>& row) { return row.isEmpty(); });
    // The next memo, built while a full measure runs. It takes known widths over from `m_measured`
    // and replaces it at the end, which drops texts that are no longer in the list.
    QHash<QString, int> kept[2];
    const auto widthOf = [&](int f, const QString& text) {
        // Most columns repeat a few values (races, classes, levels) down the list.
        if (whole) {
            if (const auto at = kept[f].constFind(text); at != kept[f].cend())
                return *at;
        }
        // -1 stands for a text not measured yet, since 0 is a true width for an empty one.
        int width = m_measured[f].value(text, -1);
        if (width < 0) {
            width = metrics[f].horizontalAdvance(text);
            if (!whole)
                m_measured[f].insert(text, width);
        }
        if (whole)
            kept[f].insert(text, width);
        return width;
    };
    int row = 0;
    for (int done = 0; row < measured; ++row) {
        QList<int>& rowNeeds = m_rowNeeds[std::size_t(row)];
        if (!rowNeeds.isEmpty())
            continue;
        // Only rows that need measuring count toward the limit. With a limit of 100 and 500 new
        // rows, this stops at row 100 with rows 0 to 99 done, and the next call skips those. A
        // limit of 0 stops at the first unmeasured row without touching it.
        if (done++ == limit)
            break;
        // Giving the row its entries marks it as measured; the position and actions columns keep 0
        // here.
        rowNeeds.resize(count, 0);
        const QModelIndex index = rows->index(row, 0);
        for (qsizetype c = 0; c + 1 < count; ++c) {
            // A position reads the row's place, not its values: it is measured below.
            if (m_columns[c].cells == TableColumn::Cells::position)
                continue;
            const Cell shown = cell(index, int(c));
            // Star room is counted when this cell has a star or when its column may have them. The
            // last pixel is spare, as a text exactly as wide as its box is not taken to fit.
            rowNeeds[c] = widthOf(shown.emphasized ? 1 : 0, shown.text) + padOf(c) +
                          (shown.star || m_columns[c].stars ? kStar + kStarGap : 0) + 1;
        }
    }
    // The loop reaches the end only when it did not stop at the limit, so this tells whether every
    // row is done.
    const bool all = row == measured;
    const bool positions = std::any_of(m_columns.begin(), m_columns.end(), [](const TableColumn& column) {
        return column.cells == TableColumn::Cells::position;
    });
    // Positions depend on the number of rows alone, so they are shaped again only after a full
    // measure or when that number changed, and not before the last row is done.
    if (all && positions && (whole || m_positionRows != measured)) {
        m_positionWidth = widestPosition(fonts[0], measured);
        m_positionRows = measured;
    }
    if (whole) {
        for (int f = 0; f < 2; ++f)
            m_measured[f] = std::move(kept[f]);
    } else {
        for (int f = 0; f < 2; ++f) {
            // Step by step measuring only ever adds texts, so the memo is emptied once it passes a
            // bound: with six columns, 12000 texts per font. Row widths are stored apart and
            // survive this.
            if (m_measured[f].size() > 4 * kMeasuredRows * count)
                m_measured[f].clear();
        }
    }
    return all;
}

int TableRowDelegate::widestPosition(const QFont& font, int count)
{
    // Shaping hundreds of numbers cost more than the rest of a table's first measure. A
    // number is about as wide as its digits: only the widest by their digits, within what
    // kerning might take, are shaped. With figures all of one width (any of them could be
    // the widest) a few stand for the rest.
    constexpr qreal kKerning = 1.5;
    constexpr std::size_t kShaped = 32;
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    qreal digit[10];
    // Fractional advances, because rounding each digit would add up to more than the tolerance
    // over several digits.
    for (int d = 0; d < 10; ++d)
        digit[d] = exact.horizontalAdvance(QChar(u'0' + d));
    std::vector<std::pair<qreal, int>> numbers;
    // A negative count would become a huge size in the conversion, hence the lower bound.
    numbers.reserve(std::size_t(std::max(0, count)));
    qreal most = 0;
    for (int position = 1; position <= count; ++position) {
        qreal width = 0;
        for (int rest = position; rest > 0; rest /= 10)
            width += digit[rest % 10];
        numbers.emplace_back(width, position);
        most = std::max(most, width);
    }
    // With all digits 8 wide and 120 rows, the widest sum is 24, so everything under 22.5 goes and
    // only the 21 numbers from 100 to 120 remain.
    std::erase_if(numbers, [most](const auto& number) { return number.first < most - kKerning; });
    const auto shaped = numbers.begin() + std::ptrdiff_t(std::min(kShaped, numbers.size()));
    // Pairs compare by width first and then by number, so among equal widths the highest positions
    // are shaped: of 500 rows with even digits, 500 down to 469. An empty list leaves the result
    // at 0.
    std::partial_sort(numbers.begin(), shaped, numbers.end(), std::greater<>());
    int widest = 0;
    for (auto number = numbers.begin(); number != shaped; ++number)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(number->second)));
    return widest;
}

// Works out three widths per column: what it needs to show title and values uncut, what it wants,
// and what it takes to read whole. All three are stored together and stand until `rowsChanged`
// clears `m_needsKnown`.
QList<int> TableRowDelegate::neededWidths() const
{
    if (m_needsKnown)
        return m_needs;
    const qsizetype count = m_columns.size();
    QList<int> needs(count, 0);
    const QFontMetrics head(headFont());
    for (qsizetype c = 0; c + 1 < count; ++c) {
        // A pixel past the advance: a title exactly as wide as its room is cut all the same.
        needs[c] = head.horizontalAdvance(m_columns[c].title) + padOf(c) + 1;
    }
    // Kept apart because `needs` grows by the values below, while a flexible column's want still
    // has to know its title's width alone.
    const QList<int> titles = needs;
    QList<int> values(count, 0);
    if (model() != nullptr) {
        // No limit here, so whatever measuring ahead left undone is finished in this call; rows
        // already measured cost nothing more.
        measureRows(std::numeric_limits<int>::max());
        for (const QList<int>& rowNeeds : m_rowNeeds) {
            for (qsizetype c = 0; c < count && c < rowNeeds.size(); ++c)
                values[c] = std::max(values[c], rowNeeds[c]);
        }
        // Position columns were left at 0 in each row's widths, so their common width is put in
        // here, provided there are rows at all.
        for (qsizetype c = 0; c + 1 < count && !m_rowNeeds.empty(); ++c) {
            if (m_columns[c].cells == TableColumn::Cells::position)
                values[c] = std::max(values[c], m_positionWidth + padOf(c) + 1);
        }
    }
    QList<int> wants(count, 0);
    QList<int> whole(count, 0);
    const QList<int> content = contentWidths();
    // Shaped once for every column rather than for each (the padding only adds to them).
    const int readable = AdminTable::readableTextWidth(0);
    const int kept = AdminTable::keptTextWidth(0);
    for (qsizetype c = 0; c < count; ++c) {
        needs[c] = std::max(needs[c], values[c]);
        const AdminColumnWidth& rule = m_columns[c].width;
        if (c + 1 == count) {
            wants[c] = actionsWidth(false);
        } else if (rule.kind == AdminColumnWidth::Kind::Flex) {
            const int pad = 2 * (m_columns[c].compact ? kCompactPadding : kCellPadding);
            // A flexible column wants its values up to a readable width, but never less than its
            // title. With a title of 60 and a readable width of 240, values of 400 want 240,
            // values of 180 want 180 and values of 40 want 60.
            wants[c] = std::max(titles[c], std::min(values[c], readable + pad));
            // The name reads whole before a column that may leave stays beside it.
            if (rule.keep > 0)
                whole[c] = std::max(wants[c], std::min(values[c], kept + pad));
        } else if (rule.kind == AdminColumnWidth::Kind::Fixed) {
            wants[c] = int(rule.value);
        } else {
            wants[c] = content.value(c);
        }
    }
    for (qsizetype c = 0; c < count; ++c) {
        // Columns without a kept width ask for no more than they want, so 0 is replaced by that.
        if (whole[c] == 0)
            whole[c] = wants[c];
    }
    m_wants = wants;
    m_whole = whole;
    m_needs = needs;
    m_needsKnown = true;
    return m_needs;
}

// Does a share of the measuring per event loop turn, so a long list does not hold up the thread in
// one go. It stops when the view is shown or the widths are known; 500 rows take five turns of
// 100.
void TableRowDelegate::measureAheadLater()
{
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    if (m_aheadPending || m_needsKnown || view == nullptr || view->isVisible())
        return;
    // Keeps a single timer waiting however often this is called.
    m_aheadPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, or the call at the end of this function would return at once and
        // measuring would stop after one step.
        m_aheadPending = false;
        // Looked up again, since the view may have changed between queuing and running.
        const auto* view = qobject_cast<const QAbstractItemView*>(parent());
        // Shown meanwhile, the first paint measures what is left.
        if (view == nullptr || view->isVisible())
            return;
        if (m_needsKnown || measureRows(kRowsPerStep))
            emit measuredAhead();
        else
            measureAheadLater();
    });
}

bool TableRowDelegate::rowsMeasured() const
{
    // A limit of none measures nothing and tells whether a row is left.
    return m_needsKnown || measureRows(0);
}

// Keeps each measured row's widths beside its row as the model changes, so only new or changed
// rows are measured again. `first` and `last` are both inclusive.
void TableRowDelegate::followRows(const RowsChange& change)
{
    std::vector<QList<int>>& rows = m_rowNeeds;
    const int size = int(rows.size());
    const auto at = [&rows](int row) { return rows.begin() + row; };
    switch (change.kind) {
    case RowsChange::Kind::data:
        // An emptied entry is measured again at the next need; rows past the measured ones have
        // nothing to clear.
        for (int row = std::max(0, change.first); row <= change.last && row < size; ++row)
            rows[std::size_t(row)].clear();
        break;
    case RowsChange::Kind::inserted:
        // Inserting right after the last known row is allowed; further down there are no widths to
        // shift.
        if (change.first <= size)
            rows.insert(at(change.first), std::size_t(change.last - change.first + 1), QList<int>());
        break;
    case RowsChange::Kind::removed:
        // The end is clamped to what is known: removing rows 3 to 10 when 8 are held erases
        // entries 3 to 7.
        if (change.first < size)
            rows.erase(at(change.first), at(std::min(change.last + 1, size)));
        break;
    case RowsChange::Kind::moved:
        // Rows moved among those past the measured ones leave these as they are; rows moved
        // in from past them are measured when they are needed.
        if (change.first >= size && change.to >= size)
            break;
        // Grown with empty entries first, so that both ends of the move lie inside the list and
        // the rotation below has valid positions.
        rows.resize(std::max(rows.size(), std::size_t(std::max(change.last + 1, change.to))));
        // `to` is the row the moved ones land before, counted before the move. In A B C D E,
        // moving row 3 to 1 gives A D B C E, and moving row 1 to 4 gives A C D B E. A target
        // within the moved rows or right after them changes nothing.
        if (change.to < change.first)
            std::rotate(at(change.to), at(change.first), at(change.last + 1));
        else if (change.to > change.last + 1)
            std::rotate(at(change.first), at(change.last + 1), at(change.to));
        break;
    case RowsChange::Kind::all:
        rows.clear();
        break;
    }
    // Insertions and moves can push entries past the rows that are measured; those are dropped.
    if (rows.size() > std::size_t(kMeasuredRows))
        rows.resize(std::size_t(kMeasuredRows));
}

// When the widths were known, they are worked out at once and compared, so a change that leaves
// the columns in place costs no repaint of the whole view. After a reset, or when nothing was
// known, measuring is put off until it is needed or done ahead.
void TableRowDelegate::rowsChanged(const RowsChange& change)
{
    followRows(change);
    if (change.kind != RowsChange::Kind::all && m_needsKnown) {
        // Rows changed, moved, added or removed move the columns only when what the columns
        // need changed; otherwise the view repaints the rows that changed or shifted itself.
        const QList<int> before[] = {m_needs, m_wants, m_whole};
        m_needsKnown = false;
        // The call has to stand first in the condition: it refreshes `m_wants` and `m_whole`,
        // which the other two comparisons read.
        if (neededWidths() == before[0] && m_wants == before[1] && m_whole == before[2])
            return;
    } else {
        m_needsKnown = false;
    }
    // Reset before the signal goes out, so a listener that asks for positions gets the new layout.
    m_geometryWidth = -1;
    // Columns may move with what the rows hold: every row and the header follow.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
        view->viewport()->update();
    emit columnsChanged();
    measureAheadLater();
}

// Gives the header the same left edges as the cells. The actions column uses the normal padding
// even if marked compact, as `buttonRects` does.
QList<int> TableRowDelegate::textStarts(int contentWidth) const
{
    const TableGeometry g = geometry(contentWidth);
    QList<int> starts;
    for (qsizetype c = 0; c < g.starts.size(); ++c) {
        const bool actions = c + 1 == g.starts.size();
        starts << g.starts[c] +
                      (actions ? kCellPadding : (m_columns[c].compact ? kCompactPadding : kCellPadding));
    }
    return starts;
}

QList<int> TableRowDelegate::textWidths(int contentWidth) const
{
    const TableGeometry g = geometry(contentWidth);
    QList<int> widths;
    for (qsizetype c = 0; c < g.widths.size(); ++c) {
        const bool actions = c + 1 == g.widths.size();
        // The actions column has padding on its left only, so it gives up one padding where the
        // others lose two. The row's height plays no part in the width, hence 0.
        widths << (actions ? g.widths[c] - kCellPadding
                           : cellTextRect(QRect(0, 0, contentWidth, 0), g, int(c)).width());
    }
    return widths;
}

QRect TableRowDelegate::contentRect(const QRect& rowRect)
{
    return rowRect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY, -(kInsetX + kPaddingX),
                            -(kInsetY + kPaddingY));
}

QRect TableRowDelegate::cellTextRect(const QRect& content, const TableGeometry& g, int column) const
{
    const int pad = m_columns[column].compact ? kCompactPadding : kCellPadding;
    // A column that left the row has width 0, and its padding would make that negative. The empty
    // box tells painting to skip the cell.
    const int width = std::max(0, g.widths[column] - 2 * pad);
    return {content.left() + g.starts[column] + pad, content.top(), width, content.height()};
}

// Places the buttons from left to right in the last column. Painting, clicks and tooltips all call
// this, so a button responds exactly where it is drawn.
QList<QPair<TableButton, QRect>> TableRowDelegate::buttonRects(const QModelIndex& index,
                                                               const QRect& rowRect) const
{
    const QRect content = contentRect(rowRect);
    const TableGeometry g = geometry(content.width());
    QList<QPair<TableButton, QRect>> placed;
    if (g.starts.isEmpty())
        return placed;
    int x = content.left() + g.starts.last() + kCellPadding;
    // QRect rounds its centre down: a height of 28 from 0 has its centre at 13, and the added
    // pixel makes up for that.
    const int top = content.center().y() - kButton / 2 + 1;
    // Every row repeats the same few labels: each is measured once per font.
    const QFont labelFont = emphasizedFont();
    if (!(m_labelFont == labelFont)) {
        m_labelWidths.clear();
        m_labelFont = labelFont;
    }
    for (const TableButton& button : drawnButtons(buttons(index), g.gathered)) {
        int width = kButton;
        if (button.look != TableButton::Look::icon) {
            auto at = m_labelWidths.constFind(button.label);
            if (at == m_labelWidths.cend())
                at = m_labelWidths.insert(button.label, buttonWidth(button));
            width = *at;
        }
        placed.append({button, QRect(x, top, width, kButton)});
        x += width + kButtonGap;
    }
    return placed;
}

// The first button with the key wins. A button without a key equals no action, so it can be
// reached by pointer or menu only.
std::optional<TableButton> TableRowDelegate::buttonFor(const QModelIndex& index, RowAction key) const
{
    for (const TableButton& button : buttons(index)) {
        if (button.key == key)
            return button;
    }
    return std::nullopt;
}

// Lists the buttons as drawn: in a gathered row "More actions" stands in for the secondary ones.
QList<RowButton> TableRowDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    QList<RowButton> named;
    if (!index.isValid())
        return named;
    for (const auto& [button, box] : buttonRects(index, rowRect))
        named.append({button.key, box, button.name});
    return named;
}

// Does not ask whether the row is gathered, so the menu action works on a wide row that shows
// these buttons too.
QList<TableButton> TableRowDelegate::menuButtons(const QModelIndex& index) const
{
    QList<TableButton> secondary;
    for (const TableButton& button : buttons(index)) {
        if (button.secondary)
            secondary.append(button);
    }
    return secondary;
}

bool TableRowDelegate::offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const
{
    if (!index.isValid())
        return false;
    if (action == RowAction::menu)
        return !menuButtons(index).isEmpty();
    // Actions without a button here are left to the base class to answer.
    return buttonFor(index, action).has_value() || ListRowDelegate::offers(index, rowRect, action);
}

void TableRowDelegate::trigger(const QModelIndex& index, RowAction action, const QRect& at)
{
    if (!index.isValid())
        return;
    if (action == RowAction::menu) {
        openRowMenu(index, at);
        return;
    }
    // Listeners get the row's key and the button's id, not an index. An action no button carries
    // does nothing.
    if (const std::optional<TableButton> button = buttonFor(index, action))
        emit buttonClicked(index.data(ListRowKeyRole).toString(), button->id);
}

// Entries and ids are filled side by side, so the position chosen in the menu picks the id at the
// same place. A row without secondary buttons opens no menu.
void TableRowDelegate::openRowMenu(const QModelIndex& index, const QRect& at)
{
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    const QList<TableButton> items = menuButtons(index);
    if (view == nullptr || items.isEmpty())
        return;
    QList<AppMenuEntry> entries;
    QList<int> ids;
    for (const TableButton& button : items) {
        entries.append(AppMenuEntry::plain(button.name, button.icon));
        ids.append(button.id);
    }
    // The menu hangs from where the row's button (or the row) is drawn; the spot goes with it.
    auto* anchor = new QWidget(view->viewport());
    anchor->setObjectName(QStringLiteral("rowMenuAnchor"));
    anchor->setGeometry(at);
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->show();
    // Read now and kept as text, since the index may no longer be valid when a choice is made.
    const QString key = index.data(ListRowKeyRole).toString();
    QPointer<TableRowDelegate> self(this);
    AppPopupMenu::open(
        anchor, entries, {.minWidth = 180},
        [self, key, ids](int chosen) {
            // The row may have gone meanwhile: the screen finds nothing under its key.
            if (self && chosen >= 0 && chosen < ids.size())
                emit self->buttonClicked(key, ids[chosen]);
        },
        [anchor = QPointer<QWidget>(anchor)] {
            // The viewport owns the anchor and may have destroyed it already, hence the guarded
            // pointer.
            if (anchor)
                anchor->deleteLater();
        });
}

int TableRowDelegate::contentHeight(const QModelIndex&, int) const
{
    // One line per row: a page of rows lays out without measuring any text.
    return kContentHeight;
}

void TableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // Set before anything is drawn, because `paintContent` and the button code read it from the
    // member.
    m_favoriteTone = favoriteTone(option.widget);
    ListRowDelegate::paint(painter, option, index);
    const AppTokens& tokens = tokensFor(option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A point outside the row stands for no pointer, and is used when the widget is not an item
    // view. Otherwise the cursor's place is read at paint time, so hover shows only when the row
    // is repainted.
    QPoint pointer(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        pointer = view->viewport()->mapFromGlobal(QCursor::pos());
    paintButtonStrip(*painter, buttonRects(index, option.rect), tokens, pointer);
    if (const QColor bar = barColor(index, option.widget); bar.isValid())
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), kBarWidth, option.rect.height()), bar);
    // The last row gets no separating line below it.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          tokens.border);
    painter->restore();
}

void TableRowDelegate::paintButtons(QPainter& painter, const QList<QPair<TableButton, QRect>>& placed,
                                    const AppTokens& tokens, const QPoint& pointer) const
{
    painter.setFont(emphasizedFont());
    for (const auto& [button, box] : placed) {
        const bool hovered = box.contains(pointer);
        QPainterPath path;
        // The half pixel puts the outline's one pixel pen on whole pixels, where antialiasing
        // would otherwise smear it over two.
        path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Hover goes before the look, so an outlined button under the pointer gets the accent fill
        // and keeps its border.
        if (hovered)
            painter.fillPath(path, tokens.accent);
        else if (button.look == TableButton::Look::outlined)
            painter.fillPath(path, tokens.background);
        if (button.look == TableButton::Look::outlined) {
            painter.setPen(QPen(tokens.border, 1));
            painter.drawPath(path);
        }
        if (button.look != TableButton::Look::icon) {
            painter.setPen(hovered ? tokens.accentForeground : tokens.foreground);
            drawTextKept(painter, box, Qt::AlignCenter, button.label);
            continue;
        }
        const QColor tone = button.tone == TableButton::Tone::primary    ? tokens.primary
                            : button.tone == TableButton::Tone::favorite ? m_favoriteTone
                                                                         : tokens.mutedForeground;
        // A filled button is drawn as a star whatever its icon is.
        if (button.filled) {
            painter.setPen(QPen(tone, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(tone);
            painter.drawPath(starPath(QRectF(box).center(), 15, 0.6));
            // Without this, the outline of a later button would be filled with the tone too.
            painter.setBrush(Qt::NoBrush);
        } else {
            Icons::paint(painter, QRectF(box), button.icon, tone, kIconSize);
        }
    }
}

void TableRowDelegate::paintButtonStrip(QPainter& painter, const QList<QPair<TableButton, QRect>>& placed,
                                        const AppTokens& tokens, const QPoint& pointer) const
{
    if (placed.isEmpty())
        return;
    QRect strip;
    for (const auto& entry : placed)
        strip |= entry.second;
    // Most rows show the same few strips (a star and a pin on or off): each is drawn once
    // and copied. A strip under the pointer shows a hovered button, and a painter that does
    // not move by whole pixels would place the copy apart from what it draws: those draw.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& moved = painter.transform();
    // A copy needs a whole number of device pixels per pixel and an offset without fractions. A
    // ratio of 1.5, a scaled painter or a shift of half a pixel therefore goes to direct drawing.
    const bool copyable = !strip.contains(pointer) && ratio == std::floor(ratio) &&
                          moved.type() <= QTransform::TxTranslate && moved.dx() == std::floor(moved.dx()) &&
                          moved.dy() == std::floor(moved.dy());
    if (!copyable) {
        paintButtons(painter, placed, tokens, pointer);
        return;
    }
    // Every colour a strip can contain. The accent colours are absent because only hovered buttons
    // use them, and those are never copied.
    const QColor colors[] = {tokens.background, tokens.border,          tokens.foreground,
                             tokens.primary,    tokens.mutedForeground, m_favoriteTone};
    const QFont font = emphasizedFont();
    if (!std::equal(std::begin(colors), std::end(colors), std::begin(m_stripColors)) ||
        !(m_stripFont == font) || m_stripRatio != ratio) {
        m_strips.clear();
        std::copy(std::begin(colors), std::end(colors), std::begin(m_stripColors));
        m_stripFont = font;
        m_stripRatio = ratio;
    }
    // What each button shows and where, as raw bytes: built for every row painted.
    QByteArray key;
    for (const auto& [button, box] : placed) {
        // Positions are relative to the strip, so the same buttons in another row give the same
        // key. The label's length comes before its characters, which keeps one button's bytes from
        // running into the next one's. Id and name are left out as they are not drawn.
        const int parts[] = {int(button.look),          int(button.tone),
                             button.filled ? 1 : 0,     int(button.icon.codepoint()),
                             box.left() - strip.left(), box.width(),
                             int(button.label.size())};
        key.append(reinterpret_cast<const char*>(parts), sizeof(parts));
        key.append(reinterpret_cast<const char*>(button.label.constData()),
                   qsizetype(button.label.size() * sizeof(QChar)));
    }
    auto found = m_strips.constFind(key);
    if (found == m_strips.cend()) {
        // Sized in device pixels: a strip of 60 by 28 at ratio 2 is a pixmap of 120 by 56, which
        // still measures 60 by 28 when drawn.
        QPixmap drawn(strip.size() * int(ratio));
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        {
            // The block ends this painter before the pixmap is stored and drawn.
            QPainter onStrip(&drawn);
            onStrip.setRenderHint(QPainter::Antialiasing);
            // The buttons' boxes are in the view's coordinates; this brings the strip's corner to
            // the pixmap's origin.
            onStrip.translate(-strip.topLeft());
            paintButtons(onStrip, placed, tokens, QPoint(-1, -1));
        }
        // The whole cache goes at once when full; strips still in use are drawn again at their
        // next paint.
        if (m_strips.size() >= kStrips)
            m_strips.clear();
        found = m_strips.insert(key, drawn);
    }
    painter.drawPixmap(strip.topLeft(), *found);
}

void TableRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                    const RowColors& colors) const
{
    const TableGeometry g = geometry(rect.width());
    const QFont body = bodyFont();
    const QFont emphasized = emphasizedFont();
    const QFontMetrics bodyMetrics(body);
    const QFontMetrics emphasizedMetrics(emphasized);
    for (int c = 0; c + 1 < int(m_columns.size()) && c < g.widths.size(); ++c) {
        const Cell shown = cell(index, c);
        QRect box = cellTextRect(rect, g, c);
        // Columns that left the row, or are narrower than their padding, draw nothing, star
        // included.
        if (box.width() <= 0)
            continue;
        if (shown.star) {
            const QRectF star(box.left(), box.center().y() - kStar / 2.0 + 1, kStar, kStar);
            painter.save();
            painter.setPen(QPen(m_favoriteTone, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(m_favoriteTone);
            painter.drawPath(starPath(star.center(), kStar - 2, 0.6));
            painter.restore();
            // The text gives up the star's room, and the narrower box is what it is cut to below.
            box.setLeft(box.left() + kStar + kStarGap);
        }
        const QFontMetrics& metrics = shown.emphasized ? emphasizedMetrics : bodyMetrics;
        painter.setFont(shown.emphasized ? emphasized : body);
        painter.setPen(shown.muted ? colors.muted : colors.text);
        const QStaticText& shaped = shapedText(shown.text, shown.emphasized, box.width(), metrics,
                                               shown.emphasized ? emphasized : body);
        // As drawText centres one line: the line's height (ascent and descent) in the box.
        painter.drawStaticText(QPointF(box.left(), box.top() + (box.height() - metrics.height()) / 2.0),
                               shaped);
    }
}

// Returns a text shaped and cut for this width, from the cache when it can. The reference points
// into the cache, so it must be used before the next call, which may add to the cache or empty it.
const QStaticText& TableRowDelegate::shapedText(const QString& text, bool emphasized, int width,
                                                const QFontMetrics& metrics, const QFont& font) const
{
    const int style = emphasized ? 1 : 0;
    // One cache holds both styles, so a change in either font empties it for both.
    if (!(m_shapedFonts[style] == font)) {
        m_shaped.clear();
        m_shapedFonts[style] = font;
    }
    ShapedKey key{text, width, emphasized};
    const auto found = m_shaped.constFind(key);
    if (found != m_shaped.cend())
        return *found;
    // The widths the columns were fitted with tell which texts fit whole without shaping
    // them again to cut them; a kept width is rounded: one short of the box fits whatever
    // the rounding took.
    const int known = m_measuredFonts[style] == font ? m_measured[style].value(text, -1) : -1;
    // A known width of 99 in a box of 100 is taken whole, while 100 in 100 goes through the
    // cutting, which measures for itself.
    QStaticText shaped(
        known >= 0 && known < width ? text : metrics.elidedText(text, Qt::ElideRight, std::max(0, width)));
    // Otherwise Qt guesses the format, and a text that looks like markup would not be shown as
    // written.
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), font);
    // Emptied before the insertion and not after, so the reference returned stays valid.
    if (m_shaped.size() >= kShapedCells)
        m_shaped.clear();
    return *m_shaped.insert(std::move(key), std::move(shaped));
}

bool TableRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The base class sees each event first, and its answer stands unless a button is hit.
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> at = rowClickAt(event, option, index);
    if (!at)
        return handled;
    for (const auto& [button, box] : buttonRects(index, option.rect)) {
        if (!box.contains(*at))
            continue;
        // "More actions" is the delegate's own button: its click opens the menu at the button and
        // is not signalled.
        if (button.id == kMoreButton)
            openRowMenu(index, box);
        else
            emit buttonClicked(index.data(ListRowKeyRole).toString(), button.id);
        return true;
    }
    return handled;
}

// Looks for a tip in order: the button under the pointer, then a cell whose text is cut, then the
// texts of columns that are not shown. The first that applies ends the search.
bool TableRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return ListRowDelegate::helpEvent(event, view, option, index);
    for (const auto& [button, box] : buttonRects(index, option.rect)) {
        if (!box.contains(event->pos()))
            continue;
        if (button.look == TableButton::Look::icon) {
            QToolTip::showText(event->globalPos(), button.name, view->viewport(), box);
            return true;
        }
        // The words are on the button already, so a tip left from elsewhere is only taken away.
        QToolTip::hideText();
        return true;
    }
    // A cell cut to its column shows whole.
    const QRect content = contentRect(option.rect);
    const TableGeometry g = geometry(content.width());
    for (int c = 0; c + 1 < int(m_columns.size()) && c < g.widths.size(); ++c) {
        QRect box = cellTextRect(content, g, c);
        if (!box.contains(event->pos()))
            continue;
        const Cell shown = cell(index, c);
        // The same room as in `paintContent`, so the test below compares the text with the box it
        // was really cut to.
        if (shown.star)
            box.setLeft(box.left() + kStar + kStarGap);
        const QFont font = shown.emphasized ? emphasizedFont() : bodyFont();
        if (QFontMetrics(font).horizontalAdvance(shown.text) > box.width()) {
            QToolTip::showText(event->globalPos(), shown.text, view->viewport(), box);
            return true;
        }
    }
    // What the columns the row left out hold.
    if (const QString leftOut = leftOutText(index, g); !leftOut.isEmpty()) {
        QToolTip::showText(event->globalPos(), leftOut, view->viewport(), option.rect);
        return true;
    }
    // Nothing to tell at this spot, so a tip still showing from another one goes.
    QToolTip::hideText();
    return true;
}

// One line for each column not shown, such as "Race: Elf", for the tooltip. Positions are skipped,
// and so are blank values; the result is empty when no column was left out.
QString TableRowDelegate::leftOutText(const QModelIndex& index, const TableGeometry& g) const
{
    QStringList lines;
    for (int c = 0; c + 1 < int(m_columns.size()) && c < g.shown.size(); ++c) {
        if (g.shown[c] || m_columns[c].cells == TableColumn::Cells::position)
            continue;
        const QString text = cell(index, c).text.trimmed();
        if (!text.isEmpty())
            lines << m_columns[c].title + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace rurevuru

#include "moc_table_row_delegate.cpp"
