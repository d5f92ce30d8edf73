/*
 * Paints a menu trigger and runs the popup menu that belongs to it. A click or a key leads to
 * openMenu(), which turns the actions into menu entries and keeps the open menu in m_menu. That
 * pointer blocks a second menu and keeps the trigger highlighted until the closing callback clears
 * it. The choice comes back as an entry index and leaves as the action's id.
 */
#include "widgets/app_menu_button.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "widgets/app_popup_menu.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadX = 12;
constexpr int kGap = 8;
constexpr int kIcon = 16;
constexpr int kChevron = 14;

QFont triggerFont()
{
    return appFont(14, 500);
}

} // namespace

AppMenuButton::AppMenuButton(const QString& label, IconId icon, const QList<AppMenuAction>& actions,
                             QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_actions(actions)
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &AppMenuButton::openMenu);
}

QSize AppMenuButton::sizeHint() const
{
    const QFontMetricsF metrics(triggerFont());
    const int label = int(std::ceil(metrics.horizontalAdvance(text())));
    // The fixed parts add up to 70, so an 80-wide label gives a width of 150; paintEvent() lays
    // out the same parts in the same order.
    return {kPadX + kIcon + kGap + label + kGap + kChevron + kPadX, kHeight};
}

void AppMenuButton::openMenu()
{
    if (m_menu || m_actions.isEmpty())
        return;
    QList<AppMenuEntry> entries;
    // Runs parallel to entries: a divider gets an empty id so that the indexes stay in step. For
    // action a with a divider after it and then action b, the ids are a, empty, b, and choosing
    // index 2 yields b.
    QStringList ids;
    for (const AppMenuAction& action : m_actions) {
        entries.append(AppMenuEntry::plain(action.label, action.icon, action.emphasized, 36));
        ids.append(action.id);
        if (action.dividerAfter) {
            entries.append(AppMenuEntry::divider());
            ids.append(QString());
        }
    }
    AppPopupMenuOptions options;
    options.minWidth = kMenuMinWidth;
    options.gap = 4;
    // The callbacks can run after the button is gone, so they check this pointer first. The ids
    // are captured by value, so setActions() doesn't disturb a menu that is already open.
    QPointer<AppMenuButton> self(this);
    m_menu = AppPopupMenu::open(
        this, entries, options,
        [self, ids](int index) {
            if (self)
                emit self->actionSelected(ids.value(index));
        },
        [self] {
            if (!self)
                return;
            // The menu calls this before it reports the choice, so a slot on actionSelected finds
            // m_menu cleared and may open the menu again.
            self->m_menu = nullptr;
            self->update();
        });
    update();
}

void AppMenuButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppMenuButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppMenuButton::keyPressEvent(QKeyEvent* event)
{
    // These keys open the menu at the press. Space goes to the base class, which clicks the button
    // when the key is released.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openMenu();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void AppMenuButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = m_hovered || isDown() || m_menu;
    QColor fill = active ? tokens.accent : tokens.background;
    // Half a pixel inwards, the one-pixel border falls on whole pixels; the radius of 7.5 on its
    // centre line makes 8 at the outer edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(showsKeyboardFocus(this) ? tokens.ring : tokens.border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 7.5, 7.5);

    const QColor text = active ? tokens.accentForeground : tokens.foreground;
    qreal x = kPadX;
    Icons::paint(painter, QRectF(x, 0, kIcon, height()), m_icon, text, kIcon);
    x += kIcon + kGap;
    const QFont font = triggerFont();
    const QFontMetricsF metrics(font);
    const qreal labelWidth = qMax<qreal>(0, width() - x - kGap - kChevron - kPadX);
    painter.setFont(font);
    painter.setPen(text);
    // The local colour named text hides the button's text(), hence the explicit this.
    drawTextKept(painter, QRectF(x, 0, labelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKept(font, this->text(), labelWidth));
    Icons::paint(painter, QRectF(width() - kPadX - kChevron, 0, kChevron, height()),
                 IconId(IconName::chevronDown), tokens.mutedForeground, kChevron);
}

} // namespace rurevuru

#include "moc_app_menu_button.cpp"
