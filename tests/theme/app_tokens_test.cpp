/*
 * Pins the light and dark token sets to literal ARGB values, then checks what is derived from
 * them: blends, accent replacement, shadow lists, replaced opacity and the narrow-layout limit.
 * The tests read the two shared sets by const reference and work on returned copies, so they can
 * run in any order. The last test also needs a process with no live ThemeController, because it
 * checks the fallback to the light set.
 */
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

QRgb argb(const QColor& color)
{
    return color.rgba();
}

TEST(AppTokensTest, SetsHoldTheTableValues)
{
    const AppTokens& light = AppTokens::light();
    const AppTokens& dark = AppTokens::dark();
    EXPECT_EQ(argb(light.foreground), 0xFF252525u);
    EXPECT_EQ(argb(light.sidebarAccent), 0xFFF4F4F5u);
    EXPECT_EQ(argb(light.scrim), 0x73000000u);
    EXPECT_EQ(argb(dark.background), 0xFF171717u);
    EXPECT_EQ(argb(dark.border), 0x24FFFFFFu);
    EXPECT_EQ(argb(dark.input), 0x29FFFFFFu);
    EXPECT_EQ(argb(dark.sidebarBorder), 0x1FFFFFFFu);
    EXPECT_EQ(argb(dark.scrim), 0xB8000000u);
    EXPECT_EQ(argb(dark.success), 0xFF4ADE80u);
    // These 28 tokens less the five accents give the 23 counted in the copyWith test, so adding a
    // token changes both numbers.
    EXPECT_EQ(tokenTable().size(), 28u);
    EXPECT_STREQ(tokenTable().front().name, "background");
    EXPECT_STREQ(tokenTable().back().name, "success");
    // The result is a pointer to member, which can be applied to either set with .*; an unknown
    // name gives null and must be checked before that.
    EXPECT_EQ(tokenByName(u"mutedForeground"), &AppTokens::mutedForeground);
    EXPECT_EQ(tokenByName(u"nope"), nullptr);
}

TEST(AppTokensTest, LerpEndsAndMissingOther)
{
    const AppTokens& light = AppTokens::light();
    const AppTokens& dark = AppTokens::dark();
    // Whole sets are compared for equality, so both ends must come back exactly, without rounding
    // drift.
    EXPECT_EQ(light.lerp(dark, 0.0), light);
    EXPECT_EQ(light.lerp(dark, 1.0), dark);
    EXPECT_EQ(light.lerp(nullptr, 0.7), light);
}

TEST(AppTokensTest, LerpHalfWayBlendsEveryChannelAlphaIncluded)
{
    const AppTokens half = AppTokens::light().lerp(AppTokens::dark(), 0.5);
    // border: FFEBEBEB towards 24FFFFFF.
    const QColor border = half.border;
    // Alpha goes from 1.0 to 36/255, so halfway is about 0.571. The colour channels blend without
    // being weighted by alpha: red gives about 0.961, where a premultiplied blend would give about
    // 0.931.
    EXPECT_NEAR(border.alphaF(), (1.0 + 0x24 / 255.0) / 2, 1e-3);
    EXPECT_NEAR(border.redF(), (0xEB / 255.0 + 1.0) / 2, 1e-3);
    EXPECT_NEAR(border.greenF(), (0xEB / 255.0 + 1.0) / 2, 1e-3);
    EXPECT_NEAR(border.blueF(), (0xEB / 255.0 + 1.0) / 2, 1e-3);
    // No colour-space conversion: grey to grey stays grey, straight between the ends.
    EXPECT_NEAR(half.foreground.redF(), (0x25 + 0xFA) / 2.0 / 255.0, 1e-3);
}

TEST(AppTokensTest, CopyWithReplacesExactlyTheFiveAccentTokens)
{
    const AppTokens& source = AppTokens::dark();
    // Five different colours, so that two swapped arguments cannot pass.
    const QColor a(0xFF, 0x00, 0x00), b(0x01, 0x02, 0x03), c(0x10, 0x20, 0x30), d(0x40, 0x50, 0x60),
        e(0x70, 0x80, 0x90);
    const AppTokens copy = source.copyWith(a, b, c, d, e);
    EXPECT_EQ(copy.primary, a);
    EXPECT_EQ(copy.primaryForeground, b);
    EXPECT_EQ(copy.ring, c);
    EXPECT_EQ(copy.sidebarPrimary, d);
    EXPECT_EQ(copy.sidebarPrimaryForeground, e);
    int unchanged = 0;
    for (const TokenInfo& info : tokenTable()) {
        const TokenRef m = info.member;
        if (m == &AppTokens::primary || m == &AppTokens::primaryForeground || m == &AppTokens::ring ||
            m == &AppTokens::sidebarPrimary || m == &AppTokens::sidebarPrimaryForeground)
            continue;
        EXPECT_EQ(argb(copy.*m), argb(source.*m)) << info.name;
        ++unchanged;
    }
    // Proves that the loop really compared the other tokens and did not pass by skipping them.
    EXPECT_EQ(unchanged, 23);
}

TEST(AppTokensTest, ShadowPresets)
{
    const auto sm = AppTokens::shadowSm(AppTokens::dark().foreground);
    ASSERT_EQ(sm.size(), 2u);
    // rgb() ignores alpha, which the preset sets itself; only the colour comes from the argument.
    EXPECT_EQ(sm[0].color.rgb(), QColor(0xFA, 0xFA, 0xFA).rgb());
    EXPECT_NEAR(sm[0].color.alphaF(), 0.06, 1e-3);
    EXPECT_NEAR(sm[1].color.alphaF(), 0.04, 1e-3);
    EXPECT_EQ(sm[0].offset, QPointF(0, 1));
    EXPECT_EQ(sm[0].blur, 3);
    EXPECT_EQ(sm[1].blur, 2);

    const auto xs = AppTokens::shadowXs(Qt::black);
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_NEAR(xs[0].color.alphaF(), 0.04, 1e-3);
    const auto md = AppTokens::shadowMd(Qt::black);
    ASSERT_EQ(md.size(), 1u);
    EXPECT_EQ(md[0].offset, QPointF(0, 8));
    EXPECT_EQ(md[0].blur, 24);
    EXPECT_EQ(md[0].spread, 0);
}

TEST(AppTokensTest, OpacityIsReplacedNotMultiplied)
{
    // Alpha 100 is about 0.39, so multiplying would give about 0.2 instead of 0.5.
    const QColor halfRed = withOpacity(QColor(255, 0, 0, 100), 0.5);
    EXPECT_NEAR(halfRed.alphaF(), 0.5, 1e-3);
}

TEST(AppTokensTest, NarrowLayoutBelow1024)
{
    // The width is compared with its fraction: rounded to 1024 first, it would count as wide.
    EXPECT_TRUE(isMobileLayoutWidth(1023.5));
    EXPECT_FALSE(isMobileLayoutWidth(1024));
    EXPECT_FALSE(isMobileLayoutWidth(1440));
    EXPECT_TRUE(isMobileLayoutWidth(360));
}

TEST(AppTokensTest, WithoutAThemeComponentsGetTheLightSet)
{
    ASSERT_EQ(ThemeController::instance(), nullptr);
    EXPECT_EQ(tokensFor(nullptr), AppTokens::light());
    EXPECT_FALSE(isDarkTheme(nullptr));
}

} // namespace
} // namespace rurevuru
