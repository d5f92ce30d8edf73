#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// The five coin fields: all on one line from 400 wide, two to a line below that; fields and
// lines 8 apart. Widths are fractional, so each field spans the rounded edges of its share.
class CoinGridLayout : public QLayout
{
public:
    static constexpr int kBreakpoint = 400;
    static constexpr int kGap = 8;

    explicit CoinGridLayout(QWidget* parent = nullptr);
    ~CoinGridLayout() override;

    // The width of one field in a block of the given width.
    static double fieldWidth(int width);
    static int perLine(int width) { return width >= kBreakpoint ? 5 : 2; }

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

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

} // namespace rurevuru
