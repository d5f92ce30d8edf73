/*
 * Paints a rounded, hover-tinted button surface and keeps a map frame inset on it by a fixed
 * margin. The frame decides how high the map is for a width, and the button only takes the margin
 * off and adds it back. No layout manages the frame, so it is placed by hand whenever the options,
 * the picture or the button's size change.
 */
#include "features/campaigns/hub/maps/map_preview.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

namespace {
constexpr int kInset = 9;
}

MapPreview::MapPreview(const Options& options, QWidget* parent)
    : QAbstractButton(parent), m_frame(new MapFrame(frameOptions(options), this))
{
    setObjectName(QStringLiteral("mapPreview"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A new picture can alter the height without a resize event reaching the button, so the frame
    // is placed here as well as the parent layout being told.
    connect(m_frame, &MapFrame::pictureChanged, this, [this] {
        updateGeometry();
        placeFrame();
    });
}

MapFrame::Options MapPreview::frameOptions(const Options& options)
{
    MapFrame::Options frame;
    frame.imagePath = options.imagePath;
    frame.labels = options.labels;
    frame.height = options.height;
    frame.access = options.access;
    frame.routePct = options.routePct;
    frame.selectedIndex = options.selectedIndex;
    return frame;
}

void MapPreview::setOptions(const Options& options)
{
    m_frame->setOptions(frameOptions(options));
    updateGeometry();
    placeFrame();
}

int MapPreview::heightForWidth(int width) const
{
    // For a width of 418 the frame is asked about 400, and an answer of 300 gives 318.
    return m_frame->heightForWidth(width - 2 * kInset) + 2 * kInset;
}

QSize MapPreview::sizeHint() const
{
    const int width = m_frame->sizeHint().width() + 2 * kInset;
    return QSize(width, heightForWidth(qMax(width, this->width())));
}

void MapPreview::placeFrame()
{
    // A button narrower than both margins would give a negative width, so it stops at zero.
    const int inner = qMax(0, width() - 2 * kInset);
    m_frame->setGeometry(kInset, kInset, inner, m_frame->heightForWidth(inner));
}

void MapPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeFrame();
}

void MapPreview::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = withOpacity(tokens.muted, 0.4);
    if (m_hovered || isDown())
        fill = lerpColor(fill, withOpacity(tokens.foreground, fill.alphaF()), isDown() ? 0.1 : 0.05);
    painter.setPen(QPen(tokens.border, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the one-pixel border on whole pixels inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void MapPreview::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MapPreview::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_map_preview.cpp"
