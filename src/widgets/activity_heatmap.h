#pragma once

#include "widgets/heatmap_grid.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace rurevuru {

struct AppTokens;
class HeatmapGridView;
class HeatmapSummaryRow;

// A year of activity: a total line with a Less-to-More legend above a grid of 53 week
// columns of day cells, shaded by how many events fell on each day.
class ActivityHeatmap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCell = 9;
    static constexpr int kStep = 11; // a cell and the 2-pixel gap after it, at the least
    // A wide card spreads the grid over its width with larger cells, up to this step.
    static constexpr int kMaxStep = 20;
    static constexpr int kWeekdayColumn = 28;
    static constexpr int kMonthStrip = 14;
    static constexpr int kWeekdayMinWindowWidth = 640;

    // today is the local calendar date the grid ends with.
    ActivityHeatmap(const QList<QDateTime>& dates, const QString& noun, const QString& pluralNoun,
                    const QDate& today, QWidget* parent = nullptr);

    void setDates(const QList<QDateTime>& dates, const QDate& today);
    // The same from how many events fell on each local date, for a page that keeps the
    // counts up to date itself.
    void setDayCounts(const QHash<QDate, int>& counts, const QDate& today);
    // Whether the total line says the singular noun for a total of one ("1 sheet edit in the
    // last year"); by default it always uses the plural.
    void setSingularTotal(bool singular);
    // Draws the year's grid now, at the size its layout gave it, out of sight, so that the
    // page's first paint only copies it; whether it drew (not when hidden itself or drawn).
    bool drawAhead();
    const HeatmapGrid& grid() const { return m_grid; }
    QString totalText() const;
    bool showsWeekdayLabels() const { return m_weekdays; }
    QWidget* gridView() const;
    // The year's grid as last drawn (null before it is): a paint only copies it.
    QPixmap gridPicture() const;
    // The current distance between neighbouring cells (the cell is 2 pixels smaller).
    int step() const { return m_step; }

    // The fill of a cell of the given level (0 to 4).
    static QColor cellColor(int level, const AppTokens& tokens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void watchWindow();
    void updateWeekdays();
    void fitScrollHeight();
    void fitStep();

    QHash<QDate, int> m_counts;
    QString m_noun;
    QString m_pluralNoun;
    QDate m_today;
    bool m_singularTotal = false;
    HeatmapGrid m_grid;
    bool m_weekdays = true;
    int m_step = kStep;
    QPointer<QWidget> m_watchedWindow;
    HeatmapSummaryRow* m_summary;
    HeatmapGridView* m_view;
    QScrollArea* m_scroll;
};

} // namespace rurevuru
