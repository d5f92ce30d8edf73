/*
 * Shows the table's timer with its controls: start or pause, reset, minute presets, copying to the
 * sidebar and a lock. The card keeps no time of its own; it reads the timer controller at each
 * refresh, and the lock flag lives in the page state. Start, reset and the presets change the
 * controller through one helper that handles a failed write, while copying goes through the page
 * state's own function. A full refresh updates icons, tooltips, badge and time, and a lighter one
 * updates only the time. Nothing here listens to the controller, so one of the two has to be
 * called for a timer change to show.
 */
#include "features/sessions/table_timer_card.h"

#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "state/pins_timer_controller.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/tabular_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace rurevuru {

namespace {

constexpr int kPresetMinutes[] = {1, 5, 10};
constexpr int kFaceHeight = 72;

// Used for both measuring and painting, so the width hint always fits the font drawn.
QFont faceFont()
{
    // The clock is set between two text roles, at the size its design gives it.
    return appFont(32, 600);
}

} // namespace

TimerIconButton::TimerIconButton(IconId icon, const QString& tooltip, QWidget* parent)
    : AppIconButton(icon, tooltip, 32, parent)
{
    setGlyphSize(16);
}

TimerFace::TimerFace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sessionTimerDisplay"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The rounded box leaves the corners unpainted, so the widget must not claim to cover its
    // whole area; the parent's background has to show there.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Equal text returns early, so refreshing more often than the shown time changes costs no repaint.
void TimerFace::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The time is painted rather than held by a label, so assistive tools can read it only from
    // here.
    setAccessibleName(text);
    update();
}

QSize TimerFace::sizeHint() const
{
    // Measured from a fixed sample with three minute digits instead of the current text, so the
    // hint stays the same while the time runs and when it passes from 99 to 100 minutes.
    return {int(tabularTextWidth(faceFont(), QStringLiteral("000:00"))) + 2 * space::xl, kFaceHeight};
}

void TimerFace::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    // Halfway between the muted and card colours, the same mix an unselected signal tile uses.
    painter.fillPath(box, lerpColor(tokens.muted, tokens.card, 0.5));
    painter.setPen(tokens.foreground);
    paintTabularText(painter, faceFont(), QRectF(rect()), m_text, Qt::AlignHCenter);
}

// The order matters: the badge and lock button exist before the card that takes them, and
// buildBody creates the face and toggle that refresh uses.
TableTimerCard::TableTimerCard(PinsTimerController& timer, SessionDetailScreenState& state, QWidget* parent)
    : QWidget(parent), m_timer(timer), m_state(state)
{
    setObjectName(QStringLiteral("tableTimerCard"));
    m_locked = new TextLabel(QStringLiteral("LOCKED"), TextRole::LabelMedium);
    m_locked->setObjectName(QStringLiteral("timerLockedBadge"));
    // A badge in the overline's size and spacing, at the weight of the label role it sits beside.
    m_locked->setTextFont(appFont(11, 500, 0.4));
    m_locked->setColorToken(&AppTokens::mutedForeground);
    m_lock = new TimerIconButton(IconId("lock"), QStringLiteral("Lock from players"));
    m_lock->setObjectName(QStringLiteral("timerLock"));
    connect(m_lock, &QAbstractButton::clicked, this, [this] {
        // Changes only the flag in the page state and makes no timer write, so it does not go
        // through run; refresh then shows the new state.
        m_state.lockedFromPlayers = !m_state.lockedFromPlayers;
        refresh();
    });
    m_card = new SessionCard(QStringLiteral("Table timer"),
                             QStringLiteral("Visible to everyone on this session. Start a stopwatch or set a "
                                            "countdown-it stays in sync for the whole table. Copy it to your "
                                            "sidebar timer anytime."),
                             buildBody(), m_lock, m_locked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Sets the icons, tooltips, badge and time that were left at their starting values above. It
    // comes after the card is built because showing a badge that still had no parent would open it
    // as a window of its own.
    refresh();
}

// Creates m_face and m_toggle, which every later refresh relies on. The reset, copy and preset
// buttons are not kept, since their look never changes.
QWidget* TableTimerCard::buildBody()
{
    m_face = new TimerFace;
    m_toggle = new TimerIconButton(IconId("play"), QStringLiteral("Start"));
    m_toggle->setObjectName(QStringLiteral("timerToggle"));
    auto* reset = new TimerIconButton(IconId("rotate-ccw"), QStringLiteral("Reset"));
    reset->setObjectName(QStringLiteral("timerReset"));
    auto* copy = new TimerIconButton(IconId("copy"), QStringLiteral("Copy to sidebar timer"));
    copy->setObjectName(QStringLiteral("timerCopy"));
    // The same button starts and pauses; the controller decides which from its own state, so the
    // icon shown has no say in it.
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { run([this] { m_timer.toggleRunning(); }); });
    connect(reset, &QAbstractButton::clicked, this, [this] { run([this] { m_timer.clear(); }); });
    connect(copy, &QAbstractButton::clicked, this,
            [this] { SessionDetailScreenState::copyTimerToSidebar(this, m_timer); });

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(space::xs);
    controls->addWidget(m_toggle);
    controls->addWidget(reset);
    controls->addWidget(copy);
    controls->addStretch(1);
    for (int minutes : kPresetMinutes) {
        auto* preset = new QPushButton(QString::number(minutes) + QLatin1Char('m'));
        preset->setObjectName(QStringLiteral("timerPreset%1").arg(minutes));
        setButtonVariant(preset, ButtonVariant::Text);
        setButtonSize(preset, ButtonSize::Small);
        // The minutes are captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(preset, &QPushButton::clicked, this,
                [this, minutes] { run([this, minutes] { m_timer.setPresetMinutes(minutes); }); });
        controls->addWidget(preset);
    }

    auto* inner = new QWidget;
    // On a wide card the face and controls stop growing at this width, and the stretch after them
    // in the row takes the rest, which keeps them at the left.
    inner->setMaximumWidth(kBodyWidth);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    column->addWidget(m_face);
    column->addLayout(controls);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return body;
}

// Either condition is enough: a timer whose source is "remote" counts as locked even when the
// page's flag is off.
bool TableTimerCard::isLocked() const
{
    return m_state.lockedFromPlayers || m_timer.get().source == QLatin1String("remote");
}

// Call it when the timer starts, stops or changes source, or when the lock flag changes. For the
// passing of time alone refreshTime is enough.
void TableTimerCard::refresh()
{
    const PinsTimerState& timer = m_timer.get();
    // The toggle shows what a click will do, so a running timer has the pause icon. The lock
    // differs: its icon shows the present state and its tooltip names the action.
    const IconId toggleIcon(timer.running ? "pause" : "play");
    // An icon is set only when it differs, so repeated refreshes leave the button alone.
    if (m_toggle->icon() != toggleIcon)
        m_toggle->setIcon(toggleIcon);
    m_toggle->setToolTip(timer.running ? QStringLiteral("Pause") : QStringLiteral("Start"));
    const bool locked = isLocked();
    m_locked->setVisible(locked);
    const IconId lockIcon(locked ? "lock" : "lock-open");
    if (m_lock->icon() != lockIcon)
        m_lock->setIcon(lockIcon);
    m_lock->setToolTip(locked ? QStringLiteral("Unlock for players") : QStringLiteral("Lock from players"));
    refreshTime();
}

void TableTimerCard::refreshTime()
{
    // The face itself drops a text equal to the one shown, so this can be called at any rate.
    m_face->setText(SessionDetailScreenState::timerDisplay(m_timer.displayMs()));
}

// The common path for the buttons that change the timer, with a snack bar as the way a failed
// write is reported. It does not refresh the card afterwards.
void TableTimerCard::run(const std::function<void()>& action)
{
    runWrite(this, WriteFailure::snackBar(), action);
}

} // namespace rurevuru

#include "moc_table_timer_card.cpp"
