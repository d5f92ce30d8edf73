#pragma once

#include "theme/app_tokens.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;

namespace rurevuru {

class AppDialog;
class TextLabel;

// The reorderable list of sheet sections. Rows stay in place and show the id at their
// position, so a move rewrites texts and never rebuilds a row; a row is dragged only by its
// grip, with plain mouse presses, moves and releases. While a drag is under way a line marks
// where the row would land.
class ArrangeSectionsList : public QWidget
{
    Q_OBJECT

public:
    // With firstRows, only the rows of that many ids are made with the list, and the others
    // come from makeRows, a block at a time, as its owner asks.
    explicit ArrangeSectionsList(const QStringList& order, QWidget* parent = nullptr, int firstRows = -1);

    // Whether every id has its row.
    bool whole() const { return m_rows.size() >= m_order.size(); }
    // Makes the rows of up to `count` more ids in a block of their own, without a parent, for
    // placeRows to put below the rows before them; null once every id has its row.
    QWidget* makeRows(int count);
    void placeRows(QWidget* block);

    QStringList order() const { return m_order; }
    // Shows another order, adding or removing rows at the end when its length differs; a drag
    // under way is dropped.
    void setOrder(const QStringList& order);
    // The colour the rows are filled with: background unless set.
    void setRowFill(TokenRef fill);
    // Moves the id at from to the place before the row now at to (to may be the count).
    void drop(int from, int to);
    void step(int index, int by);
    // The row a drag started from and where it would land; -1 when no drag is under way.
    int dragFrom() const { return m_dragFrom; }
    int dropTarget() const { return m_dropAt; }

signals:
    // After every move, drag or arrow, with the new order.
    void moved(const QStringList& order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addRow(QBoxLayout* into);
    void refresh();
    QRect rowBox(int index) const;
    int dropIndexAt(int y) const;
    void endDrag();

    QStringList m_order;
    // Rows come from makeRows until every id has one.
    bool m_inBlocks = false;
    TokenRef m_fill = &AppTokens::background;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_grips;
    QList<TextLabel*> m_labels;
    QList<TextLabel*> m_descriptions;
    QList<QAbstractButton*> m_up;
    QList<QAbstractButton*> m_down;
    int m_dragFrom = -1;
    int m_dropAt = -1;
};

// "Arrange sections": onResult gets the new order on "Save order" and the default order
// after a confirmed "Reset default", which first runs onReset.
AppDialog* openArrangeSectionsDialog(QWidget* context, const QStringList& order,
                                     std::function<void()> onReset,
                                     std::function<void(const QStringList&)> onResult);

} // namespace rurevuru
