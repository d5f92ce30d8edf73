#pragma once

#include "data/store/models.h"
#include "features/shared/text_fit.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

#include <array>
#include <limits>
#include <memory>

class QTextLayout;

namespace rurevuru {

// Draws one shared item as a row of the shared-items table: the name (a link where the item
// opens), its type, the details line, the date of the last change and the row's actions
// ("Open" where the item opens, "Unshare" for a sheet the user shared, "Leave" for a joined
// campaign). Rows are painted, so a long list costs no widget per item.
//
// A row's texts and height are made once and kept by its key for as long as its item and the
// list's width stay the same, whether or not the row is listed meanwhile (a filter hides and
// brings back the same rows). Rows are measured in the turn that lays them out for a moment
// each turn, enough for the rows a first view shows; the rest stand at a one-line height and
// are measured a slice a turn after it, the list laying out again where one turns out taller.
class SharedListDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kColumnGap = 16;
    static constexpr int kButtonHeight = 32;
    static constexpr int kButtonGap = 2;

    enum class Action { open, unshare, leave };

    // Where each column starts inside a row's content.
    struct Columns
    {
        int name = 0;
        int nameWidth = 0;
        int type = 0;
        int typeWidth = 0;
        int details = 0;
        int detailsWidth = 0;
        int updated = 0;
        int updatedWidth = 0;
        int actions = 0;
    };
    static Columns columns(int contentWidth);
    // The row's button for an action, or an empty rectangle where the item has none.
    static QRect actionRect(const QRect& rowRect, const SharedItem& item, Action action);
    // The item's name, where a click opens it.
    static QRect nameRect(const QRect& rowRect);

    explicit SharedListDelegate(const LiveListModel<SharedItem>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Whether rows still stand at a guessed height, to be measured in a later turn.
    bool measuring() const { return m_waiting; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Open, and Unshare or Leave, which take the item off the list.
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void actionClicked(const SharedItem& item, SharedListDelegate::Action action);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;
    void rowsChanged(const RowsChange& change) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a row shows, made from its item, and its content's height at a content width.
    struct RowTexts
    {
        QString name;
        QString metaJson;
        Timestamp updatedAt;
        QString type;
        QString details;
        QString updated;
        bool opens = false;
        bool made = false;
        // -1 until measured.
        int width = -1;
        int height = 0;
    };

    // A painted row's four texts laid out at its width, kept for its next paint: a row
    // painted again (hover, scroll, a relayout) is drawn unshaped.
    struct ShapedRow
    {
        int width = -1;
        std::array<std::shared_ptr<QTextLayout>, 4> texts;
        std::array<int, 4> heights{};
    };

    static bool shows(const RowTexts& texts, const SharedItem& item);
    QString keyOf(int row) const;
    const ShapedRow& shapedOf(int row, const RowTexts& texts, int width) const;
    RowTexts& textsOf(int row) const;
    // The row's texts when made for its item and measured at the width the rows are laid
    // out at; null otherwise.
    const RowTexts* measuredTexts(int row) const;
    int measure(RowTexts& texts, int width) const;
    // Whether this turn may still measure a row, in a layout or in a slice after it; the first
    // ask of a turn starts its clock.
    bool mayMeasure(bool slice) const;
    void endTurn();
    void measureWaiting();
    int guessedHeight() const;

    const LiveListModel<SharedItem>& m_model;
    mutable QColor m_primary;
    mutable TextFit m_nameFit;
    mutable TextFit m_bodyFit;
    mutable QHash<QString, RowTexts> m_rows;
    mutable QHash<QString, ShapedRow> m_shaped;
    // The list the rows were last laid out in, watched for its show.
    mutable QPointer<QAbstractItemView> m_view;
    // The content width rows were last laid out at.
    mutable int m_width = -1;
    mutable bool m_inTurn = false;
    mutable bool m_waiting = false;
    // The first row laid out at the guessed height since the rows were last measured.
    mutable int m_firstGuessed = std::numeric_limits<int>::max();
    mutable int m_measuredThisTurn = 0;
    mutable QElapsedTimer m_turnClock;
};

} // namespace rurevuru
