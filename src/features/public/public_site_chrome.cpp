/*
 * Frames a routed page with a painted top bar that holds the wordmark and the theme toggle.
 * setPage() swaps the page below the bar, and an event filter on the wordmark turns a left click
 * into a move to /login.
 */
#include "features/public/public_site_chrome.h"

#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"
#include "ui/theme_toggle_button.h"
#include "widgets/auth_wordmark.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

class TopBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tokens are looked up at each paint, so no colour is kept from an earlier theme.
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.fillRect(rect(), t.background);
        painter.fillRect(QRect(0, height() - 1, width(), 1), t.border);
    }
};

} // namespace

PublicSiteChrome::PublicSiteChrome(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_bar(new TopBar(this)), m_wordmark(new AuthWordmark(AuthWordmarkSize::md, m_bar)),
      m_toggle(new ThemeToggleButton(container, m_bar)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("public-site-chrome"));
    m_bar->setObjectName(QStringLiteral("public-top-bar"));
    m_bar->setFixedHeight(kBarHeight);
    auto* bar = new QHBoxLayout(m_bar);
    // The bottom margin of 1 keeps the contents off the border line that TopBar paints in its last
    // row: 55 of the 56 are left for them.
    bar->setContentsMargins(space::xxl, 0, space::xl, 1);
    bar->addWidget(m_wordmark, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addWidget(m_toggle, 0, Qt::AlignVCenter);
    m_wordmark->setObjectName(QStringLiteral("public-wordmark"));
    m_wordmark->setCursor(Qt::PointingHandCursor);
    m_wordmark->installEventFilter(this);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
}

void PublicSiteChrome::setPage(QWidget* page)
{
    if (page == m_page)
        return;
    // A page that has been given another parent since is no longer this layout's to remove.
    if (m_page != nullptr && m_page->parentWidget() == this) {
        m_layout->removeWidget(m_page);
    }
    m_page = page;
    if (m_page != nullptr) {
        m_layout->addWidget(m_page, 1);
        // Qt hides a widget when it gets a new parent, so the page has to be shown again.
        m_page->show();
    }
}

bool PublicSiteChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wordmark && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that was pressed, even when the pointer has left it;
        // the check on the position drops such a release.
        if (mouse->button() == Qt::LeftButton && m_wordmark->rect().contains(mouse->position().toPoint())) {
            goTo(this, QStringLiteral("/login"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_public_site_chrome.cpp"
