/*
 * Collects the details of a new calendar event in a form and hands them over once, without storing
 * anything itself. Edits flow from the fields into one state object, and refresh carries the state
 * back to the pickers and the Schedule button. Confirming or cancelling just emits a signal; the
 * static open wraps the form in a dialog and turns those signals into the caller's result. Date
 * and time choices arrive later through callbacks, which first check that the form still exists.
 */
#include "features/calendar/event_form_dialog.h"

#include "theme/spacing.h"
#include "ui/text_field_checks.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/date_picker.h"
#include "widgets/picker_field.h"
#include "widgets/time_picker.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {
namespace {

// The personal choice carries an empty string as its value, and the constructor's change handler
// maps that back to no campaign. A campaign named Ash is listed as "Shared-Ash party".
QList<AppSelectOption> visibilityOptions(const std::vector<Campaign>& campaigns)
{
    QList<AppSelectOption> options{{QString(), QStringLiteral("Personal-only me")}};
    for (const Campaign& campaign : campaigns)
        options.append({campaign.uuid, QStringLiteral("Shared-") + campaign.name + QStringLiteral(" party")});
    return options;
}

// Two equal halves, 12 apart, tops aligned; right may be null (an empty half).
QWidget* halves(QWidget* left, QWidget* right)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::lg);
    layout->addWidget(left, 1, Qt::AlignTop);
    // The empty widget takes the second share of the stretch; without it a lone left field would
    // spread over the full row.
    layout->addWidget(right ? right : new QWidget, 1, Qt::AlignTop);
    return row;
}

} // namespace

// Copies what it needs from the setup, which therefore only has to live for the call. The widgets
// have to exist before the closing refresh, which writes to the pickers and to the Schedule
// button.
EventFormDialog::EventFormDialog(const Setup& setup) : m_today(setup.today)
{
    setObjectName(QStringLiteral("eventFormDialog"));
    // Without a given date the form starts on today. Today is also kept apart from the chosen day,
    // since the date picker is given both.
    m_state.day = setup.date.value_or(setup.today);
    m_state.campaignUuid = setup.campaignUuid;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    AppTextFieldOptions title;
    title.label = QStringLiteral("Title");
    title.hint = QStringLiteral("Session 4-The Lost Mine");
    title.autofocus = true;
    m_title = new AppTextField(title);
    m_title->setObjectName(QStringLiteral("eventTitle"));
    // The limit also cuts what is pasted, not only what is typed, and says so at the field.
    limitFieldText(m_title, EventFormDialogState::kTextLimit);
    column->addWidget(m_title);

    column->addWidget(buildPickers());

    AppSelect::Options visibility;
    visibility.label = QStringLiteral("Visibility");
    visibility.placeholder = QStringLiteral("Select a campaign");
    visibility.description = QStringLiteral("Campaign events are visible to everyone in that campaign.");
    // No campaign becomes the empty string, the value of the personal option, so that option
    // starts selected.
    visibility.value = m_state.campaignUuid.value_or(QString());
    m_visibility = new AppSelect(visibilityOptions(setup.campaigns), visibility);
    m_visibility->setObjectName(QStringLiteral("eventVisibility"));
    column->addWidget(m_visibility);

    AppTextFieldOptions location;
    location.label = QStringLiteral("Location");
    location.hint = QStringLiteral("Discord, table, etc.");
    m_location = new AppTextField(location);
    m_location->setObjectName(QStringLiteral("eventLocation"));
    limitFieldText(m_location, EventFormDialogState::kTextLimit);
    column->addWidget(m_location);

    AppTextFieldOptions notes;
    notes.label = QStringLiteral("Prep notes");
    notes.hint = QStringLiteral("Quick prep. Full session log is on Session notes after you schedule.");
    notes.minLines = 3;
    notes.maxLines = 4;
    m_notes = new AppTextField(notes);
    m_notes->setObjectName(QStringLiteral("eventNotes"));
    column->addWidget(m_notes);

    // These two are made here but not added to the form's column: open passes them to the dialog
    // as its actions, outside the fields that scroll.
    m_cancel = appButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("eventCancel"));
    m_schedule = appButton(QStringLiteral("Schedule"), {.variant = ButtonVariant::Filled});
    m_schedule->setObjectName(QStringLiteral("eventSchedule"));

    // Each change of the title also runs refresh, so the Schedule button follows while the user
    // types.
    connect(m_title, &AppTextField::textChanged, this, [this](const QString& text) {
        m_state.title = text;
        refresh();
    });
    connect(m_location, &AppTextField::textChanged, this,
            [this](const QString& text) { m_state.location = text; });
    connect(m_notes, &AppTextField::textChanged, this, [this](const QString& text) { m_state.notes = text; });
    connect(m_visibility, &AppSelect::changed, this, [this](const QVariant& value) {
        const QString uuid = value.toString();
        // An empty choice is stored as no value and not as an empty uuid: the personal scope of
        // the calendar keeps only events whose campaign is absent, and an empty uuid would count
        // as present.
        m_state.campaignUuid = uuid.isEmpty() ? std::nullopt : std::optional<QString>(uuid);
        m_visibility->setValue(uuid);
    });
    // Submitting from the title field goes round the Schedule button and its disabled state, which
    // is why submit checks the state again.
    connect(m_title, &AppTextField::submitted, this, &EventFormDialog::submit);
    connect(m_schedule, &QPushButton::clicked, this, &EventFormDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &EventFormDialog::cancelled);
    // Gives the pickers their first texts, as they were built with empty values, and sets whether
    // Schedule can be pressed from the start.
    refresh();
}

QWidget* EventFormDialog::buildPickers()
{
    m_date = new PickerField(QStringLiteral("Date"), QString(), IconId("calendar"));
    m_date->setObjectName(QStringLiteral("eventDate"));
    m_start = new PickerField(QStringLiteral("Start"), QString(), IconId("clock"));
    m_start->setObjectName(QStringLiteral("eventStart"));
    m_end = new PickerField(QStringLiteral("End"), QString(), IconId("clock"));
    m_end->setObjectName(QStringLiteral("eventEnd"));
    connect(m_date, &PickerField::tapped, this, &EventFormDialog::pickDate);
    connect(m_start, &PickerField::tapped, this, [this] { pickTime(true); });
    connect(m_end, &PickerField::tapped, this, [this] { pickTime(false); });

    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::xl);
    rows->addWidget(halves(m_date, m_start));
    rows->addWidget(halves(m_end, nullptr));
    return box;
}

// The picker answers through a callback that may run after this form is gone, so the callback
// holds a guarded pointer that turns null with it. An answer without a date leaves the chosen day
// as it was.
void EventFormDialog::pickDate()
{
    QPointer<EventFormDialog> self(this);
    showDatePicker(this, m_state.day, m_today, [self](std::optional<QDate> date) {
        if (!self || !date)
            return;
        self->m_state.day = *date;
        self->refresh();
    });
}

// Serves both time fields. The flag is copied into the callback, so the answer goes to the field
// that was tapped, and an answer without a time changes neither.
void EventFormDialog::pickTime(bool start)
{
    QPointer<EventFormDialog> self(this);
    showTimePicker(this, start ? m_state.start : m_state.end, [self, start](std::optional<QTime> time) {
        if (!self || !time)
            return;
        (start ? self->m_state.start : self->m_state.end) = *time;
        self->refresh();
    });
}

// Carries the state to the widgets, never the other way. Code that changes the day or a time has
// to call it afterwards, or the field keeps showing the old value.
void EventFormDialog::refresh()
{
    m_schedule->setEnabled(m_state.canSchedule());
    m_date->setValue(EventFormDialogState::dateFmt(m_state.day));
    m_start->setValue(EventFormDialogState::timeFmt(m_state.start));
    m_end->setValue(EventFormDialogState::timeFmt(m_state.end));
}

// Emits the result and leaves closing to the listener. While the state cannot be scheduled it does
// nothing, and the form stays as it is.
void EventFormDialog::submit()
{
    if (!m_state.canSchedule())
        return;
    emit submitted(m_state.pop());
}

AppDialog* EventFormDialog::open(QWidget* context, const Setup& setup,
                                 std::function<void(std::optional<EventFormResult>)> onResult)
{
    // The body comes first because the dialog's options need its two buttons.
    auto* body = new EventFormDialog(setup);
    AppDialog::Options options;
    options.description = QStringLiteral(
        "Leave campaign empty for a personal event, or pick a campaign to share with that party.");
    options.actions = {body->m_cancel, body->m_schedule};
    // On a short window only the fields scroll: the title and Cancel / Schedule stay in view.
    options.banded = true;
    auto* dialog = new AppDialog(QStringLiteral("New event"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("eventFormAppDialog"));

    // Both handlers hold a copy of this object, so it outlasts the call. Scheduling passes the
    // record to accept and Cancel goes to dismiss.
    const AppDialogResult<EventFormResult> result(dialog, context, std::move(onResult));
    connect(body, &EventFormDialog::submitted, dialog,
            [result](const EventFormResult& record) { result.accept(record); });
    connect(body, &EventFormDialog::cancelled, dialog, [result] { result.dismiss(); });
    // Opened after both connections are made, so no signal of the form can be missed.
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_event_form_dialog.cpp"
