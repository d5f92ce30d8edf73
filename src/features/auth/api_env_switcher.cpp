/*
 * Counts left-button releases on an undrawn square until there are enough, then creates a menu
 * button inside it that switches the server. m_button doubles as the state: it is null while
 * hidden and set once revealed, and taps, size hint, refresh and menu all branch on it. A menu
 * choice is only written to apiEnvProvider; the label follows through the constructor's watch,
 * which leads to refresh().
 */
#include "features/auth/api_env_switcher.h"

#include "features/auth/auth_choice_menu.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "ui/write_failure.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_popup_menu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace rurevuru {

ApiEnvSwitcher::ApiEnvSwitcher(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("api-env-switcher"));
    // Nothing is drawn, yet the whole square takes the taps.
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kSquare, kSquare);
    // A change of server can arrive before the button exists; refresh() then returns at once, and
    // reveal() reads the current value itself.
    container.watch(apiEnvProvider, this, [this] { refresh(); });
}

QString ApiEnvSwitcher::labelOf(ApiEnv env) const
{
    if (env == ApiEnv::local)
        return QStringLiteral("Local MySQL");
    const QString root = m_container.read(sessionSeamsProvider).siteRoots().production;
    const QString host = QUrl(root).host();
    // QUrl finds no host in a root written without a scheme, so the whole root is shown instead of
    // an empty label.
    return host.isEmpty() ? root : host;
}

AppPopupMenu* ApiEnvSwitcher::shownMenu() const
{
    // The guarded pointer turns null by itself once the menu is destroyed, so this is either a
    // live menu or null.
    return m_menu;
}

QSize ApiEnvSwitcher::sizeHint() const
{
    return m_button != nullptr ? m_button->sizeHint() : QSize(kSquare, kSquare);
}

void ApiEnvSwitcher::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even if the pointer has left it, so
    // the rect test drops drags that end outside.
    if (m_button == nullptr && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        ++m_tapCount;
        // The 19th tap leaves the square hidden and the 20th reveals the button; from then on
        // m_button is set and the count stays at 20.
        if (m_tapCount >= kTapsToReveal)
            reveal();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool ApiEnvSwitcher::eventFilter(QObject* watched, QEvent* event)
{
    // The menu is ours, not the button's: the keys that open a menu open this one.
    if (watched == m_button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            openMenu();
            // Consuming the key keeps the button from acting on it as well; other keys go through
            // to the button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ApiEnvSwitcher::reveal()
{
    m_button = new AppMenuButton(labelOf(m_container.read(apiEnvProvider).get()), IconId("server"), {}, this);
    m_button->setObjectName(QStringLiteral("api-env-button"));
    m_button->setToolTip(QStringLiteral("Server"));
    m_button->setAccessibleName(QStringLiteral("Server"));
    connect(m_button, &QAbstractButton::clicked, this, [this] { openMenu(); });
    m_button->installEventFilter(this);
    // The constructor fixed the size at 48 by 48, which would clip a wider button. The resize
    // event this causes also tells AuthChrome to place its corners again.
    setFixedSize(m_button->sizeHint());
    // A child created after its parent was shown stays hidden until it is shown explicitly.
    m_button->show();
    updateGeometry();
}

void ApiEnvSwitcher::refresh()
{
    if (m_button == nullptr)
        return;
    m_button->setText(labelOf(m_container.read(apiEnvProvider).get()));
    // No layout manages the button, so it is resized by hand to the new label and this widget's
    // fixed size follows.
    m_button->resize(m_button->sizeHint());
    setFixedSize(m_button->sizeHint());
    m_button->update();
}

AppPopupMenu* ApiEnvSwitcher::openMenu()
{
    if (m_button == nullptr)
        return nullptr;
    // While a menu still exists a second request returns it instead of stacking another one on
    // top.
    if (m_menu)
        return m_menu;
    const ApiEnv current = m_container.read(apiEnvProvider).get();
    const QList<ApiEnv> choices = {ApiEnv::local, ApiEnv::production};
    QStringList labels;
    for (ApiEnv env : choices)
        labels.append(labelOf(env));
    QPointer<ApiEnvSwitcher> self(this);
    // Row numbers are positions in choices, so 0 means local and 1 production. The list is
    // captured by value and the widget through a guarded pointer, because the callback runs after
    // this method has returned and may outlive the widget.
    m_menu = openSwitcherMenu(m_button, labels, int(choices.indexOf(current)), [self, choices](int index) {
        if (!self || index < 0 || index >= choices.size())
            return;
        // The choice applies at once; a store that refuses to keep it changes nothing more.
        runWrite(self,
                 WriteFailure::devLog(self->m_container.read(sessionSeamsProvider).log(),
                                      QStringLiteral("The server choice could not be kept")),
                 [&] { self->m_container.read(apiEnvProvider).setEnv(choices[index]); });
    });
    return m_menu;
}

} // namespace rurevuru

#include "moc_api_env_switcher.cpp"
