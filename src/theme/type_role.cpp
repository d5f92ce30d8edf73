/*
 * Maps text roles to their numbers and hands these to fonts and labels. typeStyle is the one
 * table; roleFont builds a font from a row's size, weight and letter spacing, and applyRole sets
 * that font on a label and then the line height, which roleFont does not pass on. Nothing is kept
 * between calls, so the order of calls does not matter.
 */
#include "theme/type_role.h"

#include "theme/app_theme.h"
#include "theme/text_label.h"

namespace rurevuru {

// The switch has no default, so a compiler that checks enum switches can name a role left without
// a row. A value outside the enum reaches the last return, which holds the same numbers as Body.
TypeStyle typeStyle(TypeRole role)
{
    // clang-format off
    switch (role) {
    //                                   size  weight  spacing  line
    case TypeRole::Micro:         return {10,   600,    0,       1.15};
    case TypeRole::Small:         return {11,   400,    0,       1.35};
    case TypeRole::Overline:      return {11,   600,    0.4,     1.3};
    case TypeRole::Caption:       return {12,   400,    0,       1.35};
    case TypeRole::CaptionStrong: return {12,   500,    0,       1.2};
    case TypeRole::CaptionBold:   return {12,   600,    0,       1.3};
    case TypeRole::Detail:        return {13,   400,    0,       1.35};
    case TypeRole::Note:          return {13.5, 400,    0,       1.5};
    case TypeRole::Chip:          return {13,   500,    0,       1.2};
    case TypeRole::DetailStrong:  return {13,   600,    0,       1.35};
    case TypeRole::Body:          return {14,   400,    0,       1.5};
    case TypeRole::Label:         return {14,   500,    0,       1.0};
    case TypeRole::Strong:        return {14,   600,    0,       1.25};
    case TypeRole::Reading:       return {15,   400,    0,       1.6};
    case TypeRole::ValueText:     return {16,   500,    0,       1.15};
    case TypeRole::Title:         return {16,   600,    -0.32,   1.25};
    case TypeRole::Score:         return {18,   600,    -0.36,   1.25};
    case TypeRole::Heading:       return {18,   700,    -0.3,    1.3};
    case TypeRole::StatValue:     return {20,   600,    0,       1.15};
    case TypeRole::Figure:        return {20,   700,    -0.4,    1.15};
    case TypeRole::Headline:      return {24,   700,    -0.4,    1.25};
    case TypeRole::Display:       return {28,   700,    -0.6,    1.15};
    case TypeRole::FigureLarge:   return {30,   700,    -0.5,    1.2};
    case TypeRole::Board:         return {32,   700,    0,       1.2};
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
    // For Title the label gets a font of size 16, weight 600 and spacing -0.32 here, then 1.25 as
    // its line height.
    label->setTextFont(roleFont(role));
    label->setLineHeight(typeStyle(role).lineHeight);
}

} // namespace rurevuru
