#include "features/calendar/event_form_state.h"

#include <QLocale>

namespace rurevuru {

QString EventFormDialogState::dateFmt(QDate date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MM/dd/yyyy"));
}

QString EventFormDialogState::timeFmt(QTime time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("hh:mm AP"));
}

QDateTime EventFormDialogState::combine(QDate date, QTime time)
{
    return QDateTime(date, QTime(time.hour(), time.minute()));
}

EventFormResult EventFormDialogState::pop() const
{
    EventFormResult result;
    result.title = title.trimmed();
    result.startsAt = combine(day, start);
    // Compared as clock times, and moved to the next calendar day at the same clock time
    // (not 24 hours on, which a clock change would skew).
    const bool endsEarlier = QTime(end.hour(), end.minute()) < QTime(start.hour(), start.minute());
    result.endsAt = combine(endsEarlier ? day.addDays(1) : day, end);
    result.campaignUuid = campaignUuid;
    result.location = location.trimmed();
    result.notes = notes.trimmed();
    return result;
}

} // namespace rurevuru
