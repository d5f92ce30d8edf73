/*
 * Lays out the strip's icon, message and two buttons in one row and paints the background behind
 * them. It connects no signals: the owner reaches the message and the buttons through the
 * accessors, fills in the texts and connects the clicks.
 */
#include "features/shell/shell_strip.h"

#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {

ShellStrip::ShellStrip(IconId icon, const QString& name, const QString& actionName, QWidget* parent)
    : QWidget(parent), m_message(new TextLabel), m_action(new QPushButton),
      m_dismiss(new AppIconButton(IconId(IconName::close), QStringLiteral("Dismiss"), 32))
{
    setObjectName(name + QStringLiteral("Banner"));
    m_message->setObjectName(name + QStringLiteral("Message"));
    m_action->setObjectName(name + actionName);
    m_dismiss->setObjectName(name + QStringLiteral("Dismiss"));

    m_message->setTextFont(roleFont(TypeRole::Detail));
    m_message->setLineHeight(1.35);
    // The message wraps, so on a narrow window the strip grows in height instead of cutting the
    // text off.
    m_message->setWordWrap(true);
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setButtonVariant(m_action, ButtonVariant::Text);
    setButtonSize(m_action, ButtonSize::Small);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::md, space::md, 9); // the last pixel holds the bottom border
    row->setSpacing(space::md);
    row->addWidget(new IconView(icon, 16, &AppTokens::primary), 0, Qt::AlignVCenter);
    // The only stretch in the row, so spare width goes to the message and the buttons stay at the
    // right.
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);
}

void ShellStrip::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), lerpColor(tokens.card, tokens.primary, 0.14));
    // Drawn after the fill, over its last pixel row: y = 49 in a strip 50 high.
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

} // namespace rurevuru

#include "moc_shell_strip.cpp"
