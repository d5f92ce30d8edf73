#pragma once

#include "data/store/models.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rurevuru {

// The calendar's rules, apart from any widget: the colour of a campaign, the shown month
// and its grid, which events a scope keeps and where they land.
namespace calendarTone {
// The personal grey and the six campaign colours, in index order.
inline constexpr QRgb kPersonal = 0xFF737373;
inline constexpr std::array<QRgb, 6> kCampaign = {0xFF9F1239, 0xFF1D4ED8, 0xFF047857,
                                                  0xFFB45309, 0xFF6D28D9, 0xFF0F766E};

// Jenkins's one-at-a-time hash over the UTF-16 code units, cut to 30 bits, never 0: the
// same on every run and machine, so a campaign keeps its colour.
quint32 hash(const QString& text);
int index(const QString& campaignUuid);
} // namespace calendarTone

// The colour of a campaign's events; no campaign gives the personal grey.
QColor tone(const std::optional<QString>& campaignUuid);

// The events that land on one day, in the order of the list they came from.
using CalendarDay = std::vector<const CalendarSession*>;

struct CalendarScreenState
{
    static constexpr int kWeeks = 6;
    static constexpr int kUpcomingLimit = 10;
    using Grid = std::array<std::array<QDate, 7>, kWeeks>;

    QDate month; // the 1st of the shown month
    QString scope = QStringLiteral("all");

    // A page opened with this scope parameter on this day.
    static CalendarScreenState initial(const std::optional<QString>& scopeParameter, QDate today);
    // The trimmed scope parameter; "all" when absent or blank.
    static QString effectiveScope(const std::optional<QString>& scopeParameter);

    // "2025-03-07": the date padded to 4, 2 and 2 digits.
    static QString key(QDate date);
    // Six weeks from the Sunday on or before the 1st, stepping calendar days (never a
    // fixed number of seconds, which a clock change would throw off).
    static Grid monthGrid(QDate month);

    void previousMonth() { month = month.addMonths(-1); }
    void nextMonth() { month = month.addMonths(1); }
    void showToday(QDate today) { month = QDate(today.year(), today.month(), 1); }

    // Whether the scope keeps the event: "all" every one, "personal" those without a
    // campaign, anything else those of exactly that campaign.
    static bool keeps(const QString& scope, const CalendarSession& session);
    // "Personal events", the named campaign, or "All events" (an unknown identifier too).
    static QString scopeLabel(const QString& scope, const std::vector<Campaign>& campaigns);
};

// The local wall time an event starts at. A start that could not be read stands at the
// first moment of 1 January 1970, whatever the zone, so it shows in that month alone.
QDateTime localStart(const CalendarSession& session);

// The events of the scope whose local start date lies between first and last (inclusive),
// by date; each day keeps the order of the events.
QHash<QDate, CalendarDay> dayMap(const std::vector<CalendarSession>& sessions, const QString& scope,
                                 QDate first, QDate last);

// At most the limit of the scope's events starting at now or later, earliest first,
// compared as instants whatever zone their texts carry.
std::vector<const CalendarSession*> upcoming(const std::vector<CalendarSession>& sessions,
                                             const QString& scope, const Timestamp& now,
                                             int limit = CalendarScreenState::kUpcomingLimit);

// The owner line of an upcoming event: "Personal", the campaign's name, or "Campaign".
QString ownerLabel(const CalendarSession& session, const std::vector<Campaign>& campaigns);

} // namespace rurevuru
