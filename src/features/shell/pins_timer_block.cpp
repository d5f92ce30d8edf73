/*
 * Shows the table timer in an open and a folded form, both built once, with one of them visible at
 * a time. The buttons and the time field hand their actions to the controller through run(), and
 * the watch on the timer calls refresh(), which reads the state back into both forms. The block
 * keeps no time of its own, just whether the timer ran at the last refresh, which the field needs
 * when it gains focus.
 */
#include "features/shell/pins_timer_block.h"

#include "features/shell/pins_timer_input.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kPresetMinutes[] = {1, 5, 10};

// Two is the least width, not a limit: 7 gives "07" and 123 stays "123".
QString twoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

AppIconButton* iconButton(const char* name, const char* icon, const QString& tooltip)
{
    auto* button = new AppIconButton(IconId(icon), tooltip, 30);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

PinsTimerBlock::PinsTimerBlock(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(new QWidget), m_folded(new QWidget)
{
    setObjectName(QStringLiteral("pinsTimer"));
    PinsTimerController& timer = container.watch(pinsTimerProvider, this, [this] { refresh(); });
    // The handlers in both forms capture this pointer, so the controller must live as long as they
    // can be called.
    PinsTimerController* controller = &timer;

    // Both forms have to be built before the first refresh(), which writes to the field, the
    // folded display and both toggles, whichever form is visible; those pointers have no value
    // until then.
    buildOpenForm(controller);
    buildFoldedForm(controller);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::mdLg, space::lg, space::lg);
    column->setSpacing(0);
    column->addWidget(m_open);
    column->addWidget(m_folded);
    refresh();
}

void PinsTimerBlock::buildOpenForm(PinsTimerController* controller)
{
    // Caption, the field, then the actions.
    m_open->setObjectName(QStringLiteral("pinsTimerOpen"));
    auto* caption = new TextLabel(QStringLiteral("Timer"), TextRole::LabelMedium);
    caption->setColorToken(&AppTokens::mutedForeground);
    auto* hide = iconButton("pinsTimerHide", "chevron-down", QStringLiteral("Hide timer"));
    connect(hide, &AppIconButton::clicked, this,
            [this, controller] { run([controller] { controller->setHidden(true); }); });
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(caption, 1, Qt::AlignVCenter);
    top->addWidget(hide);

    // The field's callbacks are plain functions that no disconnect ends with the block, so they
    // check that it still exists before using it.
    QPointer<PinsTimerBlock> self(this);
    // The first callback gets the typed text when the field loses focus, which pressing Return
    // also brings about; the second runs when it gains focus.
    m_input = new PinsTimerInput(
        [self, controller](const QString& text) {
            if (self)
                self->run([controller, text] { controller->commitInput(text); });
        },
        [self, controller] {
            // Entering the field pauses a running timer so the time can be edited. A stopped one
            // must be left alone, because the same toggle would start it.
            if (self && self->m_wasRunning)
                self->run([controller] { controller->toggleRunning(); });
        });

    m_toggle = iconButton("pinsTimerToggle", "play", QStringLiteral("Start timer"));
    auto* clear = iconButton("pinsTimerClear", "rotate-ccw", QStringLiteral("Clear timer"));
    connect(m_toggle, &AppIconButton::clicked, this,
            [this, controller] { run([controller] { controller->toggleRunning(); }); });
    connect(clear, &AppIconButton::clicked, this,
            [this, controller] { run([controller] { controller->clear(); }); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(space::xs);
    actions->addWidget(m_toggle);
    actions->addWidget(clear);
    actions->addStretch(1);
    // One button per preset: 5 is labelled "5m" and named pinsTimerPreset5. The stretch before
    // them pushes the presets to the right.
    for (int minutes : kPresetMinutes) {
        auto* preset = new QPushButton(QString::number(minutes) + QLatin1Char('m'));
        preset->setObjectName(QStringLiteral("pinsTimerPreset%1").arg(minutes));
        setButtonSize(preset, ButtonSize::Small);
        preset->setMinimumWidth(40);
        connect(preset, &QPushButton::clicked, this, [this, controller, minutes] {
            run([controller, minutes] { controller->setPresetMinutes(minutes); });
        });
        actions->addWidget(preset);
    }
    auto* openColumn = new QVBoxLayout(m_open);
    openColumn->setContentsMargins(0, 0, 0, 0);
    openColumn->setSpacing(space::sm);
    openColumn->addLayout(top);
    openColumn->addWidget(m_input);
    openColumn->addLayout(actions);
}

void PinsTimerBlock::buildFoldedForm(PinsTimerController* controller)
{
    m_folded->setObjectName(QStringLiteral("pinsTimerFolded"));
    m_foldedDisplay = new TextLabel;
    m_foldedDisplay->setObjectName(QStringLiteral("pinsTimerDisplay"));
    m_foldedDisplay->setTextFont(roleFont(TypeRole::Title));
    // Digits of equal width keep the time from shifting as it counts.
    m_foldedDisplay->setTabularFigures(true);
    m_foldedToggle = iconButton("pinsTimerFoldedToggle", "play", QStringLiteral("Start timer"));
    auto* show = iconButton("pinsTimerShow", "chevron-up", QStringLiteral("Show timer"));
    connect(m_foldedToggle, &AppIconButton::clicked, this,
            [this, controller] { run([controller] { controller->toggleRunning(); }); });
    connect(show, &AppIconButton::clicked, this,
            [this, controller] { run([controller] { controller->setHidden(false); }); });
    auto* foldedRow = new QHBoxLayout(m_folded);
    foldedRow->setContentsMargins(0, 0, 0, 0);
    foldedRow->setSpacing(space::xs);
    foldedRow->addWidget(m_foldedDisplay, 1, Qt::AlignVCenter);
    foldedRow->addWidget(m_foldedToggle);
    foldedRow->addWidget(show);
}

QString PinsTimerBlock::fmt(std::int64_t ms)
{
    // Negative time counts as zero and part seconds are dropped, so 59999 ms gives "00:59". For
    // 3725000 ms, s is 3725 and h is 1; the remaining 125 seconds make 2 minutes and 5 seconds,
    // hence "01:02:05".
    const std::int64_t s = std::max<std::int64_t>(0, ms) / 1000;
    const std::int64_t h = s / 3600;
    const QString minutesSeconds = twoDigits((s % 3600) / 60) + QLatin1Char(':') + twoDigits(s % 60);
    return h == 0 ? minutesSeconds : twoDigits(h) + QLatin1Char(':') + minutesSeconds;
}

void PinsTimerBlock::refresh()
{
    const PinsTimerController& timer = m_container.read(pinsTimerProvider);
    const PinsTimerState& state = timer.get();
    // Kept for the field's focus callback, which decides by it whether there is anything to pause.
    m_wasRunning = state.running;
    const QString display = fmt(timer.displayMs());
    m_open->setVisible(!state.hidden);
    m_folded->setVisible(state.hidden);
    // The field holds this text back while the user is editing, so a tick does not overwrite what
    // is being typed.
    m_input->setText(display);
    m_foldedDisplay->setText(display);
    const IconId icon(state.running ? "pause" : "play");
    const QString tip = state.running ? QStringLiteral("Pause timer") : QStringLiteral("Start timer");
    // Both toggles are kept alike, so folding or opening the block shows the right icon at once.
    // Icon and tooltip are set only when they differ, which spares the buttons work on ticks that
    // change nothing but the time.
    for (AppIconButton* toggle : {m_toggle, m_foldedToggle}) {
        if (toggle->icon() != icon)
            toggle->setIcon(icon);
        if (toggle->toolTip() != tip)
            toggle->setToolTip(tip);
    }
}

// The shared way for the block's actions to reach the controller, with a failed write reported in
// a snack bar. The result is not used: the display follows the timer's state through refresh(),
// not the outcome of the action.
void PinsTimerBlock::run(const std::function<void()>& action)
{
    runWrite(this, WriteFailure::snackBar(), action);
}

} // namespace rurevuru

#include "moc_pins_timer_block.cpp"
