#include "theme/theme_controller.h"

#include "platform/clock.h"
#include "platform/timer_source.h"
#include "theme/app_fonts.h"
#include "theme/app_style.h"
#include "theme/focus_ring.h"
#include "theme/return_presses_button.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace rurevuru {

// A picture of a window in its old look, laid over the window and fading out.
class ThemeFadeOverlay : public QWidget
{
public:
    ThemeFadeOverlay(QWidget* window, QPixmap picture) : QWidget(window), m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        raise();
        show();
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1.0;
};

namespace {

ThemeController* g_instance = nullptr;

const ThemeData& defaultTheme()
{
    static const ThemeData theme = AppTheme::light();
    return theme;
}

const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

TimerSource& systemTimers()
{
    static QtTimerSource timers;
    return timers;
}

} // namespace

ThemeController::ThemeController(QObject* parent) : ThemeController(systemClock(), systemTimers(), parent) {}

ThemeController::ThemeController(const Clock& clock, TimerSource& timers, QObject* parent)
    : QObject(parent), m_clock(clock), m_frames(timers.periodic())
{
    m_theme = AppTheme::light();
    m_fromTokens = m_theme.tokens;
    g_instance = this;
}

ThemeController::~ThemeController()
{
    dropOverlays();
    if (g_instance == this)
        g_instance = nullptr;
}

ThemeController* ThemeController::instance()
{
    return g_instance;
}

void ThemeController::setAppearance(Brightness brightness, std::optional<QColor> accent, bool animate)
{
    setTheme(brightness == Brightness::Dark ? AppTheme::dark(accent) : AppTheme::light(accent), animate);
}

bool ThemeController::isAnimating() const
{
    return m_frames->isActive();
}

double ThemeController::progress() const
{
    if (!m_frames->isActive())
        return 1.0;
    // The wall clock may be set back while the change runs.
    return qBound(0.0, double(m_clock.wallMillis() - m_startedMs) / kTransitionMs, 1.0);
}

AppTokens ThemeController::displayedTokens() const
{
    return m_fromTokens.lerp(m_theme.tokens, progress());
}

void ThemeController::setTheme(const ThemeData& theme, bool animate)
{
    const AppTokens shown = displayedTokens();
    dropOverlays();
    m_frames->stop();
    const bool changed = !(theme == m_theme);
    if (animate && changed)
        coverWindows();
    m_fromTokens = animate ? shown : theme.tokens;
    m_theme = theme;
    apply();
    emit themeChanged();
    if (animate && changed) {
        m_startedMs = m_clock.wallMillis();
        m_frames->start(std::chrono::milliseconds(kFrameMs), [this] { step(); });
    }
    emit tokensChanged();
}

void ThemeController::step()
{
    const double t = progress();
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (overlay)
            overlay->setOpacity(1.0 - t);
    }
    if (t >= 1.0) {
        m_frames->stop();
        m_fromTokens = m_theme.tokens;
        dropOverlays();
    }
    emit tokensChanged();
}

void ThemeController::coverWindows()
{
    if (!m_applyToApp || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip ||
            window->windowType() == Qt::Popup || window->width() <= 0)
            continue;
        m_overlays.append(new ThemeFadeOverlay(window, window->grab()));
    }
}

void ThemeController::dropOverlays()
{
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (overlay)
            delete overlay.data();
    }
    m_overlays.clear();
}

void ThemeController::apply()
{
    if (!m_applyToApp)
        return;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;
    loadAppFonts();
    if (qobject_cast<AppStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new AppStyle);
    FocusRing::install();
    ReturnPressesButton::install();
    QApplication::setFont(AppTheme::applicationFont());
    QApplication::setPalette(AppTheme::palette(m_theme));
    QString folder = imageFolder();
    if (!folder.isEmpty() && !AppTheme::writeSheetImages(m_theme, folder))
        folder.clear();
    app->setStyleSheet(AppTheme::styleSheet(m_theme, folder));
}

QString ThemeController::imageFolder()
{
    if (!m_imageFolder.isEmpty())
        return m_imageFolder;
    if (!m_temporaryImages)
        m_temporaryImages = std::make_unique<QTemporaryDir>();
    return m_temporaryImages->isValid() ? m_temporaryImages->path() : QString();
}

const ThemeData& themeFor(const QWidget*)
{
    if (ThemeController* controller = ThemeController::instance())
        return controller->theme();
    return defaultTheme();
}

const AppTokens& tokensFor(const QWidget* widget)
{
    return themeFor(widget).tokens;
}

bool isDarkTheme(const QWidget* widget)
{
    return themeFor(widget).isDark();
}

bool isMobileLayoutWidth(qreal width)
{
    return width < 1024.0;
}

bool isMobileLayout(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    return isMobileLayoutWidth(widget->window()->width());
}

} // namespace rurevuru

#include "moc_theme_controller.cpp"
