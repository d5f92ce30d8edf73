/*
 * Draws a turning arc over a full-circle track, computing each frame from the time elapsed since
 * construction. The timer only asks for repaints and runs between the show and hide events, so a
 * hidden spinner costs no frames. The clock keeps going meanwhile, and late or dropped ticks do
 * not slow the turn.
 */
#include "widgets/app_spinner.h"

#include "theme/theme_controller.h"

#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr qreal kStroke = 2;
constexpr double kTurnMs = 1400;
constexpr double kBreathMs = 1333;

} // namespace

AppSpinner::AppSpinner(qreal size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

void AppSpinner::setColorToken(TokenRef token)
{
    m_token = token;
    update();
}

QSize AppSpinner::sizeHint() const
{
    return {int(std::ceil(m_size)), int(std::ceil(m_size))};
}

void AppSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void AppSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void AppSpinner::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke so the line is not clipped at the edges: size 20 gives an 18 by 18
    // box at (1, 1).
    const QRectF box =
        QRectF(0, 0, m_size, m_size).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    const QColor arc = m_token != nullptr ? t.*m_token : t.foreground;
    painter.setPen(QPen(m_token != nullptr ? withOpacity(arc, 0.25) : t.muted, kStroke));
    painter.drawEllipse(box);

    // The arc turns steadily while its length breathes between a short and a long sweep.
    const double elapsed = double(m_clock.elapsed());
    const double rotation = std::fmod(elapsed / kTurnMs, 1.0) * 360.0;
    const double phase = std::fmod(elapsed / kBreathMs, 1.0);
    // Ranges from 30 to 270 degrees: 150 at phase 0, 270 at 0.25 and 30 at 0.75.
    const double sweep = 30.0 + 240.0 * (0.5 + 0.5 * std::sin(phase * 2 * M_PI));
    QPen pen(arc, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt takes sixteenths of a degree and counts anticlockwise, so the minus signs make it run
    // clockwise.
    painter.drawArc(box, int(-rotation * 16), int(-sweep * 16));
}

} // namespace rurevuru

#include "moc_app_spinner.cpp"
