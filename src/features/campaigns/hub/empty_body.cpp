/*
 * Shows one wrapped, muted message with space above and below it but none at the sides.
 */
#include "features/campaigns/hub/empty_body.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QVBoxLayout>

namespace rurevuru {

EmptyBody::EmptyBody(const QString& message, QWidget* parent)
    : QWidget(parent), m_message(new TextLabel(message, TextRole::BodyMedium))
{
    setObjectName(QStringLiteral("emptyBody"));
    m_message->setTextFont(roleFont(TypeRole::Body));
    m_message->setLineHeight(1.4);
    m_message->setColorToken(&AppTokens::mutedForeground);
    m_message->setWordWrap(true);
    // Starts at the section's edge, as every other empty section's message does.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, space::lg, 0, space::lg);
    // The label was made without a parent; joining this widget's layout gives it one, so it is
    // deleted along with the widget.
    column->addWidget(m_message);
}

} // namespace rurevuru

#include "moc_empty_body.cpp"
