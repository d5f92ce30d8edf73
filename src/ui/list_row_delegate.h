#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemModel;

namespace rurevuru {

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

protected:
    struct RowColors
    {
        QColor text;
        QColor muted;
    };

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
        int m_oneLine = 0;
        int m_widest = 0;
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
};

} // namespace rurevuru
