/*
 * Lays the page content out edge to edge and floats three controls over its top corners. The
 * controls are outside the layout, so placeCorners() has to run again whenever a size it reads
 * changes: when the frame resizes, when the language changes and when the server chooser grows.
 * Language choices go to localeProvider and come back through the watch, which updates the
 * switcher.
 */
#include "features/auth/auth_chrome.h"

#include "features/auth/api_env_switcher.h"
#include "features/auth/locale_switcher.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "theme/theme_controller.h"
#include "ui/theme_toggle_button.h"
#include "ui/write_failure.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

AuthChrome::AuthChrome(StateContainer& container, QWidget* content, QWidget* parent)
    : QWidget(parent), m_container(container), m_content(content)
{
    setObjectName(QStringLiteral("auth-chrome"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);

    // The callback uses controls created further down, so it is meant for changes that come after
    // construction.
    LocaleController& locale = container.watch(localeProvider, this, [this] {
        m_locale->setPreference(m_container.read(localeProvider).get());
        placeCorners();
    });
    m_server = new ApiEnvSwitcher(container, this);
    m_locale = new LocaleSwitcher(locale.get(), this);
    m_toggle = new ThemeToggleButton(container, this);
    connect(m_locale, &LocaleSwitcher::localeChosen, this, [this](const QString& code) {
        // The language applies at once; a store that refuses to keep it changes nothing more.
        runWrite(this,
                 WriteFailure::devLog(m_container.read(sessionSeamsProvider).log(),
                                      QStringLiteral("The language could not be kept")),
                 [&] { m_container.read(localeProvider).setLocale(code); });
    });
    // The chooser can change size while the frame keeps its own, so resizeEvent() alone would miss
    // it.
    m_server->installEventFilter(this);
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, this, qOverload<>(&QWidget::update));
    placeCorners();
}

void AuthChrome::paintEvent(QPaintEvent*)
{
    // Colours are looked up at each paint, so the update() connected to themeChanged is enough to
    // switch them.
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), isDarkTheme(this) ? tokens.background : tokens.muted);
}

void AuthChrome::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCorners();
}

bool AuthChrome::eventFilter(QObject* watched, QEvent* event)
{
    // The chooser grows into a button once revealed.
    if (watched == m_server && event->type() == QEvent::Resize)
        placeCorners();
    // The resize is only observed, not consumed, so the chooser still handles it.
    return QWidget::eventFilter(watched, event);
}

void AuthChrome::placeCorners()
{
    m_server->move(kInset, kInset);
    m_locale->resize(m_locale->sizeHint());
    // Works from right to left, since the switcher's place depends on the toggle's. In a frame 400
    // wide, right is 384; a toggle 40 wide lands at 344 and a switcher 100 wide at 232.
    const int right = width() - kInset;
    m_toggle->move(right - m_toggle->width(), kInset);
    m_locale->move(m_toggle->x() - kGap - m_locale->width(), kInset);
    // The content covers the same area as a sibling, so the controls are raised to stay visible
    // and receive clicks.
    m_server->raise();
    m_locale->raise();
    m_toggle->raise();
}

} // namespace rurevuru

#include "moc_auth_chrome.cpp"
