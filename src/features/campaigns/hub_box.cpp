#include "features/campaigns/hub_box.h"

#include "theme/app_theme.h"
#include "widgets/cached_box_layout.h"
#include "widgets/rounded_outline.h"

namespace rurevuru {

HubBox::HubBox(int radius, int padding, QWidget* parent) : QWidget(parent)
{
    // Long lists are made of these boxes: each one remembers its height for the widths
    // the page asks, so an edit elsewhere in the list does not measure it again.
    m_column = new CachedBoxLayout(QBoxLayout::TopToBottom, this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(0);
    m_outline = new RoundedOutline(radius, &AppTokens::border, this);
}

void HubBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
    m_outline->raise();
}

} // namespace rurevuru

#include "moc_hub_box.cpp"
