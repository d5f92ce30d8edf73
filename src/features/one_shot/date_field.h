#pragma once

#include "widgets/picker_field.h"

#include <QDate>

namespace rurevuru {

// The planner's date: "Date" above a box showing the day, whose tap opens the date picker.
class DateField : public PickerField
{
    Q_OBJECT

public:
    DateField(QDate date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(QDate date);
    // Opens the picker on the shown day; a chosen day replaces it and is announced.
    void pick(QDate today);

signals:
    void dateChanged(QDate date);

private:
    QDate m_date;
};

} // namespace rurevuru
