/*
 * Shows two tabs in a row and reports which one was clicked, without switching by itself. A click
 * emits viewChosen, and the tabs change only when setView is called, which sets both from the one
 * value so that they are not selected together. The selected flag affects painting alone; a tab's
 * size stays the same either way.
 */
#include "features/characters/turn_flow/view_tabs.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {
constexpr int kPadX = 14;
constexpr int kHeight = 32;
} // namespace

TabChip::TabChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setFont(roleFont(TypeRole::Label));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // An unselected tab is filled by underMouse, so it has to repaint when the pointer enters or
    // leaves.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize TabChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A label 70.2 wide gives 71 + 28 + 2 = 101.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPadX + 2, kHeight};
}

void TabChip::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    if (m_selected) {
        // The focus ring's colour wins over the selected outline, so keyboard focus shows on a
        // selected tab too.
        painter.setPen(QPen(showsKeyboardFocus(this) ? tokens.ring : tokens.primary, 1));
        painter.setBrush(tokens.primary);
    } else {
        painter.setPen(QPen(showsKeyboardFocus(this) ? tokens.ring : tokens.border, 1));
        painter.setBrush(underMouse() ? tokens.muted : tokens.card);
    }
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_selected ? tokens.primaryForeground : tokens.foreground);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// The tabs are made without a parent; adding them to the row, which is this widget's layout, makes
// them its children.
ViewTabs::ViewTabs(QWidget* parent)
    : QWidget(parent), m_chart(new TabChip(QStringLiteral("Full chart"))),
      m_guide(new TabChip(QStringLiteral("Walk through")))
{
    m_chart->setObjectName(QStringLiteral("flowChartTab"));
    m_guide->setObjectName(QStringLiteral("flowGuideTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    row->addWidget(m_chart);
    row->addWidget(m_guide);
    // Takes up the spare width, which keeps the tabs together at the left.
    row->addStretch(1);
    connect(m_chart, &QAbstractButton::clicked, this, [this] { emit viewChosen(FlowView::chart); });
    connect(m_guide, &QAbstractButton::clicked, this, [this] { emit viewChosen(FlowView::guide); });
    // Starts on the chart without emitting viewChosen.
    setView(FlowView::chart);
}

// Emits nothing, so it can be called from a handler of viewChosen without going round in a circle.
void ViewTabs::setView(FlowView view)
{
    m_chart->setSelected(view == FlowView::chart);
    m_guide->setSelected(view == FlowView::guide);
}

} // namespace rurevuru

#include "moc_view_tabs.cpp"
