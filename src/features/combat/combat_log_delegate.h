#pragma once

#include "ui/list_row_delegate.h"
#include "ui/list_row_roles.h"

namespace rurevuru {

// Draws a line of the combat log: its round label ("R3") in a narrow column and its text
// wrapping beside it, as plain text on the log box (no hover, selection or surface). The
// first and last rows also carry the box's top and bottom insets, so those scroll with the
// lines. The model gives the text as Qt::DisplayRole and the label as kRoundLabelRole.
class CombatLogDelegate final : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kRoundLabelRole = ListRowDetailRole + 1;
    static constexpr int kLabelWidth = 34;
    // Space above and below each line.
    static constexpr int kRowGap = 3;

    // `side` is the inset from the box's left and right edges, `end` from its top and bottom.
    CombatLogDelegate(int side, int end, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    int contentHeight(const QModelIndex& index, int width) const override;

private:
    // The height of a line without the box's insets, for the row's full width.
    int lineHeight(const QString& text, int rowWidth) const;
    int textWidth(int rowWidth) const;

    int m_side;
    int m_end;
    QFont m_labelFont;
    QFont m_textFont;
    qreal m_labelBox;
    qreal m_textBox;
};

} // namespace rurevuru
