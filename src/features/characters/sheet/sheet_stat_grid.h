#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class SheetGridLayout;

// Equal-width cells that wrap: floor((w + 12) / 148) columns, at least one and never more
// than there are cells, with gaps of 12. Without cells it takes no room.
class SheetStatGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    // Takes ownership of the cells.
    explicit SheetStatGrid(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    void addCell(QWidget* cell);
    SheetGridLayout* grid() const { return m_layout; }

private:
    SheetGridLayout* m_layout;
};

} // namespace rurevuru
