#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// Lays its widgets out side by side when the width it is given reaches a breakpoint and
// stacks them below it, so that a part of a page follows its own width rather than the
// window's. Side by side, either every widget takes an equal share (Equal) or the first
// takes what the others leave (LeadFills) and the others sit at the end at their preferred
// widths. Stacked, every widget takes the whole width; with LeadFills the others then share
// one row under the lead, at the start. Switching never recreates a widget.
class BreakpointLayout : public QLayout
{
public:
    enum class Mode { Equal, LeadFills };

    BreakpointLayout(int breakpoint, Mode mode, QWidget* parent = nullptr);
    ~BreakpointLayout() override;

    bool isSideBySide() const { return m_sideBySide; }
    bool sideBySideAt(int width) const { return width >= m_breakpoint; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect when `apply`; the height they take.
    int arrange(const QRect& rect, bool apply) const;
    static int heightOf(QLayoutItem* item, int width);

    int m_breakpoint;
    Mode m_mode;
    QList<QLayoutItem*> m_items;
    mutable bool m_sideBySide = false;
};

} // namespace rurevuru
