/*
 * Paints a square icon button that switches between the light and the dark theme. A click runs
 * toggle, which stores the opposite of the theme in effect through runWrite. The icon is not kept
 * as state: paintEvent asks iconName each time, so the repaint connected to themeChanged is what
 * brings the other icon up.
 */
#include "ui/theme_toggle_button.h"

#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "ui/write_failure.h"

#include <QPainter>

namespace rurevuru {

ThemeToggleButton::ThemeToggleButton(StateContainer& container, QWidget* parent)
    : PaintedButton(parent), m_container(container)
{
    setObjectName(QStringLiteral("theme-toggle"));
    setFixedSize(kSize, kSize);
    setToolTip(QStringLiteral("Toggle theme"));
    setAccessibleName(QStringLiteral("Toggle theme"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &ThemeToggleButton::toggle);
    // Without a controller there is nothing to connect to, and the button still works but gets no
    // repaint from a theme change.
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, this, qOverload<>(&QWidget::update));
}

QString ThemeToggleButton::iconName() const
{
    return isDarkTheme(this) ? QStringLiteral("sun") : QStringLiteral("moon");
}

void ThemeToggleButton::toggle()
{
    // The theme changes on screen whatever happens; only keeping it can fail.
    runWrite(this,
             WriteFailure::devLog(m_container.read(sessionSeamsProvider).log(),
                                  QStringLiteral("The theme could not be kept")),
             [this] {
                 // The theme is asked for at the press: dark in effect stores light, anything else
                 // stores dark.
                 m_container.read(themeModeProvider)
                     .setMode(isDarkTheme(this) ? ThemeMode::light : ThemeMode::dark);
             });
}

// The fill goes first because the icon lies over it, and both take the same `active` so that their
// colours match.
void ThemeToggleButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    paintFill(painter, tokens, active);
    Icons::paint(painter, QRectF(rect()), IconId(iconName()),
                 glyphColor(active ? tokens.accentForeground : tokens.foreground), 16);
}

} // namespace rurevuru

#include "moc_theme_toggle_button.cpp"
