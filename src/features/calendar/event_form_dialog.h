#pragma once

#include "data/store/models.h"
#include "features/calendar/event_form_state.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace rurevuru {

class AppDialog;
class AppSelect;
class AppTextField;
class PickerField;

// The body of the "New event" dialog: title, date, start and end, visibility, location and
// prep notes, with "Cancel" and "Schedule" ("Schedule" only while the trimmed title is not
// empty). The date and times are chosen in their pickers.
class EventFormDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 512;

    // What the dialog opens with.
    struct Setup
    {
        std::vector<Campaign> campaigns; // offered under Visibility, in this order
        std::optional<QDate> date;       // the initial day; today when none
        std::optional<QString> campaignUuid;
        QDate today;
    };

    // Shows the dialog over context's window. onResult receives the result, or nothing when
    // the dialog was cancelled or dismissed; it is not called once context is gone.
    static AppDialog* open(QWidget* context, const Setup& setup,
                           std::function<void(std::optional<EventFormResult>)> onResult);

    const EventFormDialogState& state() const { return m_state; }
    AppTextField* titleField() const { return m_title; }
    AppTextField* locationField() const { return m_location; }
    AppTextField* notesField() const { return m_notes; }
    PickerField* dateField() const { return m_date; }
    PickerField* startField() const { return m_start; }
    PickerField* endField() const { return m_end; }
    AppSelect* visibility() const { return m_visibility; }
    QPushButton* scheduleButton() const { return m_schedule; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Closes the dialog with the result, unless the trimmed title is empty.
    void submit();

signals:
    void submitted(const EventFormResult& result);
    void cancelled();

private:
    explicit EventFormDialog(const Setup& setup);
    QWidget* buildPickers();
    void pickDate();
    void pickTime(bool start);
    void refresh();

    EventFormDialogState m_state;
    QDate m_today;
    AppTextField* m_title;
    PickerField* m_date = nullptr;
    PickerField* m_start = nullptr;
    PickerField* m_end = nullptr;
    AppSelect* m_visibility;
    AppTextField* m_location;
    AppTextField* m_notes;
    QPushButton* m_cancel;
    QPushButton* m_schedule;
};

} // namespace rurevuru
