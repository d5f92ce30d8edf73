/*
 * Shows a day as formatted text and lets the date picker replace it.
 */
#include "features/one_shot/date_field.h"

#include "features/one_shot/one_shot_screen_state.h"
#include "widgets/date_picker.h"

#include <QPointer>

namespace rurevuru {

DateField::DateField(QDate date, QWidget* parent)
    : PickerField(QStringLiteral("Date"), OneShotScreenState::dateFmt(date), IconId("calendar"), parent),
      m_date(date)
{}

void DateField::setDate(QDate date)
{
    if (date == m_date)
        return;
    m_date = date;
    setValue(OneShotScreenState::dateFmt(date));
}

void DateField::pick(QDate today)
{
    // Becomes null if the field is destroyed while the picker is open; the callback then does
    // nothing.
    QPointer<DateField> self(this);
    showDatePicker(this, m_date, today, [self](std::optional<QDate> chosen) {
        if (!self || !chosen)
            return;
        self->setDate(*chosen);
        // Sent even when the same day is chosen again; setDate alone does not send it.
        emit self->dateChanged(*chosen);
    });
}

} // namespace rurevuru

#include "moc_date_field.cpp"
