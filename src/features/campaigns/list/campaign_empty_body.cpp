/*
 * Builds a fixed column, once, in the constructor: a word-wrapped text and, below it, the caller's
 * widget if there is one.
 */
#include "features/campaigns/list/campaign_empty_body.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QVBoxLayout>

namespace rurevuru {

CampaignEmptyBody::CampaignEmptyBody(const QString& message, QWidget* action, QWidget* parent)
    : QWidget(parent), m_message(new TextLabel(message, TextRole::BodyMedium)), m_action(action)
{
    m_message->setTextFont(roleFont(TypeRole::Body));
    m_message->setColorToken(&AppTokens::mutedForeground);
    m_message->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, space::md, 0, space::md);
    column->setSpacing(0);
    // The label was made without a parent; adding it to this layout makes the body its owner.
    column->addWidget(m_message);
    // Without an action the gap is left out too, so only the bottom margin follows the message.
    if (m_action) {
        column->addSpacing(space::lg);
        // Left alignment keeps the action at its own width instead of stretching it across the
        // column.
        column->addWidget(m_action, 0, Qt::AlignLeft);
    }
}

} // namespace rurevuru

#include "moc_campaign_empty_body.cpp"
