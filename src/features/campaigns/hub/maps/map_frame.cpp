/*
 * Shows a map picture fitted into the widget and turns taps and pin drags into percentages of that
 * picture. load() asks the image store for the natural size first, which settles the geometry;
 * requestImage() then asks for pixels at the size being drawn. Painting, pin placement and hit
 * tests all start from pictureRect(), so a change to its inputs must be followed by layoutPins().
 * Late answers are told apart by m_generation and m_requested. Pins match labels by index, and the
 * labels change only when the owner hands in new options.
 */
#include "features/campaigns/hub/maps/map_frame.h"

#include "data/store/futures.h"
#include "features/campaigns/hub/maps/campaign_map_pin.h"
#include "features/campaigns/hub/maps/map_image_store.h"
#include "features/campaigns/hub/travel/travel_route_painter.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/zoom_viewport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace rurevuru {

MapFrame::MapFrame(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("mapFrame"));
    // Only the picture is painted; a view around the frame shows through elsewhere.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this flag a layout would not ask heightForWidth(), and the frame's height follows
    // from its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    syncPins();
    // An empty path fails inside load(), so loadState() may already be settled when the
    // constructor returns, with pictureChanged sent before a caller could connect.
    load();
}

MapFrame::~MapFrame() = default;

void MapFrame::setDetailScale(double scale)
{
    m_detailScale = std::max(1.0, scale);
    requestImage();
}

void MapFrame::setOptions(Options options)
{
    // Both comparisons must come before the move below, while m_options still holds the old
    // values.
    const bool reload = options.imagePath != m_options.imagePath || !(options.access == m_options.access);
    const bool taller = options.height != m_options.height;
    m_options = std::move(options);
    syncPins();
    if (reload) {
        load();
    } else if (taller) {
        updateGeometry();
        emit pictureChanged();
        requestImage();
    }
    layoutPins();
    updateInView(this);
}

// A 1600x1200 picture in a width of 400 with a height limit of 320 gets min(1, 0.25, 0.267) =
// 0.25, so 400x300. The error box ignores the height limit, and a pending picture has an empty
// size, which the other methods take as having no room.
QSize MapFrame::drawnSize(int width) const
{
    if (m_load == Load::failed)
        return QSize(std::max(0, width), kErrorHeight);
    if (m_load != Load::ready || width <= 0 || m_natural.isEmpty())
        return QSize(0, 0);
    // Contain, and never larger than the picture itself.
    const qreal scale = std::min(
        {1.0, qreal(width) / m_natural.width(), qreal(std::max(0, m_options.height)) / m_natural.height()});
    return QSize(int(std::floor(m_natural.width() * scale)), int(std::floor(m_natural.height() * scale)));
}

int MapFrame::heightForWidth(int width) const
{
    return drawnSize(width).height();
}

QSize MapFrame::sizeHint() const
{
    // The largest widget width takes the width out of the minimum, so the height limit and the
    // picture's own size decide.
    const int width = m_load == Load::ready ? drawnSize(QWIDGETSIZE_MAX).width() : 0;
    return QSize(width, heightForWidth(width));
}

QRect MapFrame::pictureRect() const
{
    const QSize size = drawnSize(width());
    return QRect(QPoint((width() - size.width()) / 2, 0), size);
}

double MapFrame::pictureScale() const
{
    if (m_natural.width() <= 0)
        return 1.0;
    return double(pictureRect().width()) / m_natural.width();
}

void MapFrame::load()
{
    // Answers to earlier requests carry an older number and are dropped when they arrive, so a
    // slow old picture cannot replace a new one.
    const quint64 generation = ++m_generation;
    m_load = Load::pending;
    m_natural = QSize();
    m_image = QImage();
    // Cleared as well, or requestImage() would take the same size of the new picture as already
    // asked for.
    m_requested = QSize();
    updateGeometry();
    if (m_options.imagePath.isEmpty()) {
        fail();
        return;
    }
    QPointer<MapFrame> self(this);
    futures::onSettled(MapImageStore::instance().naturalSize(m_options.imagePath, m_options.access), this,
                       [self, generation](QFuture<QSize> settled) {
                           if (!self || self->m_generation != generation)
                               return;
                           try {
                               // result() rethrows the error a failed future holds, which is how a
                               // failed download or an unreadable picture reaches the catch.
                               self->m_natural = settled.result();
                               self->m_load = Load::ready;
                           } catch (...) {
                               self->fail();
                               return;
                           }
                           self->updateGeometry();
                           emit self->pictureChanged();
                           self->requestImage();
                           self->layoutPins();
                           updateInView(self);
                       });
}

// Reached from an empty path, an unknown size or a failed decode. Once m_load has left ready,
// requestImage() does nothing until load() has succeeded again.
void MapFrame::fail()
{
    m_load = Load::failed;
    m_image = QImage();
    updateGeometry();
    emit pictureChanged();
    layoutPins();
    updateInView(this);
}

void MapFrame::requestImage()
{
    if (m_load != Load::ready)
        return;
    // Drawn at 400x300 on a screen with pixel ratio 2, the request is 800x600. With a detail scale
    // of 3 it would be 2400x1800, more than a 1600x1200 picture has, so it is cut back to
    // 1600x1200.
    QSize size = pictureRect().size() * (devicePixelRatioF() * m_detailScale);
    if (size.width() > m_natural.width() || size.height() > m_natural.height())
        size = size.scaled(m_natural, Qt::KeepAspectRatio);
    if (size.isEmpty() || size == m_requested)
        return;
    // Remembered before the answer comes, so repeated resizes to one size ask once and an answer
    // for an outdated size is recognised below. Until the new pixels arrive, the previous image
    // stays and is stretched.
    m_requested = size;
    const quint64 generation = m_generation;
    QPointer<MapFrame> self(this);
    futures::onSettled(MapImageStore::instance().scaled(m_options.imagePath, m_options.access, size), this,
                       [self, generation, size](QFuture<QImage> settled) {
                           if (!self || self->m_generation != generation || self->m_requested != size)
                               return;
                           try {
                               self->m_image = settled.result();
                           } catch (...) {
                               self->fail();
                               return;
                           }
                           updateInView(self);
                       });
}

void MapFrame::syncPins()
{
    const Json& labels = m_options.labels;
    const int count = labels.is_array() ? int(labels.size()) : 0;
    // Pins are taken from the end, so pin i goes on standing for label i and the remaining widgets
    // are reused.
    while (m_pins.size() > count)
        delete m_pins.takeLast();
    while (m_pins.size() < count) {
        // The frame owns its pins as child widgets. Later children are stacked above earlier ones,
        // which is why the hit tests walk the list backwards.
        auto* pin = new CampaignMapPin(this);
        pin->show();
        m_pins.append(pin);
    }
    for (int i = 0; i < count; ++i) {
        const Json& label = labels[std::size_t(i)];
        const QString name = maps::labelName(label);
        const Json& secret = json::member(label, "is_secret");
        std::function<void()> onTap;
        if (m_options.editable) {
            onTap = [this, i] {
                // Copies run throughout: each callback may hand the frame new options.
                if (const auto onPinTap = m_options.onPinTap)
                    onPinTap(i);
            };
        }
        m_pins[i]->setPin(name.isEmpty() ? QStringLiteral("Unnamed") : name,
                          secret.is_boolean() && secret.get<bool>(), m_options.selectedIndex == i,
                          std::move(onTap));
    }
    // With nothing to answer, a tap belongs to whatever holds the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_options.onTapAt && !m_options.editable);
    layoutPins();
}

void MapFrame::layoutPins()
{
    // A pending picture has no width, so its pins stay hidden; the error box has one, so pins show
    // there too.
    const bool room = pictureRect().width() > 0;
    for (int i = 0; i < m_pins.size(); ++i) {
        CampaignMapPin* pin = m_pins[i];
        pin->setVisible(room);
        if (room)
            placePin(pin, spotOf(i));
    }
}

// The pin's tip, not its corner, must stand on the spot: with the tip at (12, 30) inside the pin,
// the spot (150, 80) moves the widget to (138, 50).
void MapFrame::placePin(CampaignMapPin* pin, const QPointF& spot)
{
    const QPointF tip = pin->tip();
    pin->move(int(std::lround(spot.x() - tip.x())), int(std::lround(spot.y() - tip.y())));
}

// The stored position is applied as a fraction of the drawn picture: 0.25 on a picture 400 wide
// that starts at x 50 gives 150. An index without a label falls back to the picture's top left
// corner.
QPointF MapFrame::spotOf(int index) const
{
    const QRect layer = pictureRect();
    const Json& labels = m_options.labels;
    if (index < 0 || !labels.is_array() || index >= int(labels.size()))
        return layer.topLeft();
    const Json& label = labels[std::size_t(index)];
    return QPointF(layer.x() + maps::pct(json::member(label, "x_pct")) * layer.width(),
                   layer.y() + maps::pct(json::member(label, "y_pct")) * layer.height());
}

QPointF MapFrame::insidePicture(const QPointF& spot) const
{
    // QRectF's right and bottom are the true edges, while QRect's lie one pixel short, so a pin
    // can reach the full 100 percent.
    const QRectF layer(pictureRect());
    return QPointF(std::clamp(spot.x(), layer.left(), layer.right()),
                   std::clamp(spot.y(), layer.top(), layer.bottom()));
}

// Needs an onPinMoved handler, since without one a drag would have nowhere to report its result.
std::optional<int> MapFrame::draggablePinAt(const QPointF& local) const
{
    if (!m_options.onPinMoved)
        return std::nullopt;
    for (qsizetype i = m_pins.size() - 1; i >= 0; --i) {
        const CampaignMapPin* pin = m_pins[i];
        if (pin->isVisible() && pin->isTappable() && QRectF(pin->geometry()).contains(local))
            return int(i);
    }
    return std::nullopt;
}

// Moves the widget alone, so the next layoutPins() puts the pin back on its label's stored spot.
void MapFrame::dragPin(int index, const QPointF& spot)
{
    if (index >= 0 && index < m_pins.size() && pictureRect().width() > 0)
        placePin(m_pins[index], insidePicture(spot));
}

// A drop outside the picture counts as one on its edge, whereas percentAt() rejects such a spot.
// On a 400x300 picture starting at x 50, a drop at (150, 75) reports 25 and 25. The pin is not
// placed here; it follows the labels when new options arrive.
void MapFrame::dropPin(int index, const QPointF& spot)
{
    const QRect layer = pictureRect();
    if (index < 0 || index >= m_pins.size() || layer.width() <= 0 || layer.height() <= 0)
        return;
    // The rule of a tap: percent of the picture, clamped to 0..100.
    const QPointF at = insidePicture(spot);
    const double x = std::clamp((at.x() - layer.x()) / layer.width() * 100, 0.0, 100.0);
    const double y = std::clamp((at.y() - layer.y()) / layer.height() * 100, 0.0, 100.0);
    if (const auto onPinMoved = m_options.onPinMoved)
        onPinMoved(index, x, y);
}

std::optional<QPointF> MapFrame::percentAt(const QPointF& local) const
{
    const QRect layer = pictureRect();
    if (layer.width() <= 0 || layer.height() <= 0 || !QRectF(layer).contains(local))
        return std::nullopt;
    return QPointF(std::clamp((local.x() - layer.x()) / layer.width() * 100, 0.0, 100.0),
                   std::clamp((local.y() - layer.y()) / layer.height() * 100, 0.0, 100.0));
}

void MapFrame::tapAt(const QPointF& local)
{
    for (qsizetype i = m_pins.size() - 1; i >= 0; --i) {
        CampaignMapPin* pin = m_pins[i];
        if (pin->isVisible() && pin->isTappable() && QRectF(pin->geometry()).contains(local)) {
            pin->tap();
            // Leave at once: the tap may bring new options, and syncPins() can then delete pins
            // from the list being walked.
            return;
        }
    }
    // Copied because the handler may call setOptions(), which replaces the stored function while
    // it is still running.
    const auto onTapAt = m_options.onTapAt;
    if (!onTapAt)
        return;
    if (const std::optional<QPointF> at = percentAt(local))
        onTapAt(at->x(), at->y());
}

void MapFrame::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    const QRect layer = pictureRect();
    if (m_load == Load::failed) {
        painter.setFont(roleFont(TypeRole::Detail));
        painter.setPen(tokens.mutedForeground);
        painter.drawText(layer, Qt::AlignCenter, kErrorText);
    } else if (!m_image.isNull() && !layer.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image may still be decoded for an earlier size, so it is drawn into the current
        // rectangle rather than at its own size.
        painter.drawImage(layer, m_image);
    }
    if (layer.width() > 0 && m_options.routePct && m_options.routePct->size() >= 2) {
        // The route is painted from the picture's corner with only the picture's size, so the
        // origin has to move there first.
        painter.translate(layer.topLeft());
        TravelRoutePainter{m_options.routePct, tokens.primary}.paint(painter, layer.size());
    }
}

void MapFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width sets both the scale and the centring, so pins move at once while finer pixels are
    // fetched behind them.
    layoutPins();
    requestImage();
}

void MapFrame::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position();
    // Accepting the press keeps the matching release coming to this widget.
    event->accept();
}

void MapFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Taking the press out means a release without one does nothing, and a press that travelled as
    // far as the drag distance is no tap.
    const std::optional<QPointF> press = std::exchange(m_pressAt, std::nullopt);
    if (press && (event->position() - *press).manhattanLength() < QApplication::startDragDistance())
        tapAt(event->position());
}

} // namespace rurevuru

#include "moc_map_frame.cpp"
