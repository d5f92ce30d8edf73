#include "features/calendar/calendar_screen.h"

namespace rurevuru {

CalendarScreen::CalendarScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PlaceholderPage(container, std::move(route), QStringLiteral("CalendarScreen"),
                      {QStringLiteral("scope")}, parent)
{
    refreshRows();
}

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
