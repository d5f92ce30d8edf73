#include "widgets/overlay_host.h"

#include "platform/timer_source.h"
#include "theme/box_shadow_painter.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {

// Without a colour of its own the shadow takes the overlay shadow colour of the theme in
// force, so an open overlay follows a change of theme.
std::vector<BoxShadow> layerShadows(const OverlayOptions& options, const QWidget* layer)
{
    if (options.elevation <= 0)
        return {};
    const QColor color =
        options.shadowColor.isValid() ? options.shadowColor : themeFor(layer).overlayShadowColor;
    return BoxShadowPainter::elevationShadows(options.elevation, color);
}

QMargins shadowMargins(const OverlayOptions& options, const QWidget* layer)
{
    const QMarginsF extent = BoxShadowPainter::shadowExtent(layerShadows(options, layer));
    return {int(std::ceil(extent.left())), int(std::ceil(extent.top())), int(std::ceil(extent.right())),
            int(std::ceil(extent.bottom()))};
}

bool takesTabFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->focusProxy();
}

} // namespace

QColor dialogBarrierColor()
{
    return QColor::fromRgba(0x8A000000);
}

// ---------------------------------------------------------------------------------------------

OverlayLayer::OverlayLayer(QWidget* window, QWidget* panel, const OverlayOptions& options)
    : QWidget(window), m_panel(panel), m_options(options)
{
    setObjectName(QStringLiteral("overlayLayer"));
    setFocusPolicy(m_options.modal ? Qt::StrongFocus : Qt::NoFocus);
    m_panel->setParent(this);
    m_panel->show();
    // Someone else deleting the panel must not leave an empty barrier over the window.
    connect(m_panel, &QObject::destroyed, this, [this] {
        m_panel = nullptr;
        finish(true);
    });
}

OverlayLayer::~OverlayLayer()
{
    m_closing = true;
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
}

QRect OverlayLayer::panelRect() const
{
    return m_panel ? m_panel->geometry() : QRect();
}

QRect OverlayLayer::placedPanelRect() const
{
    const QSize windowSize = parentWidget()->size();
    if (m_options.place)
        return m_options.place(windowSize);
    const QSize hint = m_panel ? m_panel->sizeHint().boundedTo(windowSize) : QSize();
    return QRect(QPoint((windowSize.width() - hint.width()) / 2, (windowSize.height() - hint.height()) / 2),
                 hint);
}

void OverlayLayer::relayout()
{
    if (!m_panel || m_closing)
        return;
    const QRect placed = placedPanelRect();
    const QRect before = geometry();
    const QRect panelBefore = m_panel->geometry();
    if (m_options.modal) {
        setGeometry(parentWidget()->rect());
        m_panel->setGeometry(placed);
    } else {
        const QMargins margins = shadowMargins(m_options, this);
        setGeometry(placed.marginsAdded(margins));
        m_panel->setGeometry(QRect(QPoint(margins.left(), margins.top()), placed.size()));
    }
    // A layout request that leaves everything where it was (the panel's own layout settling
    // once it shows) repaints nothing: over a see-through barrier a repaint of the layer is a
    // repaint of the whole window beneath it.
    if (geometry() == before && m_panel->geometry() == panelBefore && isVisible())
        return;
    update();
}

void OverlayLayer::close()
{
    finish(false);
}

void OverlayLayer::dismiss()
{
    finish(true);
}

void OverlayLayer::finish(bool dismissed)
{
    if (m_closing)
        return;
    m_closing = true;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hideBeneathDrawn();
    if (m_host)
        m_host->remove(this);
    if (m_options.modal && hadFocus) {
        if (QWidget* target = focusToRestore())
            target->setFocus(Qt::PopupFocusReason);
    }
    emit finished(dismissed);
    // A kept layer stays closed until it is opened again.
    if (!m_options.keep)
        deleteLater();
}

// A widget going away repaints the whole of its rectangle beneath it, the one a modal layer
// covers being the window: a layer that darkens nothing, a menu's, drew only its panel and
// the shadow around it, so only that is drawn again. And a hidden widget still repaints its
// rectangle as it is deleted: a closed layer keeps no size, so that its deletion a turn later
// repaints nothing.
void OverlayLayer::hideBeneathDrawn()
{
    const bool darkens = m_options.modal && m_options.scrim.alpha() > 0;
    // A panel deleted under it took the rectangle its shadow was drawn around along.
    if (!isVisible() || darkens || !m_panel) {
        hide();
    } else {
        const QRect drawn = panelRect().marginsAdded(shadowMargins(m_options, this)).translated(pos());
        setUpdatesEnabled(false);
        hide();
        parentWidget()->update(drawn);
    }
    setGeometry(QRect(pos(), QSize()));
}

QWidget* OverlayLayer::focusToRestore() const
{
    const auto usable = [this](QWidget* widget) {
        return widget != nullptr && widget != this && !isAncestorOf(widget) && widget->isVisible() &&
               widget->isEnabled() && widget->window() == window();
    };
    if (usable(m_previousFocus))
        return m_previousFocus;
    // The widget that had the keyboard went away while the layer was open (a row rebuilt, a
    // mode left, a menu closed under a dialog): the keys go to what opened the layer, or the
    // nearest of its parents still shown, so the page's shortcuts keep working without a click.
    for (auto* widget = qobject_cast<QWidget*>(m_options.owner.data()); widget != nullptr;
         widget = widget->parentWidget()) {
        if (usable(widget))
            return widget;
    }
    return nullptr;
}

bool OverlayLayer::event(QEvent* event)
{
    // A panel whose size hint changed asks its parent, this layer, for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void OverlayLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In bands: a see-through fill as large as the window goes to the thread pool otherwise.
    if (m_options.modal && m_options.scrim.alpha() > 0)
        fillInBands(painter, rect(), m_options.scrim);
    const std::vector<BoxShadow> shadows = layerShadows(m_options, this);
    if (!shadows.empty() && m_panel)
        BoxShadowPainter::paint(painter, QRectF(panelRect()), m_options.radius, shadows);
}

// The layer draws nothing for the focus, and a modal one covers the whole window with a
// see-through barrier: QWidget's own handlers would repaint it, and so every widget of the
// window beneath, each time the focus comes to it or moves from it into the panel.
void OverlayLayer::focusInEvent(QFocusEvent*) {}

void OverlayLayer::focusOutEvent(QFocusEvent*) {}

void OverlayLayer::mousePressEvent(QMouseEvent* event)
{
    // Presses that the panel's children leave unhandled arrive here too: only those outside
    // the panel are on the barrier.
    m_pressOnBarrier =
        event->button() == Qt::LeftButton && !panelRect().contains(event->position().toPoint());
    event->accept();
}

void OverlayLayer::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onBarrier = !panelRect().contains(event->position().toPoint());
    const bool tap = m_pressOnBarrier && onBarrier && event->button() == Qt::LeftButton;
    m_pressOnBarrier = false;
    event->accept();
    if (tap && m_options.barrierDismissible)
        dismiss();
}

void OverlayLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (m_options.barrierDismissible)
            dismiss();
        return;
    }
    // Keys the panel leaves alone must not reach the page under the barrier.
    if (m_options.modal)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool OverlayLayer::focusNextPrevChild(bool next)
{
    if (!m_options.modal)
        return QWidget::focusNextPrevChild(next);
    QWidget* current = QApplication::focusWidget();
    if (!current || !(current == this || isAncestorOf(current)))
        current = this;
    QWidget* candidate = current;
    // The focus chain is a ring through the whole window; keep Tab inside the layer.
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == current)
            break;
        if (candidate != this && isAncestorOf(candidate) && takesTabFocus(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

OverlayHost::OverlayHost(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("overlayHost"));
    window->installEventFilter(this);
}

OverlayHost* OverlayHost::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    if (auto* host = window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

TimerSource& OverlayHost::timers() const
{
    static QtTimerSource system;
    return m_timers ? *m_timers : system;
}

OverlayLayer* OverlayHost::open(QWidget* panel, const OverlayOptions& options)
{
    QPointer<QWidget> previousFocus = QApplication::focusWidget();
    OverlayLayer* layer = make(panel, options);
    show(layer, previousFocus);
    return layer;
}

OverlayLayer* OverlayHost::prepare(QWidget* panel, const OverlayOptions& options)
{
    OverlayLayer* layer = make(panel, options);
    // Closed until it is opened: reopen() tells it apart from a layer on screen.
    layer->m_closing = true;
    return layer;
}

void OverlayHost::reopen(OverlayLayer* layer)
{
    if (layer == nullptr || !layer->m_closing || !layer->m_panel || layer->m_host != this)
        return;
    layer->m_closing = false;
    show(layer, QApplication::focusWidget());
}

OverlayLayer* OverlayHost::make(QWidget* panel, const OverlayOptions& options)
{
    auto* layer = new OverlayLayer(m_window, panel, options);
    layer->m_host = this;
    if (options.owner)
        connect(options.owner, &QObject::destroyed, layer, &OverlayLayer::dismiss, Qt::QueuedConnection);
    return layer;
}

void OverlayHost::show(OverlayLayer* layer, QWidget* previousFocus)
{
    const OverlayOptions& options = layer->options();
    layer->m_previousFocus = previousFocus;
    m_layers.append(layer);
    // A kept layer that closed over a see-through barrier did so with its updates off.
    layer->setUpdatesEnabled(true);
    layer->relayout();
    layer->show();
    layer->raise();
    // Passive layers (snack bars) stay under open dialogs and menus, as the page does.
    if (!options.modal) {
        for (const QPointer<OverlayLayer>& other : m_layers) {
            if (other && other != layer && other->options().modal) {
                layer->stackUnder(other);
                break;
            }
        }
    }
    if (options.modal)
        layer->setFocus(Qt::PopupFocusReason);
}

QList<OverlayLayer*> OverlayHost::layers() const
{
    QList<OverlayLayer*> result;
    for (const QPointer<OverlayLayer>& layer : m_layers) {
        if (layer && !layer->isClosing())
            result.append(layer);
    }
    return result;
}

OverlayLayer* OverlayHost::topLayer() const
{
    const QList<OverlayLayer*> open = layers();
    return open.isEmpty() ? nullptr : open.last();
}

void OverlayHost::remove(OverlayLayer* layer)
{
    m_layers.removeIf([layer](const QPointer<OverlayLayer>& entry) { return !entry || entry == layer; });
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        for (OverlayLayer* layer : layers())
            layer->relayout();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_overlay_host.cpp"
