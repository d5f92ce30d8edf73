/*
 * Lays out a pinned item and tells its two mouse gestures apart. The handle accepts its own
 * presses and reports them to the Drag callbacks, while a left press and release on the rest of
 * the row emits opened. setView fills the avatar and the labels; the row itself paints only a
 * background. It neither reorders anything nor calls setDragged: both are left to its user.
 */
#include "features/shell/pin_row.h"

#include "features/shell/pin_avatar.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr qreal kRadius = 8;

// The grip a row is dragged by: the drag starts on the press itself, with no distance to
// cover first.
class PinDragHandle : public QWidget
{
public:
    explicit PinDragHandle(PinRow::Drag drag) : m_drag(std::move(drag))
    {
        setObjectName(QStringLiteral("pinHandle"));
        setFixedSize(22, 30);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), IconId("grip-vertical"),
                     withOpacity(tokensFor(this).mutedForeground, 0.55), 16);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted whatever the button: an ignored press would travel up to PinRow and could end
        // in opened.
        event->accept();
        if (event->button() != Qt::LeftButton || m_dragging)
            return;
        m_dragging = true;
        if (m_drag.start)
            m_drag.start(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        event->accept();
        // Qt keeps sending moves to the widget that took the press, so the drag goes on outside
        // the small handle. Global positions stay meaningful even if the row moves under the
        // pointer; local ones would shift with it.
        if (m_dragging && m_drag.move)
            m_drag.move(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        // Cleared before the callback, so the handle is ready for another drag whatever drop does.
        m_dragging = false;
        if (m_drag.drop)
            m_drag.drop(event->globalPosition().toPoint());
    }

private:
    PinRow::Drag m_drag;
    bool m_dragging = false;
};

} // namespace

PinRow::PinRow(Drag drag, QWidget* parent)
    : QWidget(parent), m_handle(new PinDragHandle(std::move(drag))), m_avatar(new PinAvatar),
      m_title(new TextLabel), m_subtitle(new TextLabel),
      m_unpin(new AppIconButton(IconId("pin-off"), QStringLiteral("Unpin"), 28))
{
    setObjectName(QStringLiteral("pinRow"));
    setCursor(Qt::PointingHandCursor);
    m_title->setObjectName(QStringLiteral("pinTitle"));
    m_title->setTextFont(roleFont(TypeRole::DetailStrong));
    m_title->setLineHeight(1.35);
    m_subtitle->setObjectName(QStringLiteral("pinSubtitle"));
    m_subtitle->setTextFont(roleFont(TypeRole::Caption));
    m_subtitle->setLineHeight(1.35);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_unpin->setObjectName(QStringLiteral("pinUnpin"));
    connect(m_unpin, &AppIconButton::clicked, this, &PinRow::unpinned);

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    // The children were created without a parent. This layout belongs to the row, so adding them,
    // directly or through the nested column, makes the row their owner.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::xxs, 5, space::xs, 5);
    row->setSpacing(space::md);
    row->addWidget(m_handle);
    row->addWidget(m_avatar);
    row->addLayout(lines, 1);
    row->addWidget(m_unpin);
}

void PinRow::setView(const PinView& view)
{
    if (view == m_view)
        return;
    m_view = view;
    m_avatar->setPin(view.title, view.kind);
    m_title->setText(view.title);
    m_subtitle->setText(view.subtitle);
}

void PinRow::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void PinRow::setDragged(bool dragged)
{
    if (dragged == m_dragged)
        return;
    m_dragged = dragged;
    // Brings the row above its siblings so they do not cover it as it passes them. Ending the drag
    // leaves the stacking order as it is.
    if (dragged)
        raise();
    update();
}

void PinRow::paintEvent(QPaintEvent*)
{
    // Active, hovered and dragged share one fill; in any other state the parent shows through.
    if (!m_active && !m_hovered && !m_dragged)
        return;
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted before the accent fill, which would otherwise lie under the shadow.
    if (m_dragged)
        BoxShadowPainter::paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), kRadius,
                                BoxShadowPainter::elevationShadows(2, QColor::fromRgbF(0, 0, 0, 0.35)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tokens.sidebarAccent);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

void PinRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void PinRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    // A press is forgotten once the pointer leaves, so a later release cannot count as a tap.
    m_pressed = false;
    update();
}

void PinRow::mousePressEvent(QMouseEvent* event)
{
    // Another button clears the flag: left down followed by right down no longer opens the pin
    // when the left one is released.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PinRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels the tap. The flag is reset before opened is emitted, so a
    // slot finds the row's state settled.
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit opened();
}

} // namespace rurevuru

#include "moc_pin_row.cpp"
