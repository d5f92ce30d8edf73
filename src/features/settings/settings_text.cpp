#include "features/settings/settings_text.h"

#include "theme/app_theme.h"
#include "widgets/snack_bar.h"

namespace rurevuru {

SettingsLabel::SettingsLabel(const QString& text, QWidget* parent) : TextLabel(parent)
{
    setText(text);
    setTextFont(appFont(14, 500));
    setLineHeight(1.25);
    setWordWrap(true);
}

SettingsNote::SettingsNote(const QString& text, QWidget* parent) : TextLabel(parent)
{
    setText(text);
    setTextFont(appFont(14));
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
