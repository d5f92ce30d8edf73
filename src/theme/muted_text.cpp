/*
 * Makes a parentless label that the caller must place or own; the muted colour is set after the
 * role, so it replaces a token the role may bring.
 */
#include "theme/muted_text.h"

#include "theme/text_label.h"

namespace rurevuru {

TextLabel* mutedText(const QString& text, TypeRole role, const QString& name)
{
    auto* label = new TextLabel;
    if (!name.isEmpty())
        label->setObjectName(name);
    applyRole(label, role);
    label->setColorToken(&AppTokens::mutedForeground);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

TextLabel* captionText(const QString& text, const QString& name)
{
    return mutedText(text, TypeRole::CaptionStrong, name);
}

} // namespace rurevuru
