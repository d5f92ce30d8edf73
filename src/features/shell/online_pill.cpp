/*
 * Draws the connection state and the pending count as a pill-shaped button, and opens or closes an
 * overlay panel from it. A change in either watched provider leads to refresh, which rereads both
 * and derives the label, tooltip and accessible name again; sizeHint and paintEvent then work from
 * the stored label. The overlay is held by a guarded pointer, and a second click, hiding and
 * destruction all close it through closePanel.
 */
#include "features/shell/online_pill.h"

#include "features/shell/sync_status_panel.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/extra_colors.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/overlay_host.h"

#include <QKeyEvent>
#include <QPainter>

namespace rurevuru {

namespace {

// sizeHint adds these widths up and paintEvent takes the same ones off again, so both follow a
// change here.
constexpr int kDot = 7;
constexpr int kGap = 6;
constexpr int kSidePadding = 10;

QFont labelFont()
{
    return roleFont(TypeRole::CaptionBold);
}

QString changes(int pending)
{
    return QString::number(pending) + (pending == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
}

} // namespace

OnlinePill::OnlinePill(StateContainer& container, QWidget* parent)
    : QAbstractButton(parent), m_container(container)
{
    setObjectName(QStringLiteral("onlinePill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(QStringLiteral("Shows the changes waiting to sync"));
    connect(this, &QAbstractButton::clicked, this, &OnlinePill::togglePanel);
    container.watch(connectivityProvider, this, [this] { refresh(); });
    container.watch(pendingSyncCountProvider, this, [this] { refresh(); });
    // Fills the texts now, without relying on watch to report a value at once.
    refresh();
}

// No number is added for zero: labelFor(true, 0) gives "Online", labelFor(false, 3) gives "Offline
// · 3".
QString OnlinePill::labelFor(bool online, int pending)
{
    QString label = online ? QStringLiteral("Online") : QStringLiteral("Offline");
    if (pending > 0)
        label += QStringLiteral(" \u00B7 ") + QString::number(pending);
    return label;
}

QString OnlinePill::tooltipFor(bool online, int pending)
{
    if (online)
        return pending > 0 ? changes(pending) + QStringLiteral(" waiting to sync")
                           : QStringLiteral("Connected to the server");
    return pending > 0 ? QStringLiteral("Offline \u2014 ") + changes(pending) +
                             QStringLiteral(" will sync when you reconnect")
                       : QStringLiteral("No connection to the server");
}

void OnlinePill::refresh()
{
    m_online = m_container.read(connectivityProvider).get();
    // A count that failed keeps the last one it had and says why, rather than reading as none.
    const auto& count = m_container.read(pendingSyncCountProvider).state();
    // Before any count has arrived there is no latest value; 0 then leaves the number off the
    // label.
    m_pending = count.latest() ? *count.latest() : 0;
    m_label = labelFor(m_online, m_pending);
    setToolTip(count.hasError()
                   ? tooltipFor(m_online, m_pending) +
                         QStringLiteral("\nWaiting changes could not be counted: ") + count.error()
                   : tooltipFor(m_online, m_pending));
    setAccessibleName(m_label);
    // The label's width feeds sizeHint, so the layout has to ask again; a repaint alone would keep
    // the old width.
    updateGeometry();
    update();
}

OnlinePill::~OnlinePill()
{
    closePanel();
}

SyncStatusPanel* OnlinePill::panel() const
{
    // An overlay that is closing counts as no panel, so a click during that time opens a new one.
    // The cast relies on openSyncStatusPanel putting a SyncStatusPanel in the overlay.
    return m_overlay && !m_overlay->isClosing() ? static_cast<SyncStatusPanel*>(m_overlay->panel()) : nullptr;
}

bool OnlinePill::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void OnlinePill::keyPressEvent(QKeyEvent* event)
{
    // The base class handles Space itself. Return and Enter become a click here and are not passed
    // on, so one press cannot toggle the panel twice.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void OnlinePill::hideEvent(QHideEvent* event)
{
    // The panel does not outlast the pill's visibility; togglePanel keeps the other half of this
    // rule by opening nothing while the pill is hidden.
    closePanel();
    QAbstractButton::hideEvent(event);
}

void OnlinePill::togglePanel()
{
    if (panel()) {
        closePanel();
        return;
    }
    if (!isVisible())
        return;
    QPointer<OnlinePill> self(this);
    m_overlay = openSyncStatusPanel(m_container, this);
    OverlayLayer* layer = m_overlay;
    // An older overlay may finish after a newer one was opened. The comparison lets only the
    // current overlay clear m_overlay, so a late signal from the first cannot detach the second.
    connect(layer, &OverlayLayer::finished, this, [self, layer](bool) {
        if (self && self->m_overlay == layer) {
            self->m_overlay = nullptr;
            self->update();
        }
    });
    update();
}

void OnlinePill::closePanel()
{
    QPointer<OverlayLayer> layer = m_overlay;
    // Cleared before close(), so that a finished signal sent from within that call no longer
    // matches in togglePanel's handler.
    m_overlay = nullptr;
    if (layer && !layer->isClosing())
        layer->close();
    update();
}

QSize OnlinePill::sizeHint() const
{
    // Rounded up so the text is not short of room: a label 51.2 wide counts as 52, and the pill
    // asks for 10 + 7 + 6 + 52 + 10 = 85.
    const int text = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(m_label)));
    return {kSidePadding + kDot + kGap + text + kSidePadding, kHeight};
}

void OnlinePill::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Offline looks the same in both themes, so that it stands out in either.
    // Hovered or open, it reads as a control that opens something.
    const bool lit = underMouse() || panel() != nullptr;
    const QColor fill = m_online
                            ? withOpacity(tokens.muted, lit ? 1.0 : 0.55)
                            : (lit ? ExtraColors::offlineFill().lighter(140) : ExtraColors::offlineFill());
    const QColor border = m_online ? tokens.border : ExtraColors::offlineBorder();
    const QColor text = m_online ? tokens.mutedForeground : ExtraColors::offlineText();
    const QColor dot =
        m_online ? lerpColor(tokens.primary, ExtraColors::onlineGreen(), 0.3) : ExtraColors::offlineRed();
    // Centres the pill when the layout gives more height than kHeight: in a widget 40 high the top
    // moves to 6 and the pill ends at 34.
    const QRectF box = QRectF(rect()).adjusted(0, (height() - kHeight) / 2.0, 0, 0);
    const QRectF pill(box.left(), box.top(), box.width(), kHeight);
    paintRoundedBox(painter, pill, kHeight / 2.0, fill, border);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(pill.left() + kSidePadding, pill.center().y() - kDot / 2.0, kDot, kDot));
    painter.setPen(text);
    painter.setFont(labelFont());
    const QRectF label(pill.left() + kSidePadding + kDot + kGap, pill.top(),
                       pill.width() - 2 * kSidePadding - kDot - kGap, kHeight);
    drawTextKept(painter, label, Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace rurevuru

#include "moc_online_pill.cpp"
