/*
 * Makes a push button in a theme variant, with an icon coloured to match. The icon's colour is
 * fixed when it is made, so paintIcon runs once at creation and again on each theme change.
 */
#include "features/campaigns/campaign_buttons.h"

#include "theme/theme_controller.h"
#include "widgets/page_helpers.h"

#include <QPushButton>

namespace rurevuru {

namespace {

void paintIcon(QPushButton* button, ButtonVariant variant, IconId icon, int size)
{
    const AppTokens& tokens = tokensFor(button);
    const QColor color = variant == ButtonVariant::Filled        ? tokens.primaryForeground
                         : variant == ButtonVariant::Destructive ? tokens.destructiveForeground
                                                                 : tokens.foreground;
    button->setIcon(Icons::icon(icon, size, color));
    button->setIconSize(QSize(size, size));
}

} // namespace

QPushButton* campaignButton(const QString& text, ButtonVariant variant, IconId icon, bool small, int iconSize)
{
    auto* button = new QPushButton(text);
    setButtonVariant(button, variant);
    if (small)
        smButtonStyle(button);
    if (!icon.isNull()) {
        paintIcon(button, variant, icon, iconSize);
        // Without a controller the icon simply keeps its first colour.
        if (ThemeController* theme = ThemeController::instance()) {
            // The button is the connection's context, so the connection ends with it and the
            // lambda never runs on a deleted button.
            QObject::connect(
                theme, &ThemeController::themeChanged, button,
                [button, variant, icon, iconSize] { paintIcon(button, variant, icon, iconSize); });
        }
    }
    return button;
}

} // namespace rurevuru
