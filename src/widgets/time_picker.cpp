/*
 * Builds a small panel around a single time field and opens it as an overlay that hands back the
 * chosen time. The OK button and the Enter key both end in the accepted signal, Cancel in the
 * cancelled one, and the overlay helper gets the panel together with the result callback. Times
 * are cut to whole minutes on the way in and on the way out.
 */
#include "widgets/time_picker.h"

#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/picker_overlay.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimeEdit>

#include <utility>

namespace rurevuru {
namespace {

constexpr int kPadding = 16;
constexpr int kWidth = 280;

} // namespace

TimePickerPanel::TimePickerPanel(QTime initial, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timePicker"));
    // With the padding taken off both sides, 280 - 32 = 248 pixels remain for the column.
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);

    auto* title = new TextLabel(QStringLiteral("Select time"), TextRole::TitleSmall);
    title->setTextFont(appFont(14, 600));
    title->setColorToken(&AppTokens::popoverForeground);
    column->addWidget(title);

    m_edit = new QTimeEdit;
    m_edit->setObjectName(QStringLiteral("timePickerEdit"));
    // AM and PM in English whatever the system's language, as every time on screen.
    m_edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_edit->setDisplayFormat(QStringLiteral("hh:mm AP"));
    // Stepping past the end of a section goes round to its start, as from minute 59 to 00.
    m_edit->setWrapping(true);
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMinimumHeight(44);
    m_edit->setCurrentSection(QDateTimeEdit::HourSection);
    // An invalid time has no hour or minute to show, so the field starts at midnight, 12:00 AM.
    setTime(initial.isValid() ? initial : QTime(0, 0));
    // The filter sees key presses before the field does, which is how Enter can be taken as OK.
    m_edit->installEventFilter(this);
    column->addWidget(m_edit);

    // One line: the panel is sized by its hint, which a wrapped text would not grow.
    auto* hint = new TextLabel(QStringLiteral("Type, or step with the arrow keys."), TextRole::BodySmall);
    hint->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(hint);

    m_cancel = appButton(QStringLiteral("Cancel"), {.variant = ButtonVariant::Text});
    m_cancel->setObjectName(QStringLiteral("timePickerCancel"));
    m_ok = appButton(QStringLiteral("OK"), {.variant = ButtonVariant::Filled});
    m_ok->setObjectName(QStringLiteral("timePickerOk"));
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    connect(m_cancel, &QPushButton::clicked, this, &TimePickerPanel::cancelled);
    // The time is read at the moment of the click, so the signal carries what the field holds
    // then.
    connect(m_ok, &QPushButton::clicked, this, [this] { emit accepted(time()); });
    // Giving the panel the focus puts it in the field, ready for typing.
    setFocusProxy(m_edit);
}

QTime TimePickerPanel::time() const
{
    const QTime shown = m_edit->time();
    // Built from hour and minute alone, so seconds are zero and results compare equal by the
    // minute.
    return QTime(shown.hour(), shown.minute());
}

void TimePickerPanel::setTime(QTime time)
{
    m_edit->setTime(QTime(time.hour(), time.minute()));
}

bool TimePickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Takes in text that is still being typed, so that the time read next includes it.
            m_edit->interpretText();
            emit accepted(time());
            // The key is used up here; neither the field nor a parent widget acts on it again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimePickerPanel::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).popover);
}

void TimePickerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline lies over the panel outside the column layout, so it must follow the size by
    // hand.
    m_outline->cover();
}

OverlayLayer* showTimePicker(QWidget* context, QTime initial,
                             std::function<void(std::optional<QTime>)> onResult)
{
    return openPickerOverlay<TimePickerPanel, QTime>(context, new TimePickerPanel(initial),
                                                     std::move(onResult));
}

} // namespace rurevuru

#include "moc_time_picker.cpp"
