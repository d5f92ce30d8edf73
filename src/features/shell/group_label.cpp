#include "features/shell/group_label.h"

namespace rurevuru {

GroupLabel::GroupLabel(const QString& text, QWidget* parent) : TextLabel(text, TextRole::LabelSmall, parent)
{
    setObjectName(QStringLiteral("groupLabel"));
    setTextFont(appFont(12, 500));
    setColorToken(&AppTokens::mutedForeground);
    setContentsMargins(8, 4, 8, 4);
}

} // namespace rurevuru

#include "moc_group_label.cpp"
