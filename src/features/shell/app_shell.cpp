#include "features/shell/app_shell.h"

#include "features/public/public_site_chrome.h"
#include "features/shell/app_shell_state.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/theme_controller.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

AppShell::AppShell(StateContainer& container, QWidget* pages, QWidget* parent)
    : QWidget(parent), m_container(container), m_pages(pages), m_state(new AppShellState(container, this)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("appShell"));
    // The shell takes the focus when nothing else has it, so that the shortcuts work at once.
    setFocusPolicy(Qt::ClickFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    container.watch(authProvider, this, [this] { refresh(); });
    container.watch(routerProvider, this, [this] { refresh(); });
    container.watch(mobileSidebarOpenProvider, this, [this] { refreshDrawers(); });
    container.watch(mobilePinsOpenProvider, this, [this] { refreshDrawers(); });
    container.watch(syncNoticesProvider, this, [this] { showSyncNotices(); });
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, this, [this] { refreshDrawers(); });
    refresh();
    // Told before the shell was made (the first flush after start): shown once it shows.
    QTimer::singleShot(0, this, [this] { showSyncNotices(); });
}

// A change that cannot be synced is told once, over whatever page shows; what the server
// refused can be sent again from there.
void AppShell::showSyncNotices()
{
    Value<QList<SyncNotice>>& notices = m_container.read(syncNoticesProvider);
    const QList<SyncNotice> waiting = notices.get();
    if (waiting.isEmpty())
        return;
    notices.set({});
    for (const SyncNotice& notice : waiting) {
        if (!notice.offersSendAgain) {
            showSnackBar(this, notice.text);
            continue;
        }
        QPointer<AppShell> self(this);
        showSnackBar(this, notice.text,
                     {QStringLiteral("Send again"), [self, notice] {
                          if (self && self->m_container.contains(syncControllerProvider))
                              self->m_container.read(syncControllerProvider).get().sendAgain(notice);
                      }});
    }
}

void AppShell::refresh()
{
    // While the session reloads it keeps the account it had.
    const auto& latest = m_container.read(authProvider).state().latest();
    const bool signedIn = latest && latest->has_value();
    const bool mobile = isMobileLayout(this);
    m_state->frameBuilt(m_container.read(routerProvider).location().path, mobile);
    showBody(!signedIn ? Body::Public : mobile ? Body::Mobile : Body::Desktop);
}

void AppShell::showBody(Body body)
{
    if (body == m_body)
        return;
    // The focus stays where it was when the page area moves to the other frame.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    releasePages();
    m_body = body;
    QWidget* frame = nullptr;
    if (body == Body::Desktop) {
        // Made inside the shell, so that the frame is styled once, as it is made.
        m_desktop = new DesktopShell(m_container, *m_state, this);
        m_desktop->setPage(m_pages);
        frame = m_desktop;
    } else if (body == Body::Mobile) {
        StateContainer& c = m_container;
        MobileShell::Callbacks callbacks{[&c] { c.read(mobileSidebarOpenProvider).set(false); },
                                         [&c] { c.read(mobilePinsOpenProvider).set(false); }};
        m_mobile = new MobileShell(m_container, *m_state, std::move(callbacks), this);
        m_mobile->setPage(m_pages);
        refreshDrawers();
        frame = m_mobile;
    } else {
        m_public = new PublicSiteChrome(m_container, this);
        m_public->setPage(m_pages);
        frame = m_public;
    }
    m_layout->addWidget(frame);
    frame->show();
    if (focus && m_pages->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
    else if (focus || QApplication::focusWidget() == nullptr)
        focusFrameLater();
}

bool AppShell::makeNextPart()
{
    return m_desktop != nullptr && m_desktop->makeNextPart();
}

void AppShell::releasePages()
{
    // The page area moves to the new frame as it is: its pages keep their state.
    if (m_desktop) {
        m_desktop->takePage();
        m_desktop->deleteLater();
        m_desktop = nullptr;
    }
    if (m_mobile) {
        m_mobile->takePage();
        m_mobile->deleteLater();
        m_mobile = nullptr;
    }
    if (m_public) {
        m_public->setPage(nullptr);
        m_public->deleteLater();
        m_public = nullptr;
    }
    if (m_pages->parentWidget() == this)
        m_layout->removeWidget(m_pages);
    m_pages->setParent(this);
}

void AppShell::refreshDrawers()
{
    if (!m_mobile)
        return;
    m_mobile->setScrimColor(tokensFor(this).scrim);
    m_mobile->setDrawers(m_container.read(mobileSidebarOpenProvider).get(),
                         m_container.read(mobilePinsOpenProvider).get());
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void AppShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusFrameLater();
}

void AppShell::focusFrameLater()
{
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (isVisible() && (focus == nullptr || focus == this || !focus->isVisible()))
            setFocus(Qt::OtherFocusReason);
    });
}

} // namespace rurevuru

#include "moc_app_shell.cpp"
