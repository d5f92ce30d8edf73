/*
 * Shows a year of daily counts as a grid of shaded cells beneath a total line with a legend.
 * Counts enter through the constructor, setDates or setDayCounts, and recompute turns them into
 * m_grid, which the grid view reads back through its owner. The cell step follows the block's
 * width and the weekday labels follow the window's width; a change of either ends in refit, which
 * drops the drawn picture and fixes the view's new size. ensureCache then makes the picture again,
 * when the block shows, when it is painted or ahead of time through drawAhead.
 */
#include "widgets/activity_heatmap.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QBoxLayout>
#include <QDataStream>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kLegendGap = 4;

// Flutter-style alpha compositing of one colour over another.
QColor alphaBlend(const QColor& over, const QColor& under)
{
    const double fa = over.alphaF();
    const double ba = under.alphaF();
    // Over an opaque colour the result is opaque: 0.8 over 1 gives 0.8 + 1 * 0.2 = 1, and each
    // channel is then 0.8 of the upper colour and 0.2 of the lower.
    const double alpha = fa + ba * (1 - fa);
    // Two fully transparent colours leave nothing to weigh, and the channels below would divide by
    // zero.
    if (alpha <= 0)
        return Qt::transparent;
    auto channel = [&](double f, double b) { return (f * fa + b * ba * (1 - fa)) / alpha; };
    QColor result;
    result.setRgbF(float(channel(over.redF(), under.redF())), float(channel(over.greenF(), under.greenF())),
                   float(channel(over.blueF(), under.blueF())), float(alpha));
    return result;
}

void paintCell(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(box, 2, 2);
}

QFont summaryFont()
{
    return appFont(13, 400);
}

} // namespace

// The total line and the legend.
class HeatmapSummaryRow : public QWidget
{
public:
    explicit HeatmapSummaryRow(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setTotalText(const QString& text)
    {
        m_total = text;
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(summaryFont());
        const qreal width = metrics.horizontalAdvance(m_total) + 16 + legendWidth();
        // Body small's line height of 1.5 at 13 pixels.
        return {int(std::ceil(width)), int(std::ceil(13 * 1.5))};
    }
    // The total may be elided down to nothing, the legend may not, so the legend alone sets the
    // least width.
    QSize minimumSizeHint() const override { return {int(std::ceil(legendWidth())), sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = summaryFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(tokens.mutedForeground);
        const qreal legendLeft = width() - legendWidth();
        const QRectF row(0, 0, width(), height());
        // The total ends 8 pixels before the legend and is elided to fit; in a row too narrow for
        // both, its width stops at zero instead of turning negative.
        drawTextKept(painter, QRectF(0, 0, qMax<qreal>(0, legendLeft - 8), height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     elidedKept(font, m_total, qMax<qreal>(0, legendLeft - 8)));
        qreal x = legendLeft;
        const QString less = QStringLiteral("Less");
        drawTextKept(painter, QRectF(x, 0, metrics.horizontalAdvance(less) + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, less);
        x += metrics.horizontalAdvance(less) + kLegendGap;
        // Rounded to a whole pixel, since a cell starting at half a pixel would have blurred upper
        // and lower edges.
        const qreal cellTop = std::round((row.height() - ActivityHeatmap::kCell) / 2);
        for (int level = 0; level <= 4; ++level) {
            paintCell(painter, QRectF(x, cellTop, ActivityHeatmap::kCell, ActivityHeatmap::kCell),
                      ActivityHeatmap::cellColor(level, tokens));
            x += ActivityHeatmap::kCell + kLegendGap;
        }
        // paintCell left the painter without a pen, and "More" would not be drawn without setting
        // it again.
        painter.setPen(tokens.mutedForeground);
        drawTextKept(painter, QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("More"));
    }

private:
    // Adds up the same steps that paintEvent walks through: "Less", a gap, five cells with a gap
    // after each, "More" and a spare pixel. A change to one has to be made in the other, or the
    // legend no longer ends at the right edge.
    qreal legendWidth() const
    {
        const QFontMetricsF metrics(summaryFont());
        return metrics.horizontalAdvance(QStringLiteral("Less")) + kLegendGap +
               5 * (ActivityHeatmap::kCell + kLegendGap) + metrics.horizontalAdvance(QStringLiteral("More")) +
               1;
    }

    QString m_total;
};

// The month strip, the weekday labels and the day cells, at the owner's step.
class HeatmapGridView : public QWidget
{
public:
    HeatmapGridView(const ActivityHeatmap* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setMouseTracking(true);
    }

    // Has to follow each change of the grid, the step or the weekday labels: the picture shows the
    // old state and the fixed size is derived from the step and the label column.
    void refit()
    {
        m_cache = QPixmap();
        setFixedSize(labelWidth() + HeatmapGrid::weekCount * step(),
                     ActivityHeatmap::kMonthStrip + 4 + 7 * step());
        update();
    }

    int step() const { return m_owner->step(); }
    int labelWidth() const { return m_owner->showsWeekdayLabels() ? ActivityHeatmap::kWeekdayColumn : 0; }

    // The cell is 2 pixels smaller than its step, which leaves the gap to its neighbours: a step
    // of 14 would give cells of 12.
    QRect cellRect(int week, int day) const
    {
        return {labelWidth() + week * step(), ActivityHeatmap::kMonthStrip + 4 + day * step(), (step() - 2),
                (step() - 2)};
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The tip is tied to the rectangle of its cell, so it goes away once the pointer
            // leaves that cell. Between cells the tip is empty and one still showing is hidden.
            const QString tip = tooltipAt(help->pos());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this, cellAt(help->pos()));
            return true;
        }
        return QWidget::event(event);
    }

public:
    // A year of rounded cells is drawn once into a pixmap; a repaint (a return to the page,
    // a scroll) copies it until the grid, the size or the theme's colours change.
    const QPixmap& cache() const { return m_cache; }

    bool cacheIsCurrent() const
    {
        // The pixmap counts device pixels and the widget logical ones: a view of 700 by 120 at a
        // ratio of 2 needs a pixmap of 1400 by 240. A move to a screen of another ratio thus makes
        // the picture stale, as a theme with other colours does.
        return !m_cache.isNull() && m_cache.size() == size() * devicePixelRatioF() &&
               m_cacheColors == cacheColors();
    }

    void ensureCache()
    {
        if (cacheIsCurrent())
            return;
        const AppTokens& tokens = tokensFor(this);
        const qreal ratio = devicePixelRatioF();
        const QList<QRgb> colors = cacheColors();
        // A page made again shows the same year as the one before it: the grid drawn last is
        // kept across views and taken when it is the very same picture.
        static struct
        {
            QByteArray signature;
            QPixmap pixmap;
        } lastDrawn;
        // Equal signatures mean equal pictures, so anything new that paintGrid draws from has to
        // go into signature() too, or a view could take over a picture that no longer fits.
        const QByteArray drawn = signature(colors, ratio);
        if (drawn == lastDrawn.signature) {
            m_cache = lastDrawn.pixmap;
        } else {
            m_cache = QPixmap(size() * ratio);
            m_cache.setDevicePixelRatio(ratio);
            m_cache.fill(Qt::transparent);
            QPainter cachePainter(&m_cache);
            paintGrid(cachePainter, tokens);
            // Ended first: a pixmap shared while a painter is still on it is copied whole.
            cachePainter.end();
            // There is one slot for all heatmaps: two with different years replace each other's
            // entry, but each keeps its own picture in m_cache.
            lastDrawn = {drawn, m_cache};
        }
        m_cacheColors = colors;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ensureCache();
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_cache);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::PaletteChange)
            m_cache = QPixmap();
        QWidget::changeEvent(event);
    }

private:
    // The five shades and the foreground, from which the label colour is made. The fixed order
    // lets two lists be compared as a whole.
    QList<QRgb> cacheColors() const
    {
        const AppTokens& tokens = tokensFor(this);
        QList<QRgb> colors;
        colors.reserve(6);
        for (int level = 0; level <= 4; ++level)
            colors.append(ActivityHeatmap::cellColor(level, tokens).rgba());
        colors.append(tokens.foreground.rgba());
        return colors;
    }

    // Everything the drawn grid depends on: size, colours, months and each cell's shade.
    QByteArray signature(const QList<QRgb>& colors, qreal ratio) const
    {
        const HeatmapGrid& grid = m_owner->grid();
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << size() << ratio << labelWidth() << step() << colors;
        for (const HeatmapMonthLabel& month : grid.months)
            stream << month.name << month.column;
        for (const auto& week : grid.weeks) {
            // The added 8 keeps a future day apart from a past one of the same level, since it is
            // drawn fainter: level 2 is written as 2, or as 10 in the future.
            for (const HeatmapDay& day : week)
                stream << qint8(day.level + (day.future ? 8 : 0));
        }
        return out;
    }

    void paintGrid(QPainter& painter, const AppTokens& tokens) const
    {
        const HeatmapGrid& grid = m_owner->grid();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor labelColor = withOpacity(tokens.foreground, 0.55);
        painter.setPen(labelColor);
        painter.setFont(appFont(11, 400));
        // A month that starts a column or two before the next one (the year's first, cut
        // short) would run into its name: it gives way to the month after it.
        const QFontMetricsF metrics(painter.font());
        // With a step of 14, a month one column before the next has 14 pixels; a name 20 wide
        // needs 24 with its 4 pixels of air, so it is skipped. The last month has no successor and
        // is not tested.
        for (qsizetype i = 0; i < grid.months.size(); ++i) {
            const HeatmapMonthLabel& month = grid.months[i];
            const int x = labelWidth() + month.column * step();
            if (i + 1 < grid.months.size() && labelWidth() + grid.months[i + 1].column * step() <
                                                  x + metrics.horizontalAdvance(month.name) + 4)
                continue;
            drawTextKept(painter, QRectF(x, 0, 40, ActivityHeatmap::kMonthStrip),
                         Qt::AlignLeft | Qt::AlignVCenter, month.name);
        }
        if (labelWidth() > 0) {
            painter.setFont(appFont(10, 400));
            // Indexed by the row of the day, so the empty entries hold the places of the rows
            // without a label.
            const QString names[7] = {{}, QStringLiteral("Mon"), {}, QStringLiteral("Wed"),
                                      {}, QStringLiteral("Fri"), {}};
            for (int day = 0; day < 7; ++day) {
                const QRect cell = cellRect(0, day);
                drawTextKept(painter, QRectF(0, cell.top(), ActivityHeatmap::kWeekdayColumn, step()),
                             Qt::AlignLeft | Qt::AlignTop, names[day]);
            }
        }
        // A year of antialiased rounded cells cost most of the grid's drawing: each shade's
        // cell is drawn once and copied where it stands (whole pixels at a whole ratio, and
        // no cell overlaps another, so the copies are the cells as drawn).
        const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        // At a ratio of 1.5, or under a moved or scaled painter, a cell's edges may fall between
        // device pixels and a copied stamp would not match, so each cell is painted directly.
        const bool copied = ratio == std::floor(ratio) && painter.transform().isIdentity();
        QHash<QRgb, QPixmap> stamps;
        for (int week = 0; week < grid.weeks.size(); ++week) {
            for (int day = 0; day < 7; ++day) {
                const HeatmapDay& record = grid.weeks[week][std::size_t(day)];
                QColor color = ActivityHeatmap::cellColor(record.level, tokens);
                // A day still to come keeps its shade at a quarter of the opacity.
                if (record.future)
                    color.setAlphaF(color.alphaF() * 0.25f);
                const QRect cell = cellRect(week, day);
                if (!copied) {
                    paintCell(painter, QRectF(cell), color);
                    continue;
                }
                // The key includes the alpha, so a faded future cell gets a stamp of its own. With
                // five shades, each plain or faded, at most ten stamps are made for the whole
                // year.
                auto stamp = stamps.constFind(color.rgba());
                if (stamp == stamps.cend()) {
                    QPixmap drawn(cell.size() * int(ratio));
                    drawn.setDevicePixelRatio(ratio);
                    drawn.fill(Qt::transparent);
                    QPainter onStamp(&drawn);
                    onStamp.setRenderHint(QPainter::Antialiasing);
                    paintCell(onStamp, QRectF(QPointF(0, 0), QSizeF(cell.size())), color);
                    onStamp.end();
                    stamp = stamps.insert(color.rgba(), drawn);
                }
                painter.drawPixmap(cell.topLeft(), *stamp);
            }
        }
    }

    QRect cellAt(const QPoint& pos) const
    {
        const int week = (pos.x() - labelWidth()) / step();
        const int day = (pos.y() - ActivityHeatmap::kMonthStrip - 4) / step();
        // The position itself is compared because integer division rounds towards zero: 3 pixels
        // left of the first column, -3 / 14 is 0 and would pass for week 0.
        if (pos.x() < labelWidth() || pos.y() < ActivityHeatmap::kMonthStrip + 4 ||
            week >= HeatmapGrid::weekCount || day >= 7)
            return {};
        const QRect cell = cellRect(week, day);
        // A position in the gap between two cells gives a null rectangle: at a step of 14, offsets
        // 0 to 11 lie in the cell, 12 and 13 beside it.
        return cell.contains(pos) ? cell : QRect();
    }

    QString tooltipAt(const QPoint& pos) const
    {
        const QRect cell = cellAt(pos);
        if (cell.isNull())
            return {};
        // Undoes cellRect: the cell's corner lies a whole number of steps past the labels and the
        // month strip, so the divisions leave no remainder.
        const int week = (cell.left() - labelWidth()) / step();
        const int day = (cell.top() - ActivityHeatmap::kMonthStrip - 4) / step();
        const HeatmapGrid& grid = m_owner->grid();
        // value() yields a default week should the grid hold fewer weeks than the view has
        // columns.
        return grid.tooltip(grid.weeks.value(week)[std::size_t(day)]);
    }

    // Grid, step and label setting are read from the owner at each use, so no copy here can fall
    // behind; only the picture has to be dropped by refit.
    const ActivityHeatmap* m_owner;
    QPixmap m_cache;
    QList<QRgb> m_cacheColors;
};

ActivityHeatmap::ActivityHeatmap(const QList<QDateTime>& dates, const QString& noun,
                                 const QString& pluralNoun, const QDate& today, QWidget* parent)
    : QWidget(parent), m_counts(HeatmapGrid::countByDay(dates)), m_noun(noun), m_pluralNoun(pluralNoun),
      m_today(today), m_summary(new HeatmapSummaryRow(this)), m_view(nullptr), m_scroll(new QScrollArea(this))
{
    // Made without a parent, since setWidget below hands it to the scroll area, which then owns
    // it.
    m_view = new HeatmapGridView(this, nullptr);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_view);
    m_view->setAutoFillBackground(false); // the block shows the card beneath
    m_scroll->setWidgetResizable(false);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 17); // the last pixel is the bottom hairline
    column->setSpacing(0);
    column->addWidget(m_summary);
    column->addSpacing(8);
    column->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it sets the summary's text, sizes the view and measures the scroll area,
    // all of which must exist by then.
    recompute();
}

void ActivityHeatmap::setDates(const QList<QDateTime>& dates, const QDate& today)
{
    setDayCounts(HeatmapGrid::countByDay(dates), today);
}

void ActivityHeatmap::setDayCounts(const QHash<QDate, int>& counts, const QDate& today)
{
    m_counts = counts;
    m_today = today;
    recompute();
}

void ActivityHeatmap::setSingularTotal(bool singular)
{
    // The setting touches the wording of the total alone, so neither the grid nor its picture is
    // made again.
    if (singular == m_singularTotal)
        return;
    m_singularTotal = singular;
    m_summary->setTotalText(totalText());
}

QString ActivityHeatmap::totalText() const
{
    // With the singular allowed, a total of 1 takes m_noun; 0 and 2 take the plural, as does 1
    // when it is not allowed.
    const QString& noun = m_singularTotal && m_grid.total == 1 ? m_noun : m_pluralNoun;
    return QStringLiteral("%1 %2 in the last year").arg(m_grid.total).arg(noun);
}

QWidget* ActivityHeatmap::gridView() const
{
    return m_view;
}

// Levels of 0 and below get the empty cell's colour, muted at 0.8 laid over the border colour.
// Levels 1 to 4 pass their own blend from muted to primary, level 2 for example 0.48, and anything
// higher counts as 4.
QColor ActivityHeatmap::cellColor(int level, const AppTokens& tokens)
{
    static constexpr double kBlend[] = {0, 0.28, 0.48, 0.68, 0.88};
    if (level <= 0)
        return alphaBlend(withOpacity(tokens.muted, 0.8), tokens.border);
    return lerpColor(tokens.muted, tokens.primary, kBlend[qMin(level, 4)]);
}

void ActivityHeatmap::fitStep()
{
    // The cells grow so that the weeks span the card rather than two thirds of it.
    const int labels = m_weekdays ? kWeekdayColumn : 0;
    // The 32 are the layout's left and right margins of 16 each.
    const int room = width() - 32 - labels;
    // Whole pixels for each week: room for 15.8 gives 15, within the bounds. Too little room, even
    // a negative one, stops at kStep, and the grid is then scrolled sideways.
    const int step = qBound(kStep, room / HeatmapGrid::weekCount, kMaxStep);
    // Most resizes leave the step as it is, and returning here keeps the drawn picture.
    if (step == m_step)
        return;
    m_step = step;
    m_view->refit();
    fitScrollHeight();
}

void ActivityHeatmap::recompute()
{
    m_grid = HeatmapGrid::fromCounts(m_counts, m_noun, m_pluralNoun, m_today);
    m_summary->setTotalText(totalText());
    // Goes before fitScrollHeight, which reads the size that refit sets.
    m_view->refit();
    fitScrollHeight();
}

void ActivityHeatmap::fitScrollHeight()
{
    // The grid keeps its size; a narrow block scrolls it sideways and makes room for the bar.
    const bool scrolls = m_view->width() > m_scroll->width();
    // The bar's height is added beneath the grid, as it would otherwise cover the lowest cells.
    const int bar = scrolls ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(m_view->height() + bar);
}

void ActivityHeatmap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitStep();
    // fitStep returns early when the step stays the same, yet the new width alone can bring the
    // scroll bar in or make it needless.
    fitScrollHeight();
}

void ActivityHeatmap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is looked up at each show, as the block may have been placed in another one since
    // it was made.
    watchWindow();
    updateWeekdays();
    // Drawn as it shows, at the size it shows at, the grid is only copied by the first
    // paint, which has the rest of the page to draw.
    m_view->ensureCache();
}

QPixmap ActivityHeatmap::gridPicture() const
{
    // Null after a refit until the grid is drawn again.
    return m_view->cache();
}

bool ActivityHeatmap::drawAhead()
{
    // The page it stands in is still out of sight; hidden itself, it shows nothing to draw.
    if (isHidden())
        return false;
    // Takes the same steps as showEvent, so that a later show at the same size finds the picture
    // current and has nothing to draw.
    watchWindow();
    updateWeekdays();
    // Out of sight, its resize waits for the show: the cells are fitted to its width now.
    fitStep();
    // Asked before ensureCache, after which the picture is current in any case. True also covers a
    // picture taken over from the grid drawn last.
    const bool drawn = !m_view->cacheIsCurrent();
    m_view->ensureCache();
    return drawn;
}

void ActivityHeatmap::watchWindow()
{
    QWidget* top = window();
    if (m_watchedWindow == top)
        return;
    // The filter leaves the former window first, so that its resizes no longer reach this block.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    if (top != this)
        top->installEventFilter(this);
}

bool ActivityHeatmap::eventFilter(QObject* watched, QEvent* event)
{
    // The labels depend on the window's width, which can change without a resize of this block.
    // The event is passed on, not consumed.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateWeekdays();
    return QWidget::eventFilter(watched, event);
}

void ActivityHeatmap::updateWeekdays()
{
    const bool show = window()->width() >= kWeekdayMinWindowWidth;
    if (show == m_weekdays)
        return;
    m_weekdays = show;
    // The grid is sized with or without the label column first; fitStep then shares out the width
    // that the column took or gave back, and refits again if that changes the step.
    recompute();
    fitStep();
}

void ActivityHeatmap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn in the one pixel that the bottom margin of 17 keeps beyond the 16 of the sides, so no
    // child covers it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokensFor(this).border);
}

} // namespace rurevuru

#include "moc_activity_heatmap.cpp"
