#pragma once

#include "data/store/models.h"
#include "features/calendar/calendar_screen_state.h"
#include "features/calendar/upcoming_item.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QDate>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QPushButton;

namespace rurevuru {

class AdminEmpty;
class AppIconButton;
class LegendRow;
class MonthGrid;
class ScopeChipRow;
class SectionCard;
class TextLabel;

// The page of /calendar: one month of personal and campaign events in a six-week grid,
// narrowed by scope chips, with the legend of colours, the next events, and the way to
// schedule new ones. It writes only new events and pins.
class CalendarScreen : public RoutePage
{
    Q_OBJECT

public:
    // From this window width on the side column stands beside the month.
    static constexpr int kWideWindow = 1100;
    static constexpr int kSideWidth = 288;
    // The legend rows made with the page; the rest, below the first screen when there are
    // more, come in the turns after its first paint, so many a turn (a row is three widgets
    // to make and style, a third of a millisecond: thirty took a whole frame).
    static constexpr int kLegendFirst = 12;
    static constexpr int kLegendPerTurn = 10;

    explicit CalendarScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CalendarScreen() override;

    // The trimmed scope; "all" when absent or blank.
    QString effectiveScope() const;
    const CalendarScreenState& screenState() const { return m_state; }

    // A chip's choice: the view narrows without touching the address.
    void setScope(const QString& scope);
    void previousMonth();
    void nextMonth();
    void showToday();
    // Opens the event form (on the day, or today) and schedules what it confirms.
    void editEvent(std::optional<QDate> date = std::nullopt);

    SectionCard* monthCard() const { return m_monthCard; }
    SectionCard* legendCard() const { return m_legendCard; }
    SectionCard* upcomingCard() const { return m_upcomingCard; }
    MonthGrid* monthGrid() const { return m_grid; }
    // The scope chips: All, Personal, then each campaign.
    ScopeChipRow* scopeChips() const { return m_chips; }
    QList<LegendRow*> legendRows() const { return m_legend->rows(); }
    QList<UpcomingItem*> upcomingItems() const { return m_upcoming->rows(); }
    AdminEmpty* upcomingEmpty() const { return m_upcomingEmpty; }
    TextLabel* legendHint() const { return m_legendHint; }
    // Whether the side column stands beside the month card now.
    bool sideBeside() const { return m_beside; }
    // Whether legend rows are still to be made in the coming turns.
    bool legendPending() const;

protected:
    void render() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody(QBoxLayout* layout);
    QWidget* buildMonthCard();
    QWidget* buildSideColumn();
    void renderChips(const std::vector<Campaign>& campaigns);
    void renderLegend(const std::vector<Campaign>& campaigns);
    void growLegend();
    // Schedules the next rows of the legend still to come.
    void scheduleNextPart();
    void renderGrid(const std::vector<CalendarSession>& sessions, QDate today);
    void renderUpcoming(const std::vector<CalendarSession>& sessions, const std::vector<Campaign>& campaigns,
                        const Timestamp& now);
    void placeSideColumn();
    void openEvent(const QString& uuid);
    void togglePin(const QString& uuid);
    Timestamp now() const;

    CalendarScreenState m_state;
    WatchMember<StreamValue<std::vector<CalendarSession>>> m_sessions;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;

    ScopeChipRow* m_chips = nullptr;
    SectionCard* m_monthCard = nullptr;
    MonthGrid* m_grid = nullptr;
    SectionCard* m_legendCard = nullptr;
    std::unique_ptr<KeyedRowList<Campaign, LegendRow>> m_legend;
    // How many campaigns the legend shows so far; every one once it has caught up.
    std::size_t m_legendRows = kLegendFirst;
    QWidget* m_legendRest = nullptr;
    QWidget* m_legendBox = nullptr;
    bool m_legendScheduled = false;
    bool m_painted = false;
    QWidget* m_content = nullptr;
    TextLabel* m_legendHint = nullptr;
    SectionCard* m_upcomingCard = nullptr;
    std::unique_ptr<KeyedRowList<UpcomingEntry, UpcomingItem>> m_upcoming;
    AdminEmpty* m_upcomingEmpty = nullptr;
    QBoxLayout* m_mainRow = nullptr;
    QWidget* m_side = nullptr;
    bool m_beside = false;
};

} // namespace rurevuru
