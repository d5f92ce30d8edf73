#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class TextLabel;

// The header text of one table column, on one line. The table lets a header run into the
// next column's padding (kOverflow); one longer still is cut with an ellipsis and shown
// whole as a tooltip.
class HeadCell : public QWidget
{
    Q_OBJECT

public:
    // How far a header may reach into the next column.
    static constexpr int kOverflow = 8;

    explicit HeadCell(const QString& label, QWidget* parent = nullptr);
    TextLabel* label() const { return m_label; }

private:
    TextLabel* m_label;
};

// One body cell: a text of at most two lines (or one) cut with an ellipsis, shown whole as
// a tooltip when cut, or a given child, with an optional leading icon.
class BodyCell : public QWidget
{
    Q_OBJECT

public:
    // The lines a text that wraps may take.
    static constexpr int kLines = 2;

    struct Options
    {
        bool muted = false;
        bool emphasized = false;
        QWidget* icon = nullptr;  // leading icon, owned by the cell
        QWidget* child = nullptr; // shown instead of the text, owned by the cell
        // The content in the middle of a taller row (beside buttons) rather than at its top.
        bool centered = false;
        // One line, for texts a break would garble (dates, counts, names of one word).
        bool oneLine = false;
    };

    explicit BodyCell(const QString& text, QWidget* parent = nullptr);
    BodyCell(const QString& text, const Options& options, QWidget* parent = nullptr);

    // Null when a child is shown instead of the text.
    TextLabel* label() const { return m_label; }
    QWidget* content() const { return m_content; }

private:
    TextLabel* m_label = nullptr;
    QWidget* m_content = nullptr;
};

// The action buttons of one table row, side by side with 2 pixels between them.
class RowActions : public QWidget
{
    Q_OBJECT

public:
    explicit RowActions(const QList<QWidget*>& children, QWidget* parent = nullptr);
};

} // namespace rurevuru
