/*
 * Turns a token set, an optional accent colour and a table of text roles into what the interface
 * draws with: themes, fonts, text styles and the toolkit palette. A theme is built in one
 * direction: a constant token set takes the accent, is then joined with its brightness and the
 * matching shadow colour, and the palette is read off the result. Text takes a separate path,
 * where each query looks its role up in one constant table. Nothing is kept between calls here, so
 * they may come in any order.
 */
#include "theme/app_theme.h"

#include <array>

namespace rurevuru {
namespace {

struct TextRoleRow
{
    TextRole role;
    qreal size;
    int weight;
    qreal letterSpacing;
    qreal lineHeight;
    bool muted;
};

// The text roles. Headline small and title small keep the toolkit's usual sizes.
// clang-format off
constexpr std::array<TextRoleRow, 13> kTextRoles{{
    // role                       size  weight  spacing  line   muted
    {TextRole::DisplayLarge,      32,   700,    -0.8,    1.15,  false},
    {TextRole::HeadlineLarge,     24,   700,    -0.6,    1.25,  false},
    {TextRole::HeadlineMedium,    18,   600,    -0.36,   1.25,  false},
    {TextRole::HeadlineSmall,     24,   400,    0,       1.33,  false},
    {TextRole::TitleLarge,        16,   600,    -0.32,   1.25,  false},
    {TextRole::TitleMedium,       14,   600,    -0.28,   1.25,  false},
    {TextRole::TitleSmall,        14,   500,    0.1,     1.43,  false},
    {TextRole::BodyLarge,         14,   400,    0,       1.5,   false},
    {TextRole::BodyMedium,        14,   400,    0,       1.5,   false},
    {TextRole::BodySmall,         14,   400,    0,       1.5,   true},
    {TextRole::LabelLarge,        14,   500,    0,       1.0,   false},
    {TextRole::LabelMedium,       12,   500,    0,       1.0,   true},
    {TextRole::LabelSmall,        12,   500,    0,       1.0,   true},
}};
// clang-format on

const TextRoleRow& rowOf(TextRole role)
{
    for (const TextRoleRow& row : kTextRoles) {
        if (row.role == role)
            return row;
    }
    // Index 8, counted from zero, is the BodyMedium row, so a role without a row falls back to
    // plain body text. The search above does not depend on the row order, but this index does: a
    // row inserted before it changes the fallback.
    return kTextRoles[8];
}

} // namespace

QFont appFont(qreal pixelSize, int weight, qreal letterSpacing, const QString& family)
{
    QFont font(family);
    // The font takes whole pixel sizes above zero, so 12.5 becomes 13, 11.2 becomes 11, and
    // whatever rounds to 0 or less becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

ThemeData AppTheme::light(std::optional<QColor> accent)
{
    return from(withAccent(AppTokens::light(), accent), Brightness::Light);
}

ThemeData AppTheme::dark(std::optional<QColor> accent)
{
    return from(withAccent(AppTokens::dark(), accent), Brightness::Dark);
}

AppTokens AppTheme::withAccent(const AppTokens& tokens, std::optional<QColor> accent)
{
    // An absent accent and an invalid colour are treated alike: the set keeps its own primary
    // colours.
    if (!accent.has_value() || !accent->isValid())
        return tokens;
    const QColor on = onAccent(*accent);
    // All five parameters are colours, so a swapped pair would still compile. The order is
    // primary, its foreground, ring, sidebar primary, its foreground; the token named `accent` is
    // not among them and keeps its value.
    return tokens.copyWith(*accent, on, *accent, *accent, on);
}

QColor AppTheme::onAccent(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Luminance (0.2126 R + 0.7152 G + 0.0722 B) / 255 compared with 0.55 in integers
    // scaled by 10000, so that a luminance of exactly 0.55 stays on the light side.
    const long weighted = 2126L * rgb.red() + 7152L * rgb.green() + 722L * rgb.blue();
    // 0.55 * 255 * 10000 = 1402500. A grey of 140 weighs 1400000 and gets the light text, a grey
    // of 141 weighs 1410000 and gets the dark one. The accent's alpha plays no part.
    const long threshold = 55L * 255L * 100L;
    return weighted > threshold ? QColor::fromRgba(0xFF252525) : QColor::fromRgba(0xFFFAFAFA);
}

// The caller must pass the brightness that belongs to the tokens, because the shadow colour and
// isDark() follow from it and not from the colours.
ThemeData AppTheme::from(const AppTokens& tokens, Brightness brightness)
{
    ThemeData theme;
    theme.brightness = brightness;
    theme.tokens = tokens;
    theme.overlayShadowColor = overlayShadowColor(brightness);
    return theme;
}

QColor AppTheme::overlayShadowColor(Brightness brightness)
{
    return withOpacity(Qt::black, brightness == Brightness::Dark ? 0.55 : 0.14);
}

TextStyle AppTheme::textStyle(TextRole role, const QColor& text, const QColor& muted)
{
    const TextRoleRow& row = rowOf(role);
    return {textFont(role), row.muted ? muted : text, row.lineHeight};
}

TextStyle AppTheme::textStyle(TextRole role, const AppTokens& tokens)
{
    return textStyle(role, tokens.foreground, tokens.mutedForeground);
}

QFont AppTheme::textFont(TextRole role)
{
    const TextRoleRow& row = rowOf(role);
    return appFont(row.size, row.weight, row.letterSpacing);
}

qreal AppTheme::textLineHeight(TextRole role)
{
    return rowOf(role).lineHeight;
}

// Reads the same flag as textStyle but returns the member instead of a colour, so the result can
// be applied to whichever token set is current.
TokenRef AppTheme::textToken(TextRole role)
{
    return rowOf(role).muted ? &AppTokens::mutedForeground : &AppTokens::foreground;
}

QColor AppTheme::overlay(bool disabled, bool hoveredOrPressed, const QColor& base, const QColor& hover)
{
    // Tested first, so that a disabled button does not light up under the pointer.
    if (disabled)
        return withOpacity(base, 0.5);
    if (hoveredOrPressed)
        return hover;
    return base;
}

QFont AppTheme::applicationFont()
{
    return appFont(14, 400);
}

QPalette AppTheme::palette(const ThemeData& theme)
{
    const AppTokens& t = theme.tokens;
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        // Only the three text roles set from this colour differ in the disabled group; the other
        // roles are the same in all three groups.
        const QColor text = disabled ? t.mutedForeground : t.foreground;
        palette.setColor(group, QPalette::Window, t.background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, t.card);
        palette.setColor(group, QPalette::AlternateBase, t.muted);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, t.background);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, t.destructive);
        // Selections use the `accent` token, which withAccent leaves alone. The user's accent
        // reaches this palette through the two link roles, which take `primary`.
        palette.setColor(group, QPalette::Highlight, t.accent);
        palette.setColor(group, QPalette::HighlightedText, t.accentForeground);
        palette.setColor(group, QPalette::ToolTipBase, t.popover);
        palette.setColor(group, QPalette::ToolTipText, t.popoverForeground);
        palette.setColor(group, QPalette::PlaceholderText, t.mutedForeground);
        palette.setColor(group, QPalette::Link, t.primary);
        palette.setColor(group, QPalette::LinkVisited, t.primary);
        palette.setColor(group, QPalette::Light, t.card);
        palette.setColor(group, QPalette::Midlight, t.muted);
        // In the dark set border and input are translucent white, so this role and the next carry
        // alpha there.
        palette.setColor(group, QPalette::Mid, t.border);
        palette.setColor(group, QPalette::Dark, t.input);
        palette.setColor(group, QPalette::Shadow, theme.overlayShadowColor);
    }
    return palette;
}

} // namespace rurevuru
