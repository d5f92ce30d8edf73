#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemModel;
class QPainter;

namespace rurevuru {

// What a row answers from the keyboard besides moving between rows: Enter does what a click
// on its main text does, Space toggles its star or check, the Menu key opens its row menu,
// Delete asks to remove it.
enum class RowAction { open, toggle, menu, remove };

// A button painted on a row: what it does, where it lies in the view's viewport, and the
// name assistive technology reads for it. A button no key stands for has no action; it is
// still named with the row's other buttons.
struct RowButton
{
    std::optional<RowAction> action = RowAction::open;
    QRect rect;
    QString name;
};

// Draws the rows of a long list in the theme's colours: a title (Qt::DisplayRole) and an
// optional muted detail (ListRowDetailRole), both wrapping to the list's width, on a
// rounded surface that shows hover, press, selection and keyboard focus. Screens with
// richer rows derive from it and replace contentHeight and paintContent; the states,
// padding and measurement cache stay here.
//
// A row's height is measured once per width and kept under its key (ListRowKeyRole), so a
// list of thousands lays out from the cache; a changed row is measured again, and the view
// is told to lay out only when its height changed.
class ListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kInsetX = 4;
    static constexpr int kInsetY = 1;
    static constexpr int kPaddingX = 12;
    static constexpr int kPaddingY = 8;
    static constexpr int kDetailGap = 2;
    static constexpr qreal kRadius = 6;

    explicit ListRowDelegate(QObject* parent = nullptr);

    // Follows the model's changes to keep the measurements right; the view calls it.
    void setModel(QAbstractItemModel* model);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Rows whose height is kept.
    int measuredRows() const { return int(m_measured.size()); }

    // The buttons painted on a row drawn in `rowRect` (in the view's viewport), each with a
    // name; none by default.
    virtual QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const;
    // Whether the row answers `action`: by default where one of its buttons does it or a
    // click on the row does it (open runs the row click too).
    virtual bool offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const;
    // Does what clicking the row's button for `action` does (for open, its main text). `at`
    // is that button, or the row, in the viewport: where a row menu opens. By default a
    // row click runs for open, and rowTriggered tells the screen.
    virtual void trigger(const QModelIndex& index, RowAction action, const QRect& at);
    // Every left click on a row runs `action` (a check list, a list of choices to pick).
    void setRowClick(RowAction action) { m_rowClick = action; }
    std::optional<RowAction> rowClick() const { return m_rowClick; }

signals:
    // A row's action ran, from a click or a key, where the delegate leaves it to the screen.
    void rowTriggered(const QModelIndex& index, RowAction action, const QRect& at);

protected:
    struct RowColors
    {
        QColor text;
        QColor muted;
    };

    // Which of the model's rows changed, and how: a range of rows whose data changed, rows
    // inserted or removed, rows moved to stand before `to` (counted before the move), or
    // every row at once (a reset, a new layout, a new model).
    struct RowsChange
    {
        enum class Kind { data, inserted, removed, moved, all };
        Kind kind = Kind::all;
        int first = 0;
        int last = -1;
        int to = 0;
    };

    QAbstractItemModel* model() const { return m_model; }
    // The model's rows changed; nothing by default.
    virtual void rowsChanged(const RowsChange&) {}
    // The height of the row's content at this content width, padding left out.
    virtual int contentHeight(const QModelIndex& index, int width) const;
    // The height of `text` wrapped to `width` in the title's or the detail's font.
    int titleHeight(const QString& text, int width) const { return m_title.height(text, width); }
    int detailHeight(const QString& text, int width) const { return m_detail.height(text, width); }
    virtual void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                              const RowColors& colors) const;
    // For rows with buttons of their own, from editorEvent: repaints the row as the pointer
    // moves over it, so a button's hover fill follows, and gives the point where a left click
    // on a row was released; nothing for every other event.
    // Whether the row is the current one of a list the keyboard is on, and the ring that
    // shows it, for a delegate that paints its rows itself.
    static bool showsFocusRing(const QStyleOptionViewItem& option);
    static void paintFocusRing(QPainter& painter, const QStyleOptionViewItem& option);
    static std::optional<QPoint> rowClickAt(QEvent* event, const QStyleOptionViewItem& option,
                                            const QModelIndex& index);

private:
    // Measures wrapped text in one font. Text that certainly fits on one line is not laid
    // out: shaping is what measuring thousands of rows costs.
    class TextMeasure
    {
    public:
        explicit TextMeasure(const QFont& font);
        int height(const QString& text, int width) const;

    private:
        QFontMetrics m_metrics;
        mutable int m_oneLine = -1;
        mutable int m_widest = 1;
    };

    struct Measured
    {
        int width = 0;
        int height = 0;
    };

    int rowHeight(const QModelIndex& index, int width) const;
    void remeasure(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void forget(int first, int last);

    TextMeasure m_title;
    TextMeasure m_detail;
    mutable QHash<QString, Measured> m_measured;
    QPersistentModelIndex m_pressed;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    std::optional<RowAction> m_rowClick;
};

} // namespace rurevuru
