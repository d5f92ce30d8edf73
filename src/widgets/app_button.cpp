/*
 * Builds theme-styled push buttons and keeps their glyphs in step with the theme. appButton() sets
 * name, cursor, variant and size, then hands the glyph to paintButtonIcon(), which bakes the
 * current token colours into an icon. Because those colours are fixed in the icon, a theme change
 * needs a fresh paint, which a connection made at creation provides.
 */
#include "widgets/app_button.h"

#include "theme/theme_controller.h"

#include <QPushButton>

namespace rurevuru {

void paintButtonIcon(QPushButton* button, ButtonVariant variant, IconId icon, int size)
{
    const AppTokens& tokens = tokensFor(button);
    // Filled buttons keep their text colour when disabled (their fill fades instead).
    QColor color = tokens.foreground;
    QColor disabled = withOpacity(tokens.foreground, kDisabledOpacity);
    if (variant == ButtonVariant::Filled)
        color = disabled = tokens.primaryForeground;
    else if (variant == ButtonVariant::Destructive)
        color = disabled = tokens.destructiveForeground;
    else if (variant == ButtonVariant::Tonal) {
        color = tokens.secondaryForeground;
        disabled = withOpacity(tokens.secondaryForeground, kDisabledOpacity);
    } else if (variant == ButtonVariant::DestructiveOutlined) {
        color = tokens.destructive;
        disabled = withOpacity(tokens.destructive, kDisabledOpacity);
    }
    const bool labelled = !button->text().isEmpty();
    // Whether there is a label is read at each paint, so a button whose text becomes empty or
    // non-empty keeps its old icon form until the next paint.
    button->setIcon(labelled ? Icons::buttonIcon(icon, size, color, disabled)
                             : Icons::icon(icon, size, color, disabled));
    button->setIconSize(labelled ? Icons::buttonIconSize(size) : QSize(size, size));
}

QPushButton* appButton(const QString& text, const ButtonOptions& options)
{
    auto* button = new QPushButton(text);
    if (!options.name.isEmpty())
        button->setObjectName(options.name);
    button->setCursor(Qt::PointingHandCursor);
    setButtonVariant(button, options.variant);
    if (options.size != ButtonSize::Regular)
        setButtonSize(button, options.size);
    if (!options.icon.isNull()) {
        const ButtonVariant variant = options.variant;
        const IconId icon = options.icon;
        const int size = options.iconSize;
        paintButtonIcon(button, variant, icon, size);
        if (ThemeController* theme = ThemeController::instance()) {
            // With the button as context object, the connection ends when the button is destroyed.
            // The captured variant is a copy: changing the button's variant later does not change
            // the colour used here.
            QObject::connect(theme, &ThemeController::themeChanged, button,
                             [button, variant, icon, size] { paintButtonIcon(button, variant, icon, size); });
        }
    }
    return button;
}

} // namespace rurevuru
