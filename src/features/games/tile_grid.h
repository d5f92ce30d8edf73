#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

// Cells in rows of a fixed number of columns, each cell width / aspect tall, filling the
// width given up to a largest width (centred beyond it). Its height follows its width, so
// the grid never scrolls on its own.
class TileGrid : public QWidget
{
public:
    TileGrid(int columns, int gap, qreal aspect, int maxWidth = QWIDGETSIZE_MAX, QWidget* parent = nullptr);

    // The cells, in reading order; the grid takes ownership and deletes the cells it held.
    void setCells(const QList<QWidget*>& cells, int columns);
    const QList<QWidget*>& cells() const { return m_cells; }
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF boardFor(int width) const;
    void placeCells();

    QList<QWidget*> m_cells;
    int m_columns;
    int m_gap;
    qreal m_aspect;
    int m_maxWidth;
};

} // namespace rurevuru
