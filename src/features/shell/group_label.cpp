/*
 * Sets up a text label as a sidebar caption, giving it the CaptionStrong font, the muted
 * foreground colour token and padding on all four sides.
 */
#include "features/shell/group_label.h"
#include "theme/spacing.h"
#include "theme/type_role.h"

namespace rurevuru {

GroupLabel::GroupLabel(const QString& text, QWidget* parent) : TextLabel(text, TextRole::LabelSmall, parent)
{
    setObjectName(QStringLiteral("groupLabel"));
    setTextFont(roleFont(TypeRole::CaptionStrong));
    setColorToken(&AppTokens::mutedForeground);
    setContentsMargins(space::md, space::xs, space::md, space::xs);
}

} // namespace rurevuru

#include "moc_group_label.cpp"
