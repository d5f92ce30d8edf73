#pragma once

#include <QLayout>
#include <QList>

#include <functional>

namespace rurevuru {

// Cells of equal width that flow left to right and wrap, the number of columns chosen
// from the width the layout is given. Each row is as high as its highest cell, and the
// height follows the width, so a grid inside a scrolling page grows as it narrows.
class SheetGridLayout : public QLayout
{
public:
    using Columns = std::function<int(int width)>;

    SheetGridLayout(Columns columns, int spacing, int runSpacing, QWidget* parent = nullptr);
    ~SheetGridLayout() override;

    // The columns used at this width: at least 1 and at most the number of shown cells.
    int columnsFor(int width) const;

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
    QList<QLayoutItem*> shownItems() const;

    QList<QLayoutItem*> m_items;
    Columns m_columns;
    int m_spacing;
    int m_runSpacing;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

// floor((w + 12) / 148): cells of at least 136 with gaps of 12.
int statGridColumns(int width);

} // namespace rurevuru
