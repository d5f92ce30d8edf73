/*
 * Works out what the calendar shows from plain lists of events and campaigns, touching no widget
 * and reading no clock: the caller hands in today or now. A scope string decides which events
 * count; those kept are then placed on local dates for the month grid, or sorted by instant for
 * the list of next events. Both results hold pointers into the caller's event list, so that list
 * must outlive them and stay unmodified meanwhile. Colours and labels are looked up separately,
 * from a campaign's uuid.
 */
#include "features/calendar/calendar_screen_state.h"

#include <QTime>

#include <algorithm>

namespace rurevuru {

namespace calendarTone {

quint32 hash(const QString& text)
{
    // Unsigned 32-bit arithmetic wraps around, which the hash relies on.
    quint32 h = 0;
    // A character outside the basic plane takes two UTF-16 units and is mixed in as two steps,
    // matching what size() counts.
    const ushort* units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        h += quint32(units[i]);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1u : h;
}

int index(const QString& campaignUuid)
{
    // The remainder is taken unsigned, so with six colours it stays within 0 to 5; a hash of 20
    // gives 2. Changing the number of colours would move many campaigns to another one.
    return int(hash(campaignUuid) % quint32(kCampaign.size()));
}

} // namespace calendarTone

QColor tone(const std::optional<QString>& campaignUuid)
{
    if (!campaignUuid)
        return QColor::fromRgba(calendarTone::kPersonal);
    return QColor::fromRgba(calendarTone::kCampaign[std::size_t(calendarTone::index(*campaignUuid))]);
}

QString CalendarScreenState::effectiveScope(const std::optional<QString>& scopeParameter)
{
    const QString trimmed = scopeParameter.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("all") : trimmed;
}

CalendarScreenState CalendarScreenState::initial(const std::optional<QString>& scopeParameter, QDate today)
{
    CalendarScreenState state;
    // The month is pinned to the 1st, a day that exists in each month, so stepping by months and
    // back returns to the same date.
    state.showToday(today);
    state.scope = effectiveScope(scopeParameter);
    return state;
}

QString CalendarScreenState::key(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

CalendarScreenState::Grid CalendarScreenState::monthGrid(QDate month)
{
    const QDate first(month.year(), month.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 steps back. 1 March
    // 2025 is a Saturday, 6, so the grid starts on 23 February and its 42nd day is 5 April.
    const QDate start = first.addDays(-(first.dayOfWeek() % 7));
    Grid grid;
    for (int week = 0; week < kWeeks; ++week) {
        for (int day = 0; day < 7; ++day)
            grid[std::size_t(week)][std::size_t(day)] = start.addDays(week * 7 + day);
    }
    return grid;
}

bool CalendarScreenState::keeps(const QString& scope, const CalendarSession& session)
{
    if (scope == QLatin1String("all"))
        return true;
    if (scope == QLatin1String("personal"))
        return !session.campaignUuid.has_value();
    return session.campaignUuid && *session.campaignUuid == scope;
}

QString CalendarScreenState::scopeLabel(const QString& scope, const std::vector<Campaign>& campaigns)
{
    if (scope == QLatin1String("personal"))
        return QStringLiteral("Personal events");
    for (const Campaign& campaign : campaigns) {
        if (campaign.uuid == scope)
            return campaign.name;
    }
    return QStringLiteral("All events");
}

QDateTime localStart(const CalendarSession& session)
{
    // Built from the date and not from the epoch instant, which in a zone behind UTC would fall on
    // 31 December 1969.
    if (session.startsAtUnparsed)
        return QDateTime(QDate(1970, 1, 1), QTime(0, 0));
    return session.startsAt.toLocal().toDateTime();
}

QHash<QDate, CalendarDay> dayMap(const std::vector<CalendarSession>& sessions, const QString& scope,
                                 QDate first, QDate last)
{
    // Turning an instant into a local date asks the zone rules; an event more than a day
    // outside the range cannot land in it, and an integer comparison says so first.
    constexpr std::int64_t kDayMicros = 86'400'000'000;
    // The window is widened by a day at both ends. For 1 to 31 March 2025 it runs from about 28
    // February to 2 April, so the exact date test further down still has to reject the events at
    // the edges.
    const std::int64_t low = QDateTime(first, QTime(0, 0)).toMSecsSinceEpoch() * 1000 - kDayMicros;
    const std::int64_t high = QDateTime(last.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() * 1000 + kDayMicros;
    // Unreadable starts skip the instant window and are placed by this date test alone.
    const bool epochInRange = first <= QDate(1970, 1, 1) && QDate(1970, 1, 1) <= last;
    // A day's list is made by its first event, so a date without events is missing from the map
    // and not present with an empty list.
    QHash<QDate, CalendarDay> days;
    for (const CalendarSession& session : sessions) {
        if (!CalendarScreenState::keeps(scope, session))
            continue;
        if (session.startsAtUnparsed) {
            if (epochInRange)
                days[QDate(1970, 1, 1)].push_back(&session);
            continue;
        }
        const std::int64_t micros = session.startsAt.microsSinceEpoch();
        if (micros < low || micros > high)
            continue;
        const QDate date = localStart(session).date();
        if (date >= first && date <= last)
            days[date].push_back(&session);
    }
    return days;
}

std::vector<const CalendarSession*> upcoming(const std::vector<CalendarSession>& sessions,
                                             const QString& scope, const Timestamp& now, int limit)
{
    std::vector<const CalendarSession*> found;
    for (const CalendarSession& session : sessions) {
        // A start that could not be read stands at the epoch, long past.
        if (session.startsAtUnparsed || session.startsAt < now || !CalendarScreenState::keeps(scope, session))
            continue;
        found.push_back(&session);
    }
    // Stable, so events starting at the same instant keep the list's order.
    const auto earlier = [](const CalendarSession* a, const CalendarSession* b) {
        return a->startsAt < b->startsAt;
    };
    std::stable_sort(found.begin(), found.end(), earlier);
    // The cut follows the sort, so the earliest events are the ones kept. A negative limit counts
    // as 0; cast straight to an unsigned size it would become huge and cut nothing.
    if (found.size() > std::size_t(std::max(limit, 0)))
        found.resize(std::size_t(std::max(limit, 0)));
    return found;
}

QString ownerLabel(const CalendarSession& session, const std::vector<Campaign>& campaigns)
{
    if (!session.campaignUuid)
        return QStringLiteral("Personal");
    for (const Campaign& campaign : campaigns) {
        if (campaign.uuid == *session.campaignUuid)
            return campaign.name;
    }
    return QStringLiteral("Campaign");
}

} // namespace rurevuru
