#include "features/campaigns/hub/hub_box.h"

#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "widgets/cached_box_layout.h"
#include "widgets/rounded_outline.h"

#include <QPaintEvent>

namespace rurevuru {

HubBox::HubBox(int radius, int padding, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    // Long lists are made of these boxes: each one remembers its height for the widths
    // the page asks, so an edit elsewhere in the list does not measure it again.
    m_column = new CachedBoxLayout(QBoxLayout::TopToBottom, this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(0);
    // With enough inner space no child can reach the outline, so the box draws it under
    // its children itself: an overlay widget per box is one more widget to create, polish,
    // keep on top and paint, hundreds of times over in a long list.
    if (padding < roundedOutlineInset(radius))
        m_outline = new RoundedOutline(radius, &AppTokens::border, this);
}

void HubBox::paintEvent(QPaintEvent* event)
{
    if (m_outline)
        return QWidget::paintEvent(event);
    paintRoundedOutline(this, m_radius, tokensFor(this).border);
}

void HubBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_outline) {
        m_outline->cover();
        m_outline->raise();
    } else if (testAttribute(Qt::WA_StaticContents)) {
        // The corners follow the size: a static box would otherwise keep the old ones.
        repaintRoundedEdges(this, event, m_radius);
    }
}

} // namespace rurevuru

#include "moc_hub_box.cpp"
