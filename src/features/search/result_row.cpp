/*
 * Draws one palette result and turns raw mouse events into the hovered and tapped signals. The
 * owner pushes the result and the selection in through setHit and setSelected, while the row
 * tracks hover and press by itself. Mouse input leaves the selection alone: the row reports, and
 * its listener decides what to select or open.
 */
#include "features/search/result_row.h"

#include "theme/app_theme.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

ResultRow::ResultRow(QWidget* parent)
    : QWidget(parent), m_icon(new IconView({}, 16, &AppTokens::mutedForeground)), m_title(new TextLabel),
      m_meta(new TextLabel)
{
    setObjectName(QStringLiteral("paletteResult"));
    setCursor(Qt::PointingHandCursor);
    m_title->setObjectName(QStringLiteral("paletteResultTitle"));
    m_title->setTextFont(roleFont(TypeRole::Label));
    m_title->setLineHeight(1.35);
    m_meta->setObjectName(QStringLiteral("paletteResultMeta"));
    m_meta->setTextFont(roleFont(TypeRole::Caption));
    m_meta->setLineHeight(1.35);
    m_meta->setColorToken(&AppTokens::mutedForeground);

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(space::xxs);
    lines->addWidget(m_title);
    lines->addWidget(m_meta);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::md, space::lg, space::md);
    row->setSpacing(space::lg);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
}

void ResultRow::setHit(const Hit& hit)
{
    // The comparison covers every field, the score included, so the widgets are refreshed only for
    // a result that really differs.
    if (hit == m_hit)
        return;
    m_hit = hit;
    m_icon->setIcon(IconId(hit.icon));
    m_title->setText(hit.title);
    m_meta->setText(hit.meta);
}

void ResultRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void ResultRow::paintEvent(QPaintEvent*)
{
    // The icon and the labels are child widgets that draw themselves, so this paints only the fill
    // behind them and an idle row needs none.
    if (!m_selected && !m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tokensFor(this).accent);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void ResultRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
    emit hovered();
}

void ResultRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    m_pressed = false;
    update();
}

void ResultRow::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the flag, so pressing the right button while the left is held
    // cancels the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ResultRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt keeps sending events to the widget that was pressed, so the release can lie outside the
    // row; the rect test lets the user drag off to cancel.
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, after the flag is reset, so no member is touched once a slot has run.
    if (tap)
        emit tapped();
}

} // namespace rurevuru

#include "moc_result_row.cpp"
