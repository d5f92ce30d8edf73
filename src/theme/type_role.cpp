#include "theme/type_role.h"

#include "theme/app_theme.h"
#include "theme/text_label.h"

namespace rurevuru {

TypeStyle typeStyle(TypeRole role)
{
    // clang-format off
    switch (role) {
    //                                   size  weight  spacing  line
    case TypeRole::Caption:       return {12,   400,    0,       1.35};
    case TypeRole::CaptionStrong: return {12,   500,    0,       1.2};
    case TypeRole::Detail:        return {13,   400,    0,       1.35};
    case TypeRole::DetailStrong:  return {13,   600,    0,       1.35};
    case TypeRole::Body:          return {14,   400,    0,       1.5};
    case TypeRole::Label:         return {14,   500,    0,       1.0};
    case TypeRole::Strong:        return {14,   600,    0,       1.25};
    case TypeRole::Title:         return {16,   600,    -0.32,   1.25};
    case TypeRole::Display:       return {28,   700,    -0.6,    1.15};
    }
    // clang-format on
    return {14, 400, 0, 1.5};
}

QFont roleFont(TypeRole role)
{
    const TypeStyle style = typeStyle(role);
    return appFont(style.size, style.weight, style.letterSpacing);
}

void applyRole(TextLabel* label, TypeRole role)
{
    label->setTextFont(roleFont(role));
    label->setLineHeight(typeStyle(role).lineHeight);
}

} // namespace rurevuru
