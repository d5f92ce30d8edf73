/*
 * Splits a text into its entries and builds the small widgets that list editors share. Each
 * builder returns a new widget without a parent, so the caller must add it to a layout or delete
 * it.
 */
#include "features/characters/sheet/edit/edit_list_parts.h"

#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"

#include <QPushButton>

namespace rurevuru {

QStringList nonBlankLines(const QString& text)
{
    QStringList lines;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return lines;
    // An outer trim followed by a test of each line: " a\r\n\r\n  b " yields "a" and "  b". Only
    // the first line loses its leading blanks, and only the last its trailing ones.
    for (QString line : trimmed.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

TextLabel* emptyListLine(const QString& text)
{
    auto* label = new TextLabel(text, TextRole::BodySmall);
    label->setColorToken(&AppTokens::mutedForeground);
    label->setWordWrap(true);
    return label;
}

QPushButton* removeEntryButton()
{
    auto* button = new QPushButton(QStringLiteral("Remove"));
    setButtonVariant(button, ButtonVariant::Outlined);
    setButtonSize(button, ButtonSize::Small);
    return button;
}

AppTextField* multiLineField(const QString& label, const QString& initial, int minLines, int maxLines)
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = initial;
    options.minLines = minLines;
    options.maxLines = maxLines;
    return new AppTextField(options);
}

TextLabel* listCaption(const QString& text)
{
    auto* caption = new TextLabel(text, TextRole::LabelMedium);
    // Starts from the role's own font and changes the weight alone, so the size still follows the
    // theme.
    QFont font = AppTheme::textFont(TextRole::LabelMedium);
    font.setWeight(QFont::DemiBold);
    caption->setTextFont(font);
    return caption;
}

} // namespace rurevuru
