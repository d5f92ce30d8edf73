/*
 * Defines the light and dark colour sets and the operations on them: lookup by name, blending,
 * accent replacement, comparison and shadow lists. One constant table ties each token's name to
 * its struct member and its two values, and building, blending and comparing all walk it through
 * member pointers instead of naming the fields. A colour added to the struct therefore needs a row
 * as well, or it stays unset in both sets and in blends, and comparison ignores it. The sets and
 * the name table are built on first use and then shared by reference.
 */
#include "theme/app_tokens.h"

#include <algorithm>

namespace rurevuru {
namespace {

// The array size has to match the number of rows: with fewer rows than the size, the remaining
// entries would hold a null name and a null member, which the loops over the table would
// dereference.
struct TokenRow
{
    TokenInfo info;
    QRgb light;
    QRgb dark;
};

// The token sets, ARGB with alpha first.
// clang-format off
constexpr std::array<TokenRow, 28> kTokenRows{{
    //  token                                                           light       dark
    {{"background", &AppTokens::background},                             0xFFFFFFFF, 0xFF171717},
    {{"foreground", &AppTokens::foreground},                             0xFF252525, 0xFFFAFAFA},
    {{"card", &AppTokens::card},                                         0xFFFFFFFF, 0xFF262626},
    {{"cardForeground", &AppTokens::cardForeground},                     0xFF252525, 0xFFFAFAFA},
    {{"popover", &AppTokens::popover},                                   0xFFFFFFFF, 0xFF262626},
    {{"popoverForeground", &AppTokens::popoverForeground},               0xFF252525, 0xFFFAFAFA},
    {{"primary", &AppTokens::primary},                                   0xFF252525, 0xFFFAFAFA},
    {{"primaryForeground", &AppTokens::primaryForeground},               0xFFFAFAFA, 0xFF252525},
    {{"secondary", &AppTokens::secondary},                               0xFFF7F7F7, 0xFF333333},
    {{"secondaryForeground", &AppTokens::secondaryForeground},           0xFF2A2A2A, 0xFFFAFAFA},
    {{"muted", &AppTokens::muted},                                       0xFFF7F7F7, 0xFF2E2E2E},
    {{"mutedForeground", &AppTokens::mutedForeground},                   0xFF8E8E8E, 0xFFB8B8B8},
    {{"accent", &AppTokens::accent},                                     0xFFF7F7F7, 0xFF333333},
    {{"accentForeground", &AppTokens::accentForeground},                 0xFF2A2A2A, 0xFFFAFAFA},
    {{"destructive", &AppTokens::destructive},                           0xFFDC3E3E, 0xFFE05656},
    {{"destructiveForeground", &AppTokens::destructiveForeground},       0xFFFAFAFA, 0xFFFAFAFA},
    {{"border", &AppTokens::border},                                     0xFFEBEBEB, 0x24FFFFFF},
    {{"input", &AppTokens::input},                                       0xFFEBEBEB, 0x29FFFFFF},
    {{"ring", &AppTokens::ring},                                         0xFF252525, 0xFFFAFAFA},
    {{"sidebar", &AppTokens::sidebar},                                   0xFFFBFBFB, 0xFF1F1F1F},
    {{"sidebarForeground", &AppTokens::sidebarForeground},               0xFF252525, 0xFFFAFAFA},
    {{"sidebarPrimary", &AppTokens::sidebarPrimary},                     0xFF252525, 0xFFFAFAFA},
    {{"sidebarPrimaryForeground", &AppTokens::sidebarPrimaryForeground}, 0xFFFAFAFA, 0xFF252525},
    {{"sidebarAccent", &AppTokens::sidebarAccent},                       0xFFF4F4F5, 0xFF2E2E2E},
    {{"sidebarAccentForeground", &AppTokens::sidebarAccentForeground},   0xFF252525, 0xFFFAFAFA},
    {{"sidebarBorder", &AppTokens::sidebarBorder},                       0xFFEBEBEB, 0x1FFFFFFF},
    {{"scrim", &AppTokens::scrim},                                       0x73000000, 0xB8000000},
    {{"success", &AppTokens::success},                                   0xFF157A3C, 0xFF4ADE80},
}};
// clang-format on

AppTokens buildSet(bool dark)
{
    AppTokens tokens;
    // fromRgba keeps the alpha byte, whereas constructing a QColor from a QRgb would make it
    // opaque. The dark border, 0x24FFFFFF, depends on that.
    for (const TokenRow& row : kTokenRows)
        tokens.*row.info.member = QColor::fromRgba(dark ? row.dark : row.light);
    return tokens;
}

// Copies out the name and member of each row, so callers of tokenTable() see no colour values and
// the row order carries over.
std::array<TokenInfo, 28> buildInfoTable()
{
    std::array<TokenInfo, 28> table{};
    for (size_t i = 0; i < kTokenRows.size(); ++i)
        table[i] = kTokenRows[i].info;
    return table;
}

double lerpChannel(double a, double b, double t)
{
    // The result is clamped, not t: from 0.2 to 1.0 at t = 1.5 the sum is 1.4 and gives 1.0, while
    // from 0 to 0.5 at t = 1.2 it gives 0.6, past the target. fromRgbF needs an alpha between 0
    // and 1.
    return std::clamp(a + (b - a) * t, 0.0, 1.0);
}

} // namespace

const std::array<TokenInfo, 28>& tokenTable()
{
    static const std::array<TokenInfo, 28> table = buildInfoTable();
    return table;
}

TokenRef tokenByName(QStringView name)
{
    for (const TokenInfo& info : tokenTable()) {
        // The match is exact and case-sensitive. Callers have to test the result for null before
        // applying it to a set.
        if (name == QLatin1String(info.name))
            return info.member;
    }
    return nullptr;
}

const AppTokens& AppTokens::light()
{
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // can be kept. Changes are made on copies, as copyWith does.
    static const AppTokens tokens = buildSet(false);
    return tokens;
}

const AppTokens& AppTokens::dark()
{
    static const AppTokens tokens = buildSet(true);
    return tokens;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // Both colours are brought to RGB first, since a QColor may be held as HSV or another model.
    // The channels are blended without weighting them by alpha: the border going from opaque to
    // 0x24 (0.14) has an alpha of about 0.57 halfway.
    const QColor ra = a.toRgb();
    const QColor rb = b.toRgb();
    return QColor::fromRgbF(static_cast<float>(lerpChannel(ra.redF(), rb.redF(), t)),
                            static_cast<float>(lerpChannel(ra.greenF(), rb.greenF(), t)),
                            static_cast<float>(lerpChannel(ra.blueF(), rb.blueF(), t)),
                            static_cast<float>(lerpChannel(ra.alphaF(), rb.alphaF(), t)));
}

QColor withOpacity(QColor color, double opacity)
{
    // The colour arrives by value, so the caller's own stays as it was. Its previous alpha is
    // lost: a base at 0.2 given 0.5 comes out at 0.5, not 0.1.
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

AppTokens AppTokens::lerp(const AppTokens* other, double t) const
{
    if (other == nullptr)
        return *this;
    // Starts with unset colours; the loop fills every one because the table has a row for each
    // member.
    AppTokens result;
    for (const TokenInfo& info : tokenTable())
        result.*info.member = lerpColor(this->*info.member, other->*info.member, t);
    return result;
}

AppTokens AppTokens::copyWith(const QColor& primaryColor, const QColor& primaryForegroundColor,
                              const QColor& ringColor, const QColor& sidebarPrimaryColor,
                              const QColor& sidebarPrimaryForegroundColor) const
{
    // Works on a copy, so the shared constant set it is called on does not change. The 23 colours
    // not assigned below carry over.
    AppTokens result = *this;
    result.primary = primaryColor;
    result.primaryForeground = primaryForegroundColor;
    result.ring = ringColor;
    result.sidebarPrimary = sidebarPrimaryColor;
    result.sidebarPrimaryForeground = sidebarPrimaryForegroundColor;
    return result;
}

std::vector<BoxShadow> AppTokens::shadowXs(const QColor& base)
{
    return {{withOpacity(base, 0.04), QPointF(0, 1), 2, 0}};
}

std::vector<BoxShadow> AppTokens::shadowSm(const QColor& base)
{
    // The first entry ends up on top, because BoxShadowPainter::paint draws the list from its end.
    return {{withOpacity(base, 0.06), QPointF(0, 1), 3, 0}, {withOpacity(base, 0.04), QPointF(0, 1), 2, 0}};
}

std::vector<BoxShadow> AppTokens::shadowMd(const QColor& base)
{
    // Offset down by 8 with a blur of 24, it needs 16 pixels of room above the box, 32 below and
    // 24 at each side, as shadowExtent computes it.
    return {{withOpacity(base, 0.08), QPointF(0, 8), 24, 0}};
}

bool operator==(const AppTokens& a, const AppTokens& b)
{
    return std::all_of(tokenTable().begin(), tokenTable().end(), [&](const TokenInfo& info) {
        // Compares 16-bit channel values, alpha included, so the same colour held in another
        // colour model still counts as equal, which QColor's own comparison would deny. The
        // defaulted comparison of ThemeData relies on this for its tokens.
        return (a.*info.member).rgba64() == (b.*info.member).rgba64();
    });
}

} // namespace rurevuru
