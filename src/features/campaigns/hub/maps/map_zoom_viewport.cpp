#include "features/campaigns/hub/maps/map_zoom_viewport.h"

#include "features/campaigns/hub/maps/map_frame.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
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
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace rurevuru {

class MapZoomViewport::View final : public QGraphicsView
{
public:
    View(MapZoomViewport* owner, QGraphicsScene* scene) : QGraphicsView(scene), m_owner(owner)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setTransformationAnchor(QGraphicsView::NoAnchor);
        setResizeAnchor(QGraphicsView::NoAnchor);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setStyleSheet(QStringLiteral("background: transparent;"));
        viewport()->setCursor(Qt::OpenHandCursor);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QGraphicsView::resizeEvent(event);
        m_owner->layoutFrame();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0)
            m_owner->zoomAbout(std::pow(1.2, notches), event->position());
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_press = event->position();
        m_last = event->position();
        m_dragging = false;
        // A press on a pin that can move drags the pin; anywhere else a drag pans.
        m_pressOnFrame = framePoint(event->position());
        m_pin = m_owner->m_frame->draggablePinAt(m_pressOnFrame);
        if (m_pin)
            m_pinSpot = m_owner->m_frame->spotOf(*m_pin);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_press)
            return;
        if (!m_dragging &&
            (event->position() - *m_press).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging && m_pin) {
            m_owner->m_frame->dragPin(*m_pin, draggedSpot(event->position()));
        } else if (m_dragging) {
            const QPointF delta = event->position() - m_last;
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(delta.x())));
            verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(delta.y())));
        }
        m_last = event->position();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const std::optional<QPointF> press = std::exchange(m_press, std::nullopt);
        const std::optional<int> pin = std::exchange(m_pin, std::nullopt);
        viewport()->setCursor(Qt::OpenHandCursor);
        if (press && pin &&
            (m_dragging ||
             (event->position() - *press).manhattanLength() >= QApplication::startDragDistance())) {
            m_owner->m_frame->dropPin(*pin, draggedSpot(event->position()));
            event->accept();
            return;
        }
        if (!press || m_dragging ||
            (event->position() - *press).manhattanLength() >= QApplication::startDragDistance())
            return;
        // A tap: measured where it lands on the frame, before any zoom or pan.
        m_owner->m_frame->tapAt(framePoint(event->position()));
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    // A view position in the frame's own, unzoomed coordinates, to the fraction of a pixel.
    QPointF framePoint(const QPointF& viewPosition) const
    {
        return m_owner->m_proxy->mapFromScene(viewportTransform().inverted().map(viewPosition));
    }
    // The grabbed pin's spot moves with the pointer, so it does not jump to the cursor.
    QPointF draggedSpot(const QPointF& viewPosition) const
    {
        return m_pinSpot + (framePoint(viewPosition) - m_pressOnFrame);
    }

    MapZoomViewport* m_owner;
    std::optional<QPointF> m_press;
    QPointF m_last;
    bool m_dragging = false;
    QPointF m_pressOnFrame;
    std::optional<int> m_pin;
    QPointF m_pinSpot;
};

MapZoomViewport::MapZoomViewport(MapFrame* child, const QString& hint, QWidget* parent)
    : QWidget(parent), m_frame(child)
{
    setObjectName(QStringLiteral("mapZoomViewport"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(space::md);
    auto square = [](const char* icon, const char* name, const QString& label) {
        QPushButton* button =
            appButton(QString(), {.size = ButtonSize::Small, .icon = IconId(icon), .iconSize = 16});
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(label);
        button->setAccessibleName(label);
        button->setFixedSize(32, 32);
        button->setStyleSheet(QStringLiteral("padding: 0px;"));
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
    auto* hintLabel = new TextLabel(hint, TextRole::BodyMedium);
    hintLabel->setObjectName(QStringLiteral("mapZoomHint"));
    hintLabel->setTextFont(roleFont(TypeRole::Detail));
    hintLabel->setColorToken(&AppTokens::mutedForeground);
    hintLabel->setMaxLines(1);
    hintLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls->addWidget(zoomOut);
    controls->addWidget(m_percent, 0, Qt::AlignVCenter);
    controls->addWidget(zoomIn);
    controls->addWidget(reset);
    controls->addWidget(hintLabel, 1, Qt::AlignVCenter);
    column->addLayout(controls);
    m_zoomOut = zoomOut;
    m_zoomIn = zoomIn;
    m_reset = reset;

    auto* scene = new QGraphicsScene(this);
    m_proxy = scene->addWidget(m_frame);
    m_view = new View(this, scene);
    m_view->setObjectName(QStringLiteral("mapZoomView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_view, 1);

    connect(zoomOut, &QPushButton::clicked, this, [this] { setScale(m_scale / kStep); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { setScale(m_scale * kStep); });
    connect(reset, &QPushButton::clicked, this, [this] { setScale(1.0); });
    connect(m_frame, &MapFrame::pictureChanged, this, &MapZoomViewport::layoutFrame);
}

MapZoomViewport::~MapZoomViewport() = default;

void MapZoomViewport::keyPressEvent(QKeyEvent* event)
{
    // As in image viewers: "+" (or "=", its unshifted key) zooms in, "-" out, "0" resets.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setScale(m_scale * kStep);
        break;
    case Qt::Key_Minus:
        setScale(m_scale / kStep);
        break;
    case Qt::Key_0:
        setScale(1.0);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QGraphicsView* MapZoomViewport::view() const
{
    return m_view;
}

QTransform MapZoomViewport::matrix() const
{
    return m_view->transform();
}

QString MapZoomViewport::percentText(double scale)
{
    // std::round takes halves away from zero.
    return QString::number(static_cast<long long>(std::round(scale * 100))) + QLatin1Char('%');
}

namespace {

double largestAxisScale(const QTransform& matrix)
{
    return std::max(std::hypot(matrix.m11(), matrix.m12()), std::hypot(matrix.m21(), matrix.m22()));
}

} // namespace

void MapZoomViewport::setScale(double scale)
{
    const double clamped = std::clamp(scale, kMinScale, kMaxScale);
    if (largestAxisScale(m_view->transform()) == 0)
        return;
    m_view->setTransform(QTransform::fromScale(clamped, clamped));
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
    m_scale = clamped;
    refresh();
}

void MapZoomViewport::syncScale()
{
    const double scale = largestAxisScale(m_view->transform());
    if (std::abs(scale - m_scale) < 0.01)
        return;
    m_scale = scale;
    refresh();
}

void MapZoomViewport::zoomAbout(double factor, const QPointF& viewPoint)
{
    const double current = largestAxisScale(m_view->transform());
    if (current == 0)
        return;
    const double next = std::clamp(current * factor, kMinScale, kMaxScale);
    const QPointF anchor = m_view->mapToScene(viewPoint.toPoint());
    m_view->setTransform(QTransform::fromScale(next, next));
    const QPointF moved = m_view->mapFromScene(anchor);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() +
                                            int(std::lround(moved.x() - viewPoint.x())));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() +
                                          int(std::lround(moved.y() - viewPoint.y())));
    syncScale();
}

QPoint MapZoomViewport::viewPointOf(const QPointF& framePoint) const
{
    return m_view->mapFromScene(m_proxy->mapToScene(framePoint));
}

void MapZoomViewport::layoutFrame()
{
    // The frame takes the view's unzoomed width; the picture is centred inside it.
    const int width = m_view->viewport()->width();
    const int height = m_frame->heightForWidth(width);
    m_proxy->setGeometry(QRectF(0, 0, width, height));
    m_view->scene()->setSceneRect(QRectF(0, 0, width, height));
}

void MapZoomViewport::refresh()
{
    m_percent->setText(percentText(m_scale));
    m_frame->setDetailScale(m_scale);
}

} // namespace rurevuru

#include "moc_map_zoom_viewport.cpp"
