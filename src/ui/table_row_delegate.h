#pragma once

#include "theme/icons.h"
#include "ui/list_row_delegate.h"
#include "widgets/admin_table.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rurevuru {

struct AppTokens;

// One column of a painted table: its title, its width rule (as the widget tables take
// them), whether its cells have narrower side margins, and how its cells read.
struct TableColumn
{
    // plain, muted and emphasized cells read the row's text in that style; a position cell
    // reads the row's place in the list from 1, muted; a date cell reads muted, and its
    // column is as wide as the widest date, at least its fixed width: a date is never cut.
    enum class Cells { plain, muted, emphasized, position, date };

    QString title;
    AdminColumnWidth width;
    bool compact = false;
    // A fixed or content-wide column holding values: the width it keeps when the row is too
    // narrow for every column (a value cut short reads wrong); 0 keeps its whole width.
    int floor = 0;
    Cells cells = Cells::plain;
    // Its cells may begin with a favourite's star: every row is measured with the star's
    // room, so which columns show never hangs on one row being a favourite.
    bool stars = false;
};

// Where the columns of a painted table lie inside a row's content, for one content width:
// each column's start and width, the actions last and always whole.
struct TableGeometry
{
    QList<int> starts;
    QList<int> widths;
    // Whether each column shows (one that left the row is 0 wide), and whether the row
    // gathered its secondary buttons into its row menu.
    QList<bool> shown;
    bool gathered = false;

    // The columns share the width as the widget tables do: fixed and content-wide columns
    // take their width, flexible ones share the rest. When that is more than there is,
    // fixed and content-wide columns give way to their floor, flexible ones to their
    // minimum, and then the flexible ones give up the rest (their texts cut with an
    // ellipsis): the row never scrolls sideways, and the last column (the actions) keeps
    // its whole width. `content` is the width each content-wide column's widest cell takes.
    // `needs`, when given, is the width each column needs to show its title and every value
    // whole: room a column has past its need then goes to the columns that would be cut,
    // in proportion to what each lacks.
    static TableGeometry of(int contentWidth, const QList<TableColumn>& columns, const QList<int>& content,
                            const QList<int>& needs = {});
    // As `of`, once what the row has no room for is left out (AdminTable::planColumns, by
    // each column's drop order): `wants` is the width each column reads whole in and
    // `gatheredActions` the last column's width once the secondary buttons are gathered
    // (its own width when nothing gathers). A flexible column keeps what it wants while
    // the others can give way.
    static TableGeometry fit(int contentWidth, const QList<TableColumn>& columns, const QList<int>& content,
                             const QList<int>& needs, const QList<int>& wants, int gatheredActions,
                             const QList<int>& whole = {});
};

// A button painted on a table row. Icon buttons are 32 pixels square; text buttons are as
// wide as their label, outlined or plain.
struct TableButton
{
    enum class Look { icon, outlined, text };
    // An icon's colour, from the theme the row is painted in.
    enum class Tone { muted, primary, favorite };

    int id = 0;
    Look look = Look::text;
    QString label{}; // what a text button reads
    IconId icon{};   // what an icon button shows
    Tone tone = Tone::muted;
    bool filled = false; // an icon drawn filled (a favourite's star)
    QString name{};      // the accessible name, and an icon button's tooltip
    // The key that presses it on the current row: Enter the one that opens the row, Space
    // the one that toggles its star (or its pin, where a row has no star), Delete the one
    // that removes (archives) it. None for a button only the pointer presses.
    std::optional<RowAction> key{};
    // A secondary button is also in the row menu (the Menu key's), and a row too narrow
    // for its columns shows it there only, behind a "More actions" button.
    bool secondary = false;

    // The pin toggle: a pin in the primary colour while pinned.
    static TableButton pinToggle(int id, bool pinned, std::optional<RowAction> key = std::nullopt);
    // The favourite star, which Space toggles: filled in the favourite colour for a favourite.
    static TableButton favoriteToggle(int id, bool favored);
    static TableButton outlined(int id, const QString& label, std::optional<RowAction> key = std::nullopt);
    static TableButton plain(int id, const QString& label, std::optional<RowAction> key = std::nullopt);
};

// Draws the rows of a table over a LiveListModel: one line per row, each column's cell cut
// with an ellipsis (shown whole on hover), the row's buttons at its end, a hairline under
// every row but the last, and an optional bar on the row's left edge. A screen's delegate
// (usually an ItemTableDelegate) says what each cell reads and which buttons a row has; the
// columns, painting, hit tests, tooltips and keys are here. A click on a button, or the key
// that stands for it on the current row, emits buttonClicked with the row's key.
class TableRowDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kButton = 32;
    static constexpr int kButtonGap = 2;
    static constexpr int kCellPadding = 8;
    static constexpr int kCompactPadding = 4;
    // The id of the "More actions" button a row shows once its secondary buttons gathered.
    static constexpr int kMoreButton = -1;
    // A favourite's star before a cell's text, and the gap after it.
    static constexpr int kStar = 14;
    static constexpr int kStarGap = 6;

    struct Cell
    {
        QString text{};
        bool muted = false;
        bool emphasized = false;
        bool star = false; // a small filled star in the favourite colour before the text
    };

    // The last column holds the buttons; its width is worked out from them.
    explicit TableRowDelegate(QList<TableColumn> columns, QObject* parent = nullptr);

    const QList<TableColumn>& columns() const { return m_columns; }
    QStringList titles() const;
    TableGeometry geometry(int contentWidth) const;
    // Where each column's text starts inside a row's content: what the header lines up with.
    QList<int> textStarts(int contentWidth) const;
    // How wide each column's text may be inside a row's content before it is cut.
    QList<int> textWidths(int contentWidth) const;
    // A content-wide column's width: the widest cell it will hold, its margins included.
    void setContentWidth(int column, int width);
    // What each column needs to show its title and its values whole, margins included (the
    // actions: 0), over the first rows, and what it reads whole in (m_wants: a text its title
    // and its values up to twenty characters, a value or a date its width, the actions all of
    // their buttons); after a change, only the rows it touched are measured again.
    QList<int> neededWidths() const;
    // Whether the rows a first paint measures are all measured. A table not shown measures
    // them a hundred per turn and signals measuredAhead once they are.
    bool rowsMeasured() const;

    // What a cell of a row reads (the text as painted, before it is cut): by default the
    // row's text for the column in the column's style.
    virtual Cell cell(const QModelIndex& index, int column) const;
    // The buttons of a row, in order; every row has buttons of the same widths. Called with
    // an invalid index to measure them.
    virtual QList<TableButton> buttons(const QModelIndex& index) const = 0;
    // The buttons of a row drawn in `rowRect`, each where it is painted: all of them, or,
    // once gathered, the others and "More actions".
    QList<QPair<TableButton, QRect>> buttonRects(const QModelIndex& index, const QRect& rowRect) const;
    // The secondary buttons of a row: what its row menu holds.
    QList<TableButton> menuButtons(const QModelIndex& index) const;
    QString cellText(const QModelIndex& index, int column) const { return cell(index, column).text; }
    // The row's button the keyboard's `key` stands for; none when the row has none.
    std::optional<TableButton> buttonFor(const QModelIndex& index, RowAction key) const;

    // Every painted button, with the action of its key where it has one.
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    // A row answers the key of any of its buttons, gathered or not, and the Menu key when
    // it has a row menu.
    bool offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const override;
    // Presses the row's button for `action`, as a click on it would; the menu action opens
    // the row menu at `at`.
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;
    // Opens the row menu under `at` (in the view's viewport): the row's secondary buttons,
    // each pressed by choosing it.
    void openRowMenu(const QModelIndex& index, const QRect& at);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static int buttonWidth(const TableButton& button);
    // The width of a date column ("Dec 15, 2026") that never cuts a date, at least `least`.
    static int dateColumnWidth(int least);
    static QRect contentRect(const QRect& rowRect);
    // The width of the widest of the positions 1 to `count` in `font`.
    static int widestPosition(const QFont& font, int count);
    // What a record's row ends with: an outlined "Open" (Enter), a plain "Edit" and a plain
    // "Archive" (Delete).
    static QList<TableButton> openEditArchive(int open, int edit, int archive);

    // The font of the table's column titles.
    static QFont headFont();

signals:
    void buttonClicked(const QString& key, int id);
    // The columns moved (the rows' values need other widths now).
    void columnsChanged();
    // A table not shown has measured its rows: its first paint measures none.
    void measuredAhead();

protected:
    // The text a row shows in a column whose cells read the row.
    virtual QString text(const QModelIndex& index, int column) const = 0;
    // The colour of the row's left bar; none when invalid.
    virtual QColor barColor(const QModelIndex&, const QWidget*) const { return {}; }
    int contentHeight(const QModelIndex& index, int width) const override;
    void rowsChanged(const RowsChange& change) override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;
    // The row's buttons as `placed`, the one under `pointer` hovered.
    void paintButtons(QPainter& painter, const QList<QPair<TableButton, QRect>>& placed,
                      const AppTokens& tokens, const QPoint& pointer) const;
    // The same, copied from a strip drawn before where nothing is hovered.
    void paintButtonStrip(QPainter& painter, const QList<QPair<TableButton, QRect>>& placed,
                          const AppTokens& tokens, const QPoint& pointer) const;

private:
    // The actions' width with every button, or with the secondary ones gathered.
    int actionsWidth(bool gathered) const;
    QList<int> contentWidths() const;
    // A row's texts of the columns it left out, one "Title: text" line each.
    QString leftOutText(const QModelIndex& index, const TableGeometry& g) const;
    // Keeps each measured row's needs where its row now stands: rows the change touched
    // (or brought into the measured ones) are measured again, the others keep theirs.
    void followRows(const RowsChange& change);
    // Measures up to `limit` of the first rows not measured yet; true once all are.
    bool measureRows(int limit) const;
    // While the table is not shown (a page made ahead of its visit), its rows are measured
    // a few at a time, one step per turn, so that its first paint finds them measured.
    void measureAheadLater();
    int padOf(qsizetype column) const;
    QRect cellTextRect(const QRect& content, const TableGeometry& g, int column) const;

    QList<TableColumn> m_columns;
    QList<int> m_content;
    mutable int m_actionsWidth[2] = {-1, -1};
    // Every row of a view has the same content width: its columns are worked out once.
    mutable int m_geometryWidth = -1;
    mutable TableGeometry m_geometry;
    mutable QList<int> m_needs;
    mutable QList<int> m_wants;
    // m_wants with the name's values whole (up to forty characters): what columns leave for.
    mutable QList<int> m_whole;
    mutable bool m_needsKnown = false;
    // What each of the first rows' values need, by row; empty for a row not measured since
    // it changed (or came among the first rows).
    mutable std::vector<QList<int>> m_rowNeeds;
    // The widest position of the first `m_positionRows` rows: it changes only with their count.
    mutable int m_positionRows = -1;
    mutable int m_positionWidth = 0;
    bool m_aheadPending = false;
    // The widths of the texts last measured, by font (body, emphasized) and text: a change
    // to one row leaves the others' texts as they were, and shaping them again would cost
    // more than the rest of the change.
    mutable QFont m_measuredFonts[2];
    mutable QHash<QString, int> m_measured[2];
    // Each cell's text shaped as painted (cut to its box), by style, box width and text: a
    // page shown again, or a row's neighbours repainted with it, draws the same texts, and
    // shaping them again cost most of such a paint. Emptied whole when the fonts change or
    // when it holds more than a few pages of cells.
    struct ShapedKey
    {
        QString text;
        int width = 0;
        bool emphasized = false;
        bool operator==(const ShapedKey&) const = default;
    };
    friend size_t qHash(const ShapedKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.width, key.emphasized);
    }
    const QStaticText& shapedText(const QString& text, bool emphasized, int width,
                                  const QFontMetrics& metrics, const QFont& font) const;
    mutable QFont m_shapedFonts[2];
    mutable QHash<ShapedKey, QStaticText> m_shaped;
    mutable QColor m_favoriteTone;
    // Strips of buttons as drawn, by what each button shows and where; emptied whole when
    // the theme, the font or the pixel ratio changes.
    mutable QHash<QByteArray, QPixmap> m_strips;
    mutable QColor m_stripColors[6];
    mutable QFont m_stripFont;
    mutable qreal m_stripRatio = 0;
    // The widths of the buttons' labels, in the font they were measured in.
    mutable QFont m_labelFont;
    mutable QHash<QString, int> m_labelWidths;
};

} // namespace rurevuru
