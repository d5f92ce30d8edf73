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

namespace rurevuru::shell_strip {

void build(QWidget* strip, IconId icon, TextLabel* message, QPushButton* action, AppIconButton* dismiss)
{
    message->setTextFont(roleFont(TypeRole::Detail));
    message->setLineHeight(1.35);
    message->setWordWrap(true);
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setButtonVariant(action, ButtonVariant::Text);
    setButtonSize(action, ButtonSize::Small);

    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(space::lg, space::md, space::md, 9); // the last pixel holds the bottom border
    row->setSpacing(space::md);
    row->addWidget(new IconView(icon, 16, &AppTokens::primary), 0, Qt::AlignVCenter);
    row->addWidget(message, 1, Qt::AlignVCenter);
    row->addWidget(action, 0, Qt::AlignVCenter);
    row->addWidget(dismiss, 0, Qt::AlignVCenter);
}

void paint(QWidget* strip)
{
    const AppTokens& tokens = tokensFor(strip);
    QPainter painter(strip);
    painter.fillRect(strip->rect(), lerpColor(tokens.card, tokens.primary, 0.14));
    painter.fillRect(QRect(0, strip->height() - 1, strip->width(), 1), tokens.border);
}

} // namespace rurevuru::shell_strip
