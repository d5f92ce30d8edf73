#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/type_role.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Gaps and paddings the design system sets in numbers, and the step of the scale that
// gives each.
TEST(DesignTokensTest, SpacingStepsGiveTheDesignSystemsNumbers)
{
    const struct
    {
        const char* where;
        int token;
        int pixels;
    } rows[] = {
        {"check item: label to description", space::xxs, 2},
        {"menu: padding", space::xs, 4},
        {"body cell: icon to text", space::sm, 6},
        {"field: caption to input", space::md, 8},
        {"menu button: icon to label", space::iconGap, 8},
        {"alert: icon to message", space::mdLg, 10},
        {"stat card: label to value", space::lg, 12},
        {"stat card: padding above and below", space::lgXl, 14},
        {"card: padding", space::xl, 16},
        {"dialog: distance from the window", space::xxl, 24},
        {"spinner: padding", space::xxxl, 32},
        {"spinner: larger padding", space::huge, 40},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.token, row.pixels) << row.where;
}

// Where a text role stands for one of the theme's, it draws exactly like it.
TEST(DesignTokensTest, TextRolesMatchTheThemesTextRoles)
{
    const struct
    {
        TypeRole role;
        TextRole theme;
    } rows[] = {
        {TypeRole::Body, TextRole::BodyMedium},
        {TypeRole::Label, TextRole::LabelLarge},
        {TypeRole::Title, TextRole::TitleLarge},
        {TypeRole::Score, TextRole::HeadlineMedium},
    };
    for (const auto& row : rows) {
        const QFont ours = roleFont(row.role);
        const QFont theirs = AppTheme::textFont(row.theme);
        EXPECT_EQ(ours.pixelSize(), theirs.pixelSize());
        EXPECT_EQ(ours.weight(), theirs.weight());
        EXPECT_DOUBLE_EQ(ours.letterSpacing(), theirs.letterSpacing());
        EXPECT_DOUBLE_EQ(typeStyle(row.role).lineHeight, AppTheme::textLineHeight(row.theme));
    }
    // The caption of list rows and chips (12, medium), the description of a check item
    // (13, line height 1.35) and the title of the public pages (28, bold).
    EXPECT_EQ(roleFont(TypeRole::CaptionStrong).pixelSize(), 12);
    EXPECT_EQ(roleFont(TypeRole::CaptionStrong).weight(), QFont::Medium);
    EXPECT_EQ(roleFont(TypeRole::Detail).pixelSize(), 13);
    EXPECT_DOUBLE_EQ(typeStyle(TypeRole::Detail).lineHeight, 1.35);
    EXPECT_EQ(roleFont(TypeRole::Display).pixelSize(), 28);
    EXPECT_EQ(roleFont(TypeRole::Display).weight(), QFont::Bold);
}

} // namespace
} // namespace rurevuru
