#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// One event as a day cell shows it.
struct DayTile
{
    QString uuid;
    QString title;
    QString time; // the local start, "7:00 PM"
    QRgb tone = 0;

    friend bool operator==(const DayTile&, const DayTile&) = default;
};

// What one cell of the month grid shows.
struct DayCellData
{
    QDate date;
    bool inMonth = false;
    bool isToday = false;
    std::vector<DayTile> tiles; // the first three events of the day
    int more = 0;               // the events of the day beyond those

    friend bool operator==(const DayCellData&, const DayCellData&) = default;
};

// A day of the month grid: its number (filled with the primary colour on today, whose cell
// also gets a ring), the "Add event" button, up to three event tiles and "+N more". The
// cell is made once and handed new data; it redraws only when the data changed.
class DayCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxTiles = 3;
    static constexpr int kRadius = 8;

    explicit DayCell(QWidget* parent = nullptr);

    // False when the cell already showed this.
    bool setData(const DayCellData& data);
    const DayCellData& data() const { return m_data; }

    QAbstractButton* addButton() const { return m_add; }
    // The tile buttons, shown or not; a shown one is named "eventTile-" and its event's uuid.
    // None until the cell first shows an event.
    const QList<QAbstractButton*>& tiles() const { return m_tiles; }
    // "+N more"; null until the cell first shows an event.
    TextLabel* moreLabel() const { return m_more; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void addRequested(QDate date);
    void openRequested(const QString& uuid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeTiles();

    DayCellData m_data;
    QVBoxLayout* m_column = nullptr;
    QAbstractButton* m_add;
    QList<QAbstractButton*> m_tiles;
    TextLabel* m_more = nullptr;
};

} // namespace rurevuru
