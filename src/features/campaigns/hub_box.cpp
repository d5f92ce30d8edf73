#include "features/campaigns/hub_box.h"

#include "theme/app_theme.h"
#include "widgets/rounded_outline.h"

#include <QVBoxLayout>

namespace rurevuru {

HubBox::HubBox(int radius, int padding, QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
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
