#include "widgets/overlay_host.h"

#include "platform/timer_source.h"
#include "state/state_container.h"
#include "theme/box_shadow_painter.h"
#include "theme/out_of_sight_layout.h"
#include "theme/theme_controller.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QBackingStore>
#include <QBrush>
#include <QCursor>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// How far a widget's look reaches beyond its rectangle when it gains or loses the focus or the
// pointer (a focus ring drawn around a field).
constexpr int kStateRing = 4;
// The largest widget drawn whole into a layer's picture again as the layer opens, as a share
// of the window (1 / this).
constexpr int kLargestRedrawn = 16;
// How far above and below the pointer a large widget is drawn again (a row or two of a list).
constexpr int kPointerReach = 48;
// How long the window beneath stays still before a stale picture is drawn again: a burst of
// changes (a ping's answer, a sync's deliveries) settles first. A change meanwhile waits as long
// again, so the drawing starts this to twice this after the last one.
constexpr std::chrono::milliseconds kRedrawSettle{60};
// A stale picture is drawn again in this many bands of rows, one a turn: an eighth of a full
// page draws in a millisecond or two, a quarter took up to five.
constexpr int kRedrawBands = 8;
// Passes cut short by a change, one after another, before the pictures are left stale.
constexpr int kRedrawTries = 3;

// Whether the window's painting counts a widget as covering its rectangle, as Qt decides it.
bool fillsItsRectangle(const QWidget* widget)
{
    if (widget->graphicsEffect() != nullptr)
        return false;
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent) || widget->testAttribute(Qt::WA_PaintOnScreen))
        return true;
    const QBrush& fill = widget->palette().brush(widget->backgroundRole());
    return widget->autoFillBackground() && fill.style() != Qt::NoBrush && fill.isOpaque();
}

// Marks the widgets that fill their background under `rect` (in `widget`'s coordinates).
void markFilledInside(QWidget* widget, const QRect& rect)
{
    for (QObject* child : widget->children()) {
        auto* inside = qobject_cast<QWidget*>(child);
        if (inside == nullptr || inside->isWindow() || inside->isHidden())
            continue;
        const QRect part = rect.translated(-inside->pos()) & inside->rect();
        if (part.isEmpty())
            continue;
        if (fillsItsRectangle(inside))
            inside->update(part);
        markFilledInside(inside, part);
    }
}

// Paints the window again under `rect`. A widget's own update() leaves out the children that
// fill their background, as they paint over it: told alone, the window would leave a panel on
// screen over a page's body or a list that fills its own. Those are marked each for itself
// (and only those: a widget marked beside the window that paints it would be painted twice).
void paintAgainBeneath(QWidget* window, const QRect& rect)
{
    window->update(rect);
    markFilledInside(window, rect);
}

// A layer over a see-through barrier keeps a picture of the window beneath it.
bool wantsBackdrop(const OverlayOptions& options)
{
    return options.modal && options.scrim.alpha() > 0;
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
    // The layer holds the keyboard only until its panel takes it: a ring around the whole
    // window for that moment would change the window beneath the layer's picture.
    setProperty("focusRing", false);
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
    // The panel moving inside the layer repaints where it was and where it is; the layer adds
    // its shadow around both, and nothing else of it changed.
    if (geometry() == before && isVisible()) {
        const QMargins margins = shadowMargins(m_options, this);
        update(QRegion(panelBefore.marginsAdded(margins)) | m_panel->geometry().marginsAdded(margins));
        return;
    }
    update();
}

void OverlayLayer::takeBackdrop()
{
    m_backdrop = QImage();
    QWidget* window = parentWidget();
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || handle == nullptr || !handle->isExposed())
        return;
    // A theme change still fading moves beneath the layer.
    if (const ThemeController* theme = ThemeController::instance(); theme != nullptr && theme->isAnimating())
        return;
    // What waits to be painted is painted first (a button's release, a caret), so that the
    // picture is the window as it is.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    QBackingStore* store = window->backingStore();
    if (store == nullptr)
        return;
    const qreal ratio = window->devicePixelRatioF();
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    // Where the platform does not keep the window in an image, the window beneath paints live.
    if (image == nullptr || image->isNull() || image->size() != window->size() * ratio)
        return;
    m_backdrop = m_host ? m_host->spareBackdrop(*image) : QImage();
    if (m_backdrop.isNull())
        m_backdrop = QImage(image->size(), image->format());
    if (m_backdrop.bytesPerLine() == image->bytesPerLine()) {
        std::memcpy(m_backdrop.bits(), image->constBits(), std::size_t(image->sizeInBytes()));
    } else {
        const auto length = std::size_t(std::min(m_backdrop.bytesPerLine(), image->bytesPerLine()));
        for (int row = 0; row < image->height(); ++row)
            std::memcpy(m_backdrop.scanLine(row), image->constScanLine(row), length);
    }
    m_backdrop.setDevicePixelRatio(ratio);
    // Drawn whole by the layer, the window beneath is not painted while the layer shows.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void OverlayLayer::redrawBackdrop(const QRegion& region)
{
    QWidget* window = parentWidget();
    const QRegion part = region & window->rect();
    if (m_backdrop.isNull() || part.isEmpty())
        return;
    const OutOfSightLayoutHeld held(window);
    // What the render delivers beneath (paints, a polish) changes nothing there.
    const bool rendering = m_host && m_host->m_rendering;
    if (m_host)
        m_host->m_rendering = true;
    // The window's children in their stacking order, up to this layer: the layers under it
    // (a dialog under its confirmation) are in the picture, those above it are not. A layer
    // under this one that draws from a picture of its own covers the whole window, so what lies
    // under it is not drawn twice.
    const QObjectList& children = window->children();
    const qsizetype self = children.indexOf(this);
    qsizetype first = -1;
    for (qsizetype i = self - 1; i >= 0 && first < 0; --i) {
        const auto* layer = qobject_cast<const OverlayLayer*>(children[i]);
        if (layer != nullptr && layer->isVisible() && layer->hasBackdrop() &&
            layer->geometry() == window->rect())
            first = i;
    }
    // What render draws starts at the offset given: the top left of the part drawn.
    if (first < 0)
        window->render(&m_backdrop, part.boundingRect().topLeft(), part, QWidget::DrawWindowBackground);
    for (qsizetype i = std::max<qsizetype>(first, 0); i < self; ++i) {
        QObject* child = children[i];
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->isVisible())
            continue;
        const QRegion own = part.translated(-widget->pos()) & widget->rect();
        if (own.isEmpty())
            continue;
        // A child fills its background only when it is set to, as on screen.
        QWidget::RenderFlags flags = QWidget::DrawChildren;
        if (widget->autoFillBackground())
            flags |= QWidget::DrawWindowBackground;
        widget->render(&m_backdrop, widget->pos() + own.boundingRect().topLeft(), own, flags);
    }
    if (m_host)
        m_host->m_rendering = rendering;
    update(part.translated(-pos()));
}

void OverlayLayer::dropBackdrop()
{
    if (m_backdrop.isNull())
        return;
    releaseBackdrop();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (isVisible())
        update();
}

void OverlayLayer::releaseBackdrop()
{
    if (m_host && !m_backdrop.isNull() && m_host->m_spareBackdrop.isNull()) {
        m_host->m_spareBackdrop = std::move(m_backdrop);
        m_host->m_spareRowsTouched = m_host->m_spareBackdrop.height();
    }
    m_backdrop = QImage();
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
    // The window as it was put back when nothing beneath changed; otherwise the window beneath
    // paints anew where the layer was, with whatever changed under it.
    if (!hideOverPicture())
        hideBeneathDrawn();
    releaseBackdrop();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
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
    // A panel deleted under it took the rectangle its shadow was drawn around along.
    if (!isVisible() || wantsBackdrop(m_options) || !m_panel) {
        hide();
    } else {
        const QRect drawn = panelRect().marginsAdded(shadowMargins(m_options, this)).translated(pos());
        setUpdatesEnabled(false);
        hide();
        paintAgainBeneath(parentWidget(), drawn);
    }
    setGeometry(QRect(pos(), QSize()));
}

bool OverlayLayer::hideOverPicture()
{
    QWidget* window = parentWidget();
    if (m_host)
        m_host->endPainting();
    if (m_backdrop.isNull() || m_beneathChanged || !isVisible() || !window->isVisible())
        return false;
    // What shows above the layer (a layer opened over it, kept open) is not in the picture.
    bool above = false;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (above && widget != nullptr && !widget->isWindow() && widget->isVisible())
            return false;
        above = above || child == this;
    }
    QBackingStore* store = window->backingStore();
    const auto* shown = store != nullptr ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (shown == nullptr || shown->size() != m_backdrop.size() || shown->format() != m_backdrop.format())
        return false;
    const QRect area = geometry();
    const qreal ratio = m_backdrop.devicePixelRatio();
    const QRect pixels =
        QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() &
        m_backdrop.rect();
    store->beginPaint(area);
    if (auto* image = dynamic_cast<QImage*>(store->paintDevice());
        image != nullptr && image->size() == m_backdrop.size() && image->format() == m_backdrop.format()) {
        const int bytesPerPixel = image->depth() / 8;
        const auto offset = std::size_t(pixels.left()) * std::size_t(bytesPerPixel);
        const auto length = std::size_t(pixels.width()) * std::size_t(bytesPerPixel);
        for (int row = pixels.top(); row <= pixels.bottom(); ++row)
            std::memcpy(image->scanLine(row) + offset, m_backdrop.constScanLine(row) + offset, length);
    } else {
        store->endPaint();
        return false;
    }
    store->endPaint();
    store->flush(QRegion(area), window->windowHandle());
    // Hidden with its updates off, the layer marks nothing beneath it to be painted: what asked to
    // be painted beneath in this turn still is, over the picture.
    setUpdatesEnabled(false);
    hide();
    setGeometry(QRect(pos(), QSize()));
    // What had the pointer as the layer opened may look otherwise by now (a hover fading out).
    for (const QRect& rect : m_pointedRegion)
        paintAgainBeneath(window, rect);
    return true;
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
    // A new palette or style restyles the window beneath as a whole.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        dropBackdrop();
    return QWidget::event(event);
}

void OverlayLayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_backdrop.isNull()) {
        const qreal ratio = m_backdrop.devicePixelRatio();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : event->region()) {
            const QRectF source(QPointF(rect.topLeft() + pos()) * ratio, QSizeF(rect.size()) * ratio);
            painter.drawImage(QPointF(rect.topLeft()), m_backdrop, source);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The picture stays the window as it is beneath, to be put back as the layer closes:
        // the barrier goes over it here, as it goes over the live widgets.
        for (const QRect& rect : event->region())
            fillInBands(painter, rect, m_options.scrim);
    } else if (wantsBackdrop(m_options)) {
        // In bands: a see-through fill as large as the window goes to the thread pool otherwise.
        fillInBands(painter, rect(), m_options.scrim);
    }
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
    // A new theme restyles the window beneath as a whole.
    if (ThemeController* theme = ThemeController::instance()) {
        connect(theme, &ThemeController::themeChanged, this, [this] {
            for (OverlayLayer* layer : layers())
                layer->dropBackdrop();
        });
    }
}

OverlayHost::~OverlayHost() = default;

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

void OverlayHost::setTimers(TimerSource& timers)
{
    m_timers = &timers;
    // Made again from the new source when next wanted.
    m_redrawWait.reset();
}

bool OverlayHost::isRedrawingBackdrops() const
{
    return m_redrawRow >= 0 || (m_redrawWait && m_redrawWait->isActive());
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
    // The panel is opened often: its first opening finds the memory for the window's
    // picture ready. From the next turn on: the turn that prepares a panel makes and styles it.
    if (wantsBackdrop(options) && m_spareBackdrop.isNull() && !m_warming) {
        m_warming = true;
        QTimer::singleShot(0, this, [this] {
            m_warming = false;
            if (m_spareBackdrop.isNull())
                warmSpareBackdrop();
        });
    }
    return layer;
}

QImage OverlayHost::spareBackdrop(const QImage& like)
{
    QImage spare = std::move(m_spareBackdrop);
    m_spareBackdrop = QImage();
    m_spareRowsTouched = 0;
    if (spare.size() != like.size() || spare.format() != like.format())
        return {};
    return spare;
}

void OverlayHost::warmSpareBackdrop()
{
    if (m_warming)
        return;
    const QImage* image = nullptr;
    if (QBackingStore* store = m_window->isVisible() ? m_window->backingStore() : nullptr)
        image = dynamic_cast<const QImage*>(store->paintDevice());
    if (image == nullptr || image->isNull())
        return;
    if (m_spareBackdrop.size() != image->size() || m_spareBackdrop.format() != image->format()) {
        m_spareBackdrop = QImage(image->size(), image->format());
        m_spareRowsTouched = 0;
    }
    // A band of rows a turn, each far under a frame: the memory's first touch, not the
    // clearing, is what costs (160 rows, a megabyte at this width, took 3 ms).
    constexpr int kRows = 64;
    const int rows = std::min(kRows, m_spareBackdrop.height() - m_spareRowsTouched);
    if (rows <= 0)
        return;
    std::memset(m_spareBackdrop.scanLine(m_spareRowsTouched), 0,
                std::size_t(rows) * m_spareBackdrop.bytesPerLine());
    m_spareRowsTouched += rows;
    if (m_spareRowsTouched < m_spareBackdrop.height()) {
        m_warming = true;
        QTimer::singleShot(0, this, [this] {
            m_warming = false;
            // Taken by a layer meanwhile: its copy touched the rest.
            if (!m_spareBackdrop.isNull() && m_spareRowsTouched > 0)
                warmSpareBackdrop();
        });
    }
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
    // Over a see-through barrier the window beneath stands still while the layer shows: it is
    // drawn from a picture, so that neither the opening nor what the panel repaints later
    // (each key typed into a field) paints every widget beneath again.
    QPointer<QWidget> pointed;
    QPoint pointer;
    if (wantsBackdrop(options)) {
        pointer = QCursor::pos();
        pointed = QApplication::widgetAt(pointer);
        layer->takeBackdrop();
    } else if (!options.modal) {
        // A passive layer goes under the open dialogs, where their pictures would hide it.
        for (OverlayLayer* other : layers())
            other->dropBackdrop();
    }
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
    if (layer->hasBackdrop()) {
        // The widgets that lost the focus or the pointer to the layer look so beneath it. Of one
        // as large as a page, drawing all of it costs what the picture saves: one that had the
        // focus (a scroll area clicked into) is drawn again along its edges, where a ring
        // around it would be.
        const qint64 windowArea = qint64(m_window->width()) * m_window->height();
        const auto large = [windowArea](const QWidget* widget) {
            return qint64(widget->width()) * widget->height() * kLargestRedrawn > windowArea;
        };
        const auto beneath = [this, layer](const QWidget* widget) {
            return widget != nullptr && widget->window() == m_window && widget != layer &&
                   !layer->isAncestorOf(widget) && widget->isVisible();
        };
        QRegion changed;
        layer->m_pointedRegion = QRegion();
        const auto around = [](const QRect& rect) {
            return rect.adjusted(-kStateRing, -kStateRing, kStateRing, kStateRing);
        };
        if (beneath(previousFocus)) {
            const QRect rect(previousFocus->mapTo(m_window, QPoint()), previousFocus->size());
            if (!large(previousFocus))
                changed += around(rect);
            else
                changed += QRegion(around(rect))
                               .subtracted(rect.adjusted(kStateRing, kStateRing, -kStateRing, -kStateRing));
        }
        if (beneath(pointed)) {
            // In a large one (a list, a table) the part the pointer was over, across its width:
            // a row's hover look.
            QRect rect(pointed->mapTo(m_window, QPoint()), pointed->size());
            if (large(pointed)) {
                const int y = m_window->mapFromGlobal(pointer).y();
                rect &= QRect(rect.left(), y - kPointerReach, rect.width(), 2 * kPointerReach);
            }
            changed += around(rect);
            // Drawn live as the layer closes (the focus coming back draws its widget anew).
            layer->m_pointedRegion = around(rect);
        }
        layer->redrawBackdrop(changed);
        // From here the picture is the window beneath as it is, until something may change it.
        layer->m_beneathChanged = false;
        watchBeneath();
    }
    restartBackdropRedraw();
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
    restartBackdropRedraw();
    watchBeneath();
}

void OverlayHost::watchBeneath()
{
    // A stale picture being drawn again needs to know of a change meanwhile.
    const bool redrawing = isRedrawingBackdrops();
    const bool wanted =
        std::any_of(m_layers.cbegin(), m_layers.cend(), [redrawing](const QPointer<OverlayLayer>& layer) {
            return layer && layer->hasBackdrop() && (redrawing || !layer->m_beneathChanged);
        });
    if (wanted == m_watching)
        return;
    m_watching = wanted;
    m_painting = false;
    // The application's filter sees the window's events too: one filter, so that each event is
    // seen once.
    if (wanted) {
        m_window->removeEventFilter(this);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        m_window->installEventFilter(this);
    }
}

namespace {

// What the window and its platform window receive as a layer shows and the user works in it:
// painting, and input on its way to the layer under the pointer or holding the keyboard.
bool passesThroughWindow(QEvent::Type type, bool platformWindow)
{
    switch (type) {
    case QEvent::Timer:
        // The platform window's timer paces its paints; the window's own may be anything.
        return platformWindow;
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Paint:
    case QEvent::Expose:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::CursorChange:
    case QEvent::ToolTipChange:
    // A layer added, shown or taken away; what a new layout moves beneath gets events of its own.
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
        return true;
    default:
        return false;
    }
}

// What runs a program's own code in an object that is not a widget: a queued call or signal,
// a timer, a socket, a deletion, an event of its own.
bool runsCode(QEvent::Type type)
{
    return type == QEvent::MetaCall || type == QEvent::Timer || type == QEvent::SockAct ||
           type == QEvent::SockClose || type == QEvent::DeferredDelete || type >= QEvent::User;
}

// The clock of every animation: a layer's (a select's turning arrow) as well as one beneath.
// What an animation changes beneath is the pointer's or the focus's look as the layer opened,
// drawn live as it closes, or a widget that asks to be painted frame after frame.
bool drivesAnimations(const QObject* object)
{
    if (qobject_cast<const QAbstractAnimation*>(object) != nullptr)
        return true;
    const char* name = object->metaObject()->className();
    return std::strcmp(name, "QAnimationTimer") == 0 || std::strcmp(name, "QUnifiedTimer") == 0 ||
           std::strcmp(name, "QDefaultAnimationDriver") == 0;
}

} // namespace

void OverlayHost::noteEvent(const QObject* receiver, const QEvent* event)
{
    // The window drawn into a picture paints (and may polish) the widgets beneath.
    if (m_rendering)
        return;
    // A widget beneath that asks to be painted (its update()) makes the window paint, with no
    // event of its own: the paint covered by the layer's picture then paints nothing. A paint
    // of the window in which nothing of the layers was painted either was such a one.
    if (event->type() == QEvent::Paint)
        m_layerPainted = true;
    else
        endPainting();
    if (receiver == m_window && event->type() == QEvent::UpdateRequest) {
        // A widget's repaint() (a button as it is pressed) paints at once, inside the delivery of
        // what asked for it, all that waits to be painted: the window's paint already on its way
        // would then find nothing left and pass for a change beneath. That paint is delivered
        // first, here, and judged; this one then has nothing to paint and tells nothing. What asks
        // to be painted after it gets a paint of its own, judged as any.
        if (m_takingQueuedPaint) {
            m_tookQueuedPaint = true;
        } else {
            m_takingQueuedPaint = true;
            m_tookQueuedPaint = false;
            QCoreApplication::sendPostedEvents(m_window, QEvent::UpdateRequest);
            m_takingQueuedPaint = false;
            endPainting();
            if (m_tookQueuedPaint)
                return;
        }
        m_painting = true;
        m_layerPainted = false;
        return;
    }
    // The host's own calls draw the next band.
    if (receiver == this)
        return;
    const bool platformWindow = receiver == m_window->windowHandle();
    if ((receiver == m_window || platformWindow) && passesThroughWindow(event->type(), platformWindow))
        return;
    // Otherwise what an object that is not a widget receives is a copy of a widget's (the style
    // follows the focus) or the platform's business.
    if (!receiver->isWidgetType() && !platformWindow &&
        (!runsCode(event->type()) || drivesAnimations(receiver)))
        return;
    // The state container's own calls let go of values no one watches any more; the application's
    // timers show tooltips, windows of their own.
    if (qobject_cast<const StateContainer*>(receiver) != nullptr || event->type() == QEvent::ToolTip ||
        (receiver == QCoreApplication::instance() && event->type() == QEvent::Timer))
        return;
    // The timers of controllers belong to no object: the layer's (a search typed, waited on) as
    // well as the page's, whose changes reach the page as deliveries of their own. A plain
    // object does nothing on a timer.
    if (event->type() == QEvent::Timer &&
        ((receiver->parent() == nullptr && qobject_cast<const QTimer*>(receiver) != nullptr) ||
         receiver->metaObject() == &QObject::staticMetaObject))
        return;
    // A widget that does not show, unless it is just being hidden (Hide comes only to a widget
    // that showed); a layout about to run, whose moves show in their own events.
    if (receiver->isWidgetType() && event->type() != QEvent::Hide &&
        (!static_cast<const QWidget*>(receiver)->isVisible() || event->type() == QEvent::LayoutRequest))
        return;
    // An object that is not a widget coming or going: what it does shows in its own events.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished ||
        event->type() == QEvent::ChildRemoved) {
        const QObject* child = static_cast<const QChildEvent*>(event)->child();
        if (child == nullptr || !child->isWidgetType())
            return;
        // Nor does a widget joining hidden (a page made out of sight in idle time) change what
        // shows: its showing, later, comes with events of its own.
        if (event->type() != QEvent::ChildRemoved && static_cast<const QWidget*>(child)->isHidden())
            return;
    }
    // An event inside a layer changes nothing beneath it, nor beneath the layers under it; inside
    // a closed one (kept, or about to go) nothing at all.
    qsizetype holder = -1;
    for (const QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (object->parent() != m_window)
            continue;
        if (const auto* layer = qobject_cast<const OverlayLayer*>(object)) {
            holder = m_layers.indexOf(QPointer<OverlayLayer>(const_cast<OverlayLayer*>(layer)));
            if (holder < 0 || layer->isClosing())
                return;
            noteInputInside(const_cast<OverlayLayer*>(layer), event);
            // Nor is a timer or a queued call of the layer's own: what it runs may change what
            // lies beneath with only a repaint request, which has no event of its own.
            const QEvent::Type type = event->type();
            if (!layer->m_options.quietBeneath && !drivesAnimations(receiver) &&
                (type == QEvent::Timer || type == QEvent::MetaCall || type >= QEvent::User))
                holder -= 1;
        }
        break;
    }
    markBeneathChanged(holder);
}

void OverlayHost::noteInputInside(OverlayLayer* layer, const QEvent* event)
{
    // A button answers on its release, a key on its press; a press of the pointer changes only
    // the pressed look.
    const QEvent::Type type = event->type();
    if (layer->m_options.quietBeneath || layer->m_answeringInput ||
        (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick))
        return;
    // What the layer's own code does in answer may change what lies beneath, with no event there
    // to tell: unless the layer closes in that answer (what changed then paints over the
    // picture), the picture is not trusted. Looked at once the answer is over.
    layer->m_answeringInput = true;
    QMetaObject::invokeMethod(
        layer,
        [this, layer] {
            layer->m_answeringInput = false;
            if (layer->isClosing() || !layer->hasBackdrop())
                return;
            const qsizetype index = m_layers.indexOf(QPointer<OverlayLayer>(layer));
            if (index >= 0)
                markBeneathChanged(index - 1);
        },
        Qt::QueuedConnection);
}

void OverlayHost::endPainting()
{
    if (!m_painting)
        return;
    m_painting = false;
    if (!m_layerPainted)
        markBeneathChanged(-1);
}

void OverlayHost::markBeneathChanged(qsizetype holder)
{
    bool marked = false;
    for (qsizetype i = holder + 1; i < m_layers.size(); ++i) {
        if (OverlayLayer* layer = m_layers[i]; layer != nullptr && layer->hasBackdrop()) {
            layer->m_beneathChanged = true;
            marked = true;
        }
    }
    if (marked) {
        m_changedSinceRedraw = true;
        // A pass under way sees the change at its next band.
        if (!m_redrawGivenUp && !isRedrawingBackdrops())
            waitToRedrawBackdrops();
    }
    watchBeneath();
}

void OverlayHost::waitToRedrawBackdrops()
{
    if (!m_redrawWait)
        m_redrawWait = timers().oneShot();
    m_changedSinceRedraw = false;
    m_redrawWait->start(kRedrawSettle, [this] { startBackdropRedraw(); });
}

void OverlayHost::startBackdropRedraw()
{
    // The window's last paint may yet tell of a change.
    endPainting();
    // Still changing: waited on again, a change at a time costing nothing more than a flag. A
    // theme change fading moves beneath the layers, as when they open.
    const ThemeController* theme = ThemeController::instance();
    if (m_changedSinceRedraw || (theme != nullptr && theme->isAnimating())) {
        waitToRedrawBackdrops();
        return;
    }
    // Each picture holds the layers under it: above the lowest stale one, every picture is drawn
    // again, after the one under it.
    bool stale = false;
    for (OverlayLayer* layer : layers()) {
        if (!layer->hasBackdrop())
            continue;
        stale = stale || layer->m_beneathChanged;
        layer->m_beneathChanged = stale;
    }
    if (!stale || !m_window->isVisible()) {
        watchBeneath();
        return;
    }
    m_redrawRow = 0;
    redrawBackdropBand(++m_redrawPass);
}

void OverlayHost::redrawBackdropBand(quint64 pass)
{
    if (pass != m_redrawPass || m_redrawRow < 0)
        return;
    if (m_changedSinceRedraw) {
        m_redrawRow = -1;
        if (++m_redrawsCutShort < kRedrawTries)
            waitToRedrawBackdrops();
        else
            m_redrawGivenUp = true;
        watchBeneath();
        return;
    }
    QList<OverlayLayer*> stale = layers();
    stale.removeIf(
        [](const OverlayLayer* layer) { return !layer->hasBackdrop() || !layer->m_beneathChanged; });
    const int height = m_window->height();
    if (stale.isEmpty() || !m_window->isVisible()) {
        m_redrawRow = -1;
        watchBeneath();
        return;
    }
    if (m_redrawRow < height) {
        const int rows = (height + kRedrawBands - 1) / kRedrawBands;
        const QRect band(0, m_redrawRow, m_window->width(), rows);
        for (OverlayLayer* layer : stale)
            layer->redrawBackdrop(band);
        m_redrawRow += rows;
        // After the last band, a turn more: what the drawing itself set off (a widget that asks
        // for its next frame as it is painted) arrives before it.
        QMetaObject::invokeMethod(
            this, [this, pass] { redrawBackdropBand(pass); }, Qt::QueuedConnection);
        return;
    }
    // Every band drawn with nothing changed since the pass began: the pictures are the window
    // beneath as it is.
    m_redrawRow = -1;
    m_redrawsCutShort = 0;
    for (OverlayLayer* layer : stale)
        layer->m_beneathChanged = false;
    watchBeneath();
}

void OverlayHost::restartBackdropRedraw()
{
    m_redrawRow = -1;
    m_redrawsCutShort = 0;
    m_redrawGivenUp = false;
    const bool stale =
        std::any_of(m_layers.cbegin(), m_layers.cend(), [](const QPointer<OverlayLayer>& layer) {
            return layer && !layer->isClosing() && layer->hasBackdrop() && layer->m_beneathChanged;
        });
    if (stale)
        waitToRedrawBackdrops();
    else if (m_redrawWait)
        m_redrawWait->stop();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (m_watching)
        noteEvent(watched, event);
    if (watched == m_window && event->type() == QEvent::Resize) {
        for (OverlayLayer* layer : layers()) {
            layer->dropBackdrop();
            layer->relayout();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_overlay_host.cpp"
