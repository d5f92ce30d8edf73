#include "features/calendar/calendar_screen.h"

namespace rurevuru {

CalendarScreen::CalendarScreen(StateContainer& container, QWidget* parent)
    : PlaceholderPage(container, QStringLiteral("CalendarScreen"), {QStringLiteral("scope")}, parent)
{}

QString CalendarScreen::effectiveScope() const
{
    const QString trimmed = params().scope.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("all") : trimmed;
}

QList<QPair<QString, QString>> CalendarScreen::extraValues() const
{
    return {{QStringLiteral("showing"), effectiveScope()}};
}

} // namespace rurevuru

#include "moc_calendar_screen.cpp"
