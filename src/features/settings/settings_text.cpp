/*
 * Sets up the caption and the remark used on settings panels, and passes result messages on to the
 * snack bar. Both labels take their whole style once, in the constructor, and wrap long text.
 */
#include "features/settings/settings_text.h"

#include "theme/app_theme.h"
#include "theme/type_role.h"
#include "widgets/snack_bar.h"

namespace rurevuru {

SettingsLabel::SettingsLabel(const QString& text, QWidget* parent) : TextLabel(parent)
{
    setText(text);
    setTextFont(roleFont(TypeRole::Label));
    setLineHeight(1.25);
    setWordWrap(true);
}

SettingsNote::SettingsNote(const QString& text, QWidget* parent) : TextLabel(parent)
{
    setText(text);
    setTextFont(roleFont(TypeRole::Body));
    setLineHeight(1.4);
    setColorToken(&AppTokens::mutedForeground);
    setWordWrap(true);
}

void toast(QWidget* context, const QString& message)
{
    showSnackBar(context, message);
}

} // namespace rurevuru

#include "moc_settings_text.cpp"
