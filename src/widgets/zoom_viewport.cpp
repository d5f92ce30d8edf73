/*
 * Embeds a widget in a graphics scene and shows it through a view that is zoomed by its transform
 * and panned by its hidden scroll bars. Pointer input arrives in the inner View, which turns it
 * into zooms, pans, drags of the content or taps, while buttons and keys go through setScale. A
 * fit is a standing request: refit works it out again on resize, show or new content size until a
 * zoom, pan or explicit transform clears m_fitted. Changes of scale end in refresh, which updates
 * the percentage and emits the signals.
 */
#include "widgets/zoom_viewport.h"

#include "theme/app_tokens.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace rurevuru {

namespace {

constexpr double kWheelStep = 1.2; // one notch of the wheel
// However small a view, a fit shows the content at no less than this.
constexpr double kSmallestFit = 0.05;

// Takes the lengths of the two transformed unit axes, so a rotation does not change the result and
// unequal axes give the larger one.
double largestAxisScale(const QTransform& matrix)
{
    return std::max(std::hypot(matrix.m11(), matrix.m12()), std::hypot(matrix.m21(), matrix.m22()));
}

} // namespace

class ZoomViewport::View final : public QGraphicsView
{
public:
    View(ZoomViewport* owner, QGraphicsScene* scene) : QGraphicsView(scene), m_owner(owner)
    {
        // The bars are hidden but still hold the pan position, and their ranges are what limits a
        // pan.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        // With its own anchors the view would scroll by itself on a new transform or size, and so
        // disturb the positions set here.
        setTransformationAnchor(QGraphicsView::NoAnchor);
        setResizeAnchor(QGraphicsView::NoAnchor);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setStyleSheet(QStringLiteral("background: transparent;"));
        viewport()->setCursor(Qt::OpenHandCursor);
        viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    }

    void panBy(const QPointF& delta)
    {
        // A pan ends the fit; otherwise the next resize would undo it.
        m_owner->m_fitted = false;
        // Dragging right by 10 lowers the value by 10, which moves the content right with the
        // pointer.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(delta.x())));
        verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(delta.y())));
    }

protected:
    bool viewportEvent(QEvent* event) override
    {
        // A trackpad pinch zooms about the fingers, as the wheel does about the pointer.
        if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                const QPointF at = viewport()->mapFromGlobal(gesture->globalPosition());
                // The gesture gives the change in scale since the last event: 0.1 means a factor
                // of 1.1.
                m_owner->zoomAbout(1.0 + gesture->value(), at);
                event->accept();
                return true;
            }
        }
        return QGraphicsView::viewportEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QGraphicsView::resizeEvent(event);
        m_owner->layoutContent();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // Qt reports 120 for a notch. Finer devices send parts of it: 60 is half a notch and zooms
        // by the square root of 1.2, about 1.095, so two halves make one full step.
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0)
            m_owner->zoomAbout(std::pow(kWheelStep, notches), event->position());
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_press = event->position();
        m_last = event->position();
        m_dragging = false;
        // Kept in content coordinates, as the offsets given to the drag handler are measured from
        // here.
        m_pressOnContent = m_owner->contentPointAt(event->position());
        // Asked at the press, before it is known whether this becomes a drag. The answer holds
        // until the release.
        m_grabbed = m_owner->m_drag.grab && m_owner->m_drag.grab(m_pressOnContent);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_press)
            return;
        if (!m_dragging && movedFar(event->position())) {
            m_dragging = true;
            // The pan follows the pointer from the press, not from where it passed the threshold.
            m_last = *m_press;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging && m_grabbed) {
            if (m_owner->m_drag.move)
                m_owner->m_drag.move(offsetOf(event->position()));
        } else if (m_dragging) {
            panBy(event->position() - m_last);
        }
        m_last = event->position();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Cleared before the handlers run. With m_press gone the one-argument movedFar would say
        // no, so the tests below pass the press themselves.
        const std::optional<QPointF> press = std::exchange(m_press, std::nullopt);
        const bool grabbed = std::exchange(m_grabbed, false);
        viewport()->setCursor(Qt::OpenHandCursor);
        // A drag that comes back to where it began is still dropped, and so is a release far from
        // the press with no move event in between.
        if (press && grabbed && (m_dragging || movedFar(event->position(), *press))) {
            if (m_owner->m_drag.drop)
                m_owner->m_drag.drop(offsetOf(event->position()));
            event->accept();
            return;
        }
        // A grabbed press that never moved far gets past this test and counts as a tap.
        if (!press || m_dragging || movedFar(event->position(), *press))
            return;
        // A tap: measured where it lands on the content, before any zoom or pan.
        if (m_owner->m_onTap)
            m_owner->m_onTap(m_owner->contentPointAt(event->position()));
        event->accept();
    }
    // Qt sends the second press of a double click as this event, so without it the second tap
    // would be lost.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    bool movedFar(const QPointF& position) const { return m_press && movedFar(position, *m_press); }
    static bool movedFar(const QPointF& position, const QPointF& press)
    {
        return (position - press).manhattanLength() >= QApplication::startDragDistance();
    }
    QPointF offsetOf(const QPointF& viewPosition) const
    {
        // At scale 2 a pointer move of 30 pixels is an offset of 15 content units.
        return m_owner->contentPointAt(viewPosition) - m_pressOnContent;
    }

    ZoomViewport* m_owner;
    // Set only between a left press and its release; moves without it are ignored.
    std::optional<QPointF> m_press;
    QPointF m_last;
    bool m_dragging = false;
    bool m_grabbed = false;
    QPointF m_pressOnContent;
};

ZoomViewport::ZoomViewport(QWidget* content, ZoomViewportOptions options, QWidget* parent)
    : QWidget(parent), m_content(content), m_options(std::move(options))
{
    setObjectName(QStringLiteral("zoomViewport"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    if (m_options.controls)
        column->addWidget(buildControls());

    auto* scene = new QGraphicsScene(this);
    // The scene takes a widget that has no parent. The proxy then owns the content, and the scene
    // owns the proxy.
    m_proxy = scene->addWidget(m_content);
    m_view = new View(this, scene);
    m_view->setObjectName(QStringLiteral("zoomView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // By default a view centres a scene smaller than itself. With a pan margin the scene is held
    // to the top left instead.
    if (m_options.panMargin > 0)
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_view, 1);
    // A fit asked for before the view or the content had a size is made when they get one:
    // a window on screen shows and sizes its parts in its own order.
    m_content->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    layoutContent();
    // Must follow layoutContent, which sets the scene rect and with it the scroll ranges. It
    // brings the content's origin to the top left even when a pan margin makes the scene start
    // further out.
    setTransform(QTransform());
}

ZoomViewport::~ZoomViewport() = default;

QWidget* ZoomViewport::buildControls()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("zoomControls"));
    auto* controls = new QHBoxLayout(row);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(space::md);
    auto square = [](const char* icon, const char* name, const QString& label) {
        QPushButton* button =
            appButton(QString(), {.size = ButtonSize::Small, .icon = IconId(icon), .iconSize = 16});
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(label);
        button->setAccessibleName(label);
        setButtonSquare(button, true);
        return button;
    };
    auto* zoomOut = square("zoom-out", "mapZoomOut", QStringLiteral("Zoom out"));
    m_percent = new TextLabel(percentText(1.0), TextRole::BodyMedium);
    m_percent->setObjectName(QStringLiteral("mapZoomPercent"));
    m_percent->setTextFont(roleFont(TypeRole::Detail));
    m_percent->setColorToken(&AppTokens::mutedForeground);
    auto* zoomIn = square("zoom-in", "mapZoomIn", QStringLiteral("Zoom in"));
    auto* reset =
        appButton(QStringLiteral("Reset"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    reset->setObjectName(QStringLiteral("mapZoomReset"));
    auto* hintLabel = new TextLabel(m_options.hint, TextRole::BodyMedium);
    hintLabel->setObjectName(QStringLiteral("mapZoomHint"));
    hintLabel->setTextFont(roleFont(TypeRole::Detail));
    hintLabel->setColorToken(&AppTokens::mutedForeground);
    hintLabel->setMaxLines(1);
    // The width of the hint text is left out of the row's size, so a long hint cannot force the
    // viewport wider.
    hintLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls->addWidget(zoomOut);
    controls->addWidget(m_percent, 0, Qt::AlignVCenter);
    controls->addWidget(zoomIn);
    controls->addWidget(reset);
    controls->addWidget(hintLabel, 1, Qt::AlignVCenter);
    m_zoomOut = zoomOut;
    m_zoomIn = zoomIn;
    m_reset = reset;
    // Steps multiply: with the default step, 1 goes to 1.25 and then 1.5625, shown as "156%". Each
    // goes through setScale, so it also ends a fit and returns the view to the content's origin.
    connect(zoomOut, &QPushButton::clicked, this, [this] { setScale(m_scale / m_options.step); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { setScale(m_scale * m_options.step); });
    connect(reset, &QPushButton::clicked, this, [this] { setScale(1.0); });
    return row;
}

void ZoomViewport::keyPressEvent(QKeyEvent* event)
{
    // As in image viewers: "+" (or "=", its unshifted key) zooms in, "-" out, "0" resets.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setScale(m_scale * m_options.step);
        break;
    case Qt::Key_Minus:
        setScale(m_scale / m_options.step);
        break;
    case Qt::Key_0:
        setScale(1.0);
        break;
    default:
        // QWidget leaves keys it does not use unaccepted, so they go on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QGraphicsView* ZoomViewport::view() const
{
    return m_view;
}

QTransform ZoomViewport::matrix() const
{
    return m_view->transform();
}

QTransform ZoomViewport::transform() const
{
    return m_view->viewportTransform();
}

QString ZoomViewport::percentText(double scale)
{
    // std::round takes halves away from zero.
    return QString::number(static_cast<long long>(std::round(scale * 100))) + QLatin1Char('%');
}

void ZoomViewport::setTransform(const QTransform& transform)
{
    m_fitted = false;
    applyTransform(transform, m_options.minScale);
}

bool ZoomViewport::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only watched, not consumed: the widgets still get them after a refit.
    if (m_fitted && (watched == m_content || watched == m_view->viewport())) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            refit();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZoomViewport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_fitted)
        refit();
}

void ZoomViewport::fit(std::function<QRectF()> area, double margin, double largest)
{
    // A readable scale of 0 keeps refit from turning to fitReadably, so no focus is needed.
    fitReadable(std::move(area), margin, 0, {}, largest);
}

void ZoomViewport::fitReadable(std::function<QRectF()> area, double margin, double readable,
                               std::function<QRectF()> focus, double largest)
{
    m_fitArea = std::move(area);
    m_fitMargin = margin;
    m_fitLargest = largest;
    m_fitReadable = readable;
    m_fitFocus = std::move(focus);
    // Set before refit, which may return early for want of a size; the flag then lets a later
    // show, resize or layoutContent make the fit.
    m_fitted = true;
    refit();
}

// Works out the fit from the stored request and the present sizes. It goes through applyTransform,
// as setTransform would clear m_fitted and so end the fit it is making.
void ZoomViewport::refit()
{
    const QSizeF room = QSizeF(m_view->viewport()->size()) - QSizeF(2 * m_fitMargin, 2 * m_fitMargin);
    // Not laid out yet: the first resize fits it.
    if (!m_fitArea || room.width() <= 0 || room.height() <= 0)
        return;
    const QRectF area = m_fitArea();
    if (area.isEmpty())
        return;
    // Below the smallest scale when that is what shows the whole area: a fit shows it all.
    const double whole = std::min({room.width() / area.width(), room.height() / area.height(), m_fitLargest});
    if (whole < m_fitReadable) {
        fitReadably(area, room);
        return;
    }
    // In a view of 800 x 600 with margin 20, an area of 4000 x 2000 has room for min(760 / 4000,
    // 560 / 2000) = 0.19. That is under the default minimum of 0.4, so the floor drops to 0.19 and
    // the scale stays there. An area that would need less than 0.05 stops at 0.05.
    const double floor = std::min(m_options.minScale, std::max(whole, kSmallestFit));
    const double scale = std::clamp(whole, floor, m_options.maxScale);
    // Puts the middle of the area on the middle of the view: for that area at 0, 0 the origin is
    // 400 - 0.19 * 2000 = 20 across and 300 - 0.19 * 1000 = 110 down.
    const QPointF origin = QRectF(m_view->viewport()->rect()).center() - scale * area.center();
    applyTransform(QTransform(scale, 0, 0, scale, origin.x(), origin.y()), floor);
}

void ZoomViewport::fitReadably(const QRectF& area, const QSizeF& room)
{
    // With a readable scale of 0.5 and room 760 wide, an area 4000 wide gets 0.5 and a tall one
    // 1000 wide gets 0.76. The upper bound is never below readable, which keeps the clamp's bounds
    // in order and lets readable win over maxScale.
    const double scale =
        std::clamp(std::max(m_fitReadable, std::min(room.width() / area.width(), m_fitLargest)),
                   m_fitReadable, std::max(m_fitReadable, m_options.maxScale));
    const QRectF focus = m_fitFocus ? m_fitFocus() : area;
    const QSizeF view = QSizeF(m_view->viewport()->size());
    // Along each axis: the area centred when it fits the view, else the focus centred as
    // far as the area (and its margin) reaches, so no empty stretch shows past its edge.
    const auto originOn = [&](double viewLength, double start, double length, double focusCentre) {
        const double shown = viewLength / scale;
        const double margin = m_fitMargin / scale;
        double centre = start + length / 2;
        // A view of 800 at scale 0.5 shows 1600 units, and a margin of 20 pixels is 40 units. For
        // an area from 0 to 4000 the centre is held between 760 and 3240, so a focus at 100 gives
        // 760 and an origin of 20: just the margin shows before the edge.
        if (length + 2 * margin > shown)
            centre = std::clamp(focusCentre, start - margin + shown / 2, start + length + margin - shown / 2);
        return viewLength / 2 - scale * centre;
    };
    const QPointF origin(originOn(view.width(), area.left(), area.width(), focus.center().x()),
                         originOn(view.height(), area.top(), area.height(), focus.center().y()));
    applyTransform(QTransform(scale, 0, 0, scale, origin.x(), origin.y()),
                   std::min(m_options.minScale, scale));
}

// Sets scale and scroll position without touching m_fitted, for both fits and explicit transforms.
// Only the scale and translation of the transform are used, so a rotation or unequal axes are
// lost.
void ZoomViewport::applyTransform(const QTransform& transform, double smallest)
{
    const double scale = std::clamp(largestAxisScale(transform), smallest, m_options.maxScale);
    // The scale goes first, since it changes the ranges of the scroll bars; values set before it
    // would be cut to the old ranges.
    m_view->setTransform(QTransform::fromScale(scale, scale));
    // The view's scroll position is where the content's origin sits, negated.
    m_view->horizontalScrollBar()->setValue(int(std::lround(-transform.dx())));
    m_view->verticalScrollBar()->setValue(int(std::lround(-transform.dy())));
    m_scale = scale;
    refresh();
}

void ZoomViewport::setScale(double scale)
{
    if (largestAxisScale(m_view->transform()) == 0)
        return;
    // The translation is 0, so the content's origin returns to the top left. setTransform clamps
    // the scale: with the default limits 8 becomes 6.
    setTransform(QTransform::fromScale(scale, scale));
}

void ZoomViewport::syncScale()
{
    const double scale = largestAxisScale(m_view->transform());
    // m_scale is left as it was, so small changes add up against the last reported scale: from
    // 1.000, a step to 1.006 emits only transformChanged, and a further one to 1.012 is taken over
    // and reported.
    if (std::abs(scale - m_scale) < 0.01) {
        emit transformChanged();
        return;
    }
    m_scale = scale;
    refresh();
}

void ZoomViewport::zoomAbout(double factor, const QPointF& viewPoint)
{
    // Read from the view and not from m_scale, which may lag a little behind after syncScale.
    const double current = largestAxisScale(m_view->transform());
    if (current == 0 || !std::isfinite(factor) || factor <= 0)
        return;
    // A fit may stand outside the limits: zooming moves towards them, never jumps past.
    const double next = std::clamp(current * factor, std::min(m_options.minScale, current),
                                   std::max(m_options.maxScale, current));
    m_fitted = false;
    // The content point under the pointer is noted before the zoom, and the view then scrolls by
    // as much as the zoom moved it. Going from 1 to 2 about x = 100 with no scroll, the point
    // moves to 200, so the bar goes up by 100 and brings it back.
    const QPointF anchor = m_view->mapToScene(viewPoint.toPoint());
    m_view->setTransform(QTransform::fromScale(next, next));
    const QPointF moved = m_view->mapFromScene(anchor);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() +
                                            int(std::lround(moved.x() - viewPoint.x())));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() +
                                          int(std::lround(moved.y() - viewPoint.y())));
    syncScale();
}

bool ZoomViewport::zoomBy(double factor)
{
    // A step past a limit is refused, not cut short: at scale 5 a factor of 1.25 would give 6.25,
    // over the default 6, and nothing changes.
    const double next = m_scale * factor;
    // Refused only past a limit the step moves away from: a fit below the smallest scale
    // still zooms in.
    if (!std::isfinite(next) || (factor < 1 && next < m_options.minScale) ||
        (factor > 1 && next > m_options.maxScale))
        return false;
    const QTransform now = transform();
    setTransform(QTransform(next, 0, 0, next, now.dx(), now.dy()));
    return true;
}

QPoint ZoomViewport::viewPointOf(const QPointF& contentPoint) const
{
    // Rounded to whole pixels by the view, unlike contentPointAt, which keeps fractions.
    return m_view->mapFromScene(contentPoint);
}

QPointF ZoomViewport::contentPointAt(const QPointF& viewPoint) const
{
    return m_view->viewportTransform().inverted().map(viewPoint);
}

void ZoomViewport::layoutContent()
{
    QSizeF size;
    if (m_options.fitWidth) {
        // The height follows from the viewport's present width, so each resize of the view has to
        // come back here.
        const int width = m_view ? m_view->viewport()->width() : 0;
        size = QSizeF(width, m_content->heightForWidth(width));
    } else {
        size = m_content->sizeHint();
    }
    const double bleed = m_options.bleed;
    // The widget grows by the bleed on each side while the content's origin stays at 0, 0: a size
    // of 200 x 100 with bleed 5 gives a widget of 210 x 110 at (-5, -5).
    m_proxy->setGeometry(QRectF(QPointF(0, 0), size).adjusted(-bleed, -bleed, bleed, bleed));
    if (!m_view)
        return;
    const double margin = m_options.panMargin;
    // This rect sets how far the scroll bars reach, so it has to be in place before the refit
    // below. The bleed is not counted in it.
    m_view->scene()->setSceneRect(QRectF(QPointF(0, 0), size).adjusted(-margin, -margin, margin, margin));
    // Content that arrives late (a picture still loading at the first fit) is fitted when it does.
    if (m_fitted)
        refit();
}

void updateInView(QWidget* widget)
{
    if (widget == nullptr)
        return;
    widget->update();
    // The proxy belongs to the embedded widget at the top, so a child has to climb its parents to
    // find it. A widget outside a scene just gets its own update.
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (QGraphicsProxyWidget* proxy = up->graphicsProxyWidget()) {
            proxy->update();
            return;
        }
    }
}

void ZoomViewport::setContentScale(std::function<double()> contentScale)
{
    // With the content drawn at 0.5 and the view at 2, the label reads "100%". An empty function
    // counts as 1.
    m_contentScale = std::move(contentScale);
    refreshPercent();
}

void ZoomViewport::refreshPercent()
{
    if (m_percent)
        m_percent->setText(percentText(m_scale * (m_contentScale ? m_contentScale() : 1.0)));
}

// Callers set m_scale first. The label is updated before the signals go out, so a listener finds
// both current.
void ZoomViewport::refresh()
{
    refreshPercent();
    emit scaleChanged(m_scale);
    emit transformChanged();
}

} // namespace rurevuru

#include "moc_zoom_viewport.cpp"
