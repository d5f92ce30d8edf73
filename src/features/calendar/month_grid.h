#pragma once

#include "widgets/painted_controls.h"

#include <QColor>
#include <QDate>
#include <QRect>

#include <array>
#include <vector>

namespace rurevuru {

// One event as a day shows it.
struct DayTile
{
    QString uuid;
    QString title;
    QString time; // the local start, "7:00 PM"
    QRgb tone = 0;

    friend bool operator==(const DayTile&, const DayTile&) = default;
};

// What one day of the month grid shows.
struct DayCellData
{
    QDate date;
    bool inMonth = false;
    bool isToday = false;
    std::vector<DayTile> tiles; // the first three events of the day
    int more = 0;               // the events of the day beyond those

    friend bool operator==(const DayCellData&, const DayCellData&) = default;
};

// The six weeks of a month under the names of the weekdays, painted by one widget: each day
// is a rounded cell with its number (filled with the primary colour on today, whose cell also
// gets a ring), an "Add event" button, up to three event tiles and "+N more".
//
// A month holds some 150 of those controls; as widgets they took more than a frame to make,
// and as long again to lay out and paint when shown. Here the places of all of them are
// worked out once per size and per change of the days, and the controls live in that one
// widget, as painted controls: the pointer's hover, press and tooltip, and the keyboard's
// focus go to the control under them. Tab goes through every day's "+" and tiles in reading
// order and leaves the grid after the last; the arrow keys move between days (left and right
// a day, up and down a week, Home and End to the first and last), Enter or Space does what a
// click does; each control is an accessible button with its name.
class MonthGrid : public PaintedControls
{
    Q_OBJECT

public:
    static constexpr int kDays = 42;
    static constexpr int kMinCellHeight = 120;
    static constexpr int kMaxTiles = 3;
    static constexpr int kRadius = 8;
    // A day's controls: its "+", then its tiles 0 to 2.
    static constexpr int kAddSlot = -1;

    struct Control
    {
        int day = -1;
        int slot = kAddSlot;

        bool isValid() const { return day >= 0; }
        friend bool operator==(const Control&, const Control&) = default;
    };

    explicit MonthGrid(QWidget* parent = nullptr);

    // Hands the grid what its days show; only the days that changed are laid out and
    // painted again. Returns how many changed.
    int setDays(const std::vector<DayCellData>& days);
    const DayCellData& day(int index) const { return m_days[std::size_t(index)]; }
    // The day showing the date, or -1.
    int dayOf(QDate date) const;

    // Where a day's cell and its controls lie, in the grid's coordinates; an empty rectangle
    // for a control the day does not have.
    QRect cellRect(int day) const;
    QRect controlRect(Control control) const;
    // The control under a point of the grid, or an invalid one.
    Control controlAt(const QPoint& point) const;
    // "+N more" when the day has more events than tiles, otherwise empty.
    QString moreText(int day) const;
    QString accessibleNameOf(Control control) const;
    QString toolTipOf(Control control) const;
    // Every control the days have now, in Tab's order.
    std::vector<Control> controls() const;
    bool hasControl(Control control) const;
    // The control the keyboard is on (when the grid holds the focus), or where it will be.
    Control current() const { return controlOf(currentItem()); }
    // Whether a control shows the keyboard's focus now.
    bool showsFocus(Control control) const { return itemShowsFocus(itemOf(control)); }
    // Does what a click on the control does.
    void activate(Control control);

    int itemCount() const override { return m_firstItem[kDays]; }
    QRect itemRect(int item) const override { return controlRect(controlOf(item)); }
    int itemAt(const QPoint& point) const override { return itemOf(controlAt(point)); }
    QString itemName(int item) const override { return accessibleNameOf(controlOf(item)); }
    QString itemToolTip(int item) const override { return toolTipOf(controlOf(item)); }
    QString itemKey(int item) const override;
    int itemOfKey(const QString& key) const override;
    void activateItem(int item) override { activate(controlOf(item)); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void addRequested(QDate date);
    void openRequested(const QString& uuid);

protected:
    bool walkByKey(const QKeyEvent& event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    int rowHeightOf(int day) const;
    int headerHeight() const;
    // A control's place in Tab's order, -1 for one the days do not have; and back.
    int itemOf(Control control) const;
    Control controlOf(int item) const;
    void numberItems();
    // Whether the pointer is over the control or holds it down.
    bool isHeld(Control control) const;
    void updateCell(int day);
    // The control nearest to the wanted one that the day has.
    Control nearestOn(int day, int slot) const;
    void paintCell(QPainter& painter, int day, const QRect& clip);

    std::array<DayCellData, kDays> m_days;
    // Columns' left edges and widths, rows' tops and heights (row 0 is the weekdays).
    std::array<int, 7> m_columnX{};
    std::array<int, 7> m_columnWidth{};
    std::array<int, 7> m_rowY{};
    std::array<int, 7> m_rowHeight{};
    int m_laidOutWidth = -1;
    bool m_rowsDirty = true;
    // The cut texts of each day's tiles for the width they were cut to.
    std::array<std::array<QString, 2 * kMaxTiles>, kDays> m_cut;
    std::array<int, kDays> m_cutWidth{};
    // Each day's "+" in Tab's order, the day's tiles after it; the count of controls last.
    std::array<int, kDays + 1> m_firstItem{};
};

} // namespace rurevuru
