#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// Two columns from a breakpoint on: the items at even positions (first, third, ...) make
// the left column and those at odd positions the right one, each column as wide as its
// share, aligned at the top. Below the breakpoint every item is stacked in order at the
// full width. The breakpoint looks at the width the layout is given, never the window's,
// and the height follows the width.
class SheetColumnsLayout : public QLayout
{
public:
    static constexpr int kGap = 16;

    SheetColumnsLayout(int breakpoint, int leftShare, int rightShare, QWidget* parent = nullptr);
    ~SheetColumnsLayout() override;

    bool isSideBySide(int width) const { return width >= m_breakpoint; }
    // The gap between items of one column (kGap unless set).
    void setItemGap(int gap);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    int doLayout(const QRect& rect, bool apply) const;
    int stack(const QList<QLayoutItem*>& items, int x, int y, int width, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_breakpoint;
    int m_leftShare;
    int m_rightShare;
    int m_itemGap = kGap;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace rurevuru
