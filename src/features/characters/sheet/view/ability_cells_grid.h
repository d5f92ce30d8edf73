#pragma once

#include <QWidget>

namespace rurevuru {

// The ability cells: six in one row of equal cells 8 apart from 560 wide, below that two to
// a line, (width - 12) / 2 wide, 12 apart each way.
class AbilityCellsGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 560;

    explicit AbilityCellsGrid(QWidget* parent = nullptr);
    void addCell(QWidget* cell);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget*> m_cells;
};

} // namespace rurevuru
