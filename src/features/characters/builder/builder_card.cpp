/*
 * Paints a rounded, bordered card in the current theme's colours, read afresh at each paint.
 */
#include "features/characters/builder/builder_card.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "widgets/rounded_outline.h"

namespace rurevuru::builder {

BuilderCard::BuilderCard(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

// The surface goes first, since filling it after the outline would cover the border.
void BuilderCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    paintRoundedSurface(this, kRadius, tokens.card);
    paintRoundedOutline(this, kRadius, tokens.border);
}

} // namespace rurevuru::builder

#include "moc_builder_card.cpp"
