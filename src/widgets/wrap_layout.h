#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// Lays its items out in lines, left to right, starting a new line when the next item does
// not fit. Lines are aligned to the start, the centre or the end; the height follows the width.
class WrapLayout : public QLayout
{
public:
    explicit WrapLayout(QWidget* parent = nullptr, int spacing = 8, int runSpacing = 8);
    ~WrapLayout() override;

    // Qt::AlignLeft (default), Qt::AlignHCenter or Qt::AlignRight for every line, optionally with
    // Qt::AlignVCenter to centre the items of a line on each other.
    void setLineAlignment(Qt::Alignment alignment);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_runSpacing;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};

} // namespace rurevuru
