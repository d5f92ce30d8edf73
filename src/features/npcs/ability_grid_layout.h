#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// Six ability cells: one row of six from kRowWidth of width on, below it two rows of three
// (STR, DEX, CON over INT, WIS, CHA). Every cell of a row has the same width.
class AbilityGridLayout : public QLayout
{
public:
    static constexpr int kRowWidth = 720;

    AbilityGridLayout(QWidget* parent, int spacing, int rowSpacing);
    ~AbilityGridLayout() override;

    // Whether the cells sit in one row at this width.
    static bool oneRow(int width) { return width >= kRowWidth; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int columns(int width) const { return oneRow(width) ? 6 : 3; }
    int cellHeight() const;
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_rowSpacing;
};

} // namespace rurevuru
