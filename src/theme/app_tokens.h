#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <array>
#include <vector>

namespace rurevuru {

// One drop shadow: the base colour with its opacity replaced, an offset, a blur radius
// and a spread, all in logical pixels.
struct BoxShadow
{
    QColor color;
    QPointF offset;
    qreal blur = 0;
    qreal spread = 0;

    friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

// The palette every screen draws with. Two constant sets exist, light and dark; the
// user's accent enters a set only through copyWith.
struct AppTokens
{
    QColor background;
    QColor foreground;
    QColor card;
    QColor cardForeground;
    QColor popover;
    QColor popoverForeground;
    QColor primary;
    QColor primaryForeground;
    QColor secondary;
    QColor secondaryForeground;
    QColor muted;
    QColor mutedForeground;
    QColor accent;
    QColor accentForeground;
    QColor destructive;
    QColor destructiveForeground;
    QColor border;
    QColor input;
    QColor ring;
    QColor sidebar;
    QColor sidebarForeground;
    QColor sidebarPrimary;
    QColor sidebarPrimaryForeground;
    QColor sidebarAccent;
    QColor sidebarAccentForeground;
    QColor sidebarBorder;
    QColor scrim;
    QColor success;

    static const AppTokens& light();
    static const AppTokens& dark();

    // Each colour moved the fraction t of the way towards the other set's, every channel
    // (alpha included) linearly. Without another set the result is this set.
    [[nodiscard]] AppTokens lerp(const AppTokens* other, double t) const;
    [[nodiscard]] AppTokens lerp(const AppTokens& other, double t) const { return lerp(&other, t); }

    [[nodiscard]] AppTokens copyWith(const QColor& primary, const QColor& primaryForeground,
                                     const QColor& ring, const QColor& sidebarPrimary,
                                     const QColor& sidebarPrimaryForeground) const;

    static std::vector<BoxShadow> shadowXs(const QColor& base);
    static std::vector<BoxShadow> shadowSm(const QColor& base);
    static std::vector<BoxShadow> shadowMd(const QColor& base);

    friend bool operator==(const AppTokens& a, const AppTokens& b);
};

// A reference to one colour of a token set, so that a component can name the token it
// draws with and read its current value at paint time.
using TokenRef = QColor AppTokens::*;

struct TokenInfo
{
    const char* name;
    TokenRef member;
};

// The 28 tokens in their fixed order, with their names.
const std::array<TokenInfo, 28>& tokenTable();

// Looks a token up by its name ("mutedForeground"); nullptr when unknown.
TokenRef tokenByName(QStringView name);

// Channel-wise linear blend of two colours: t = 0 gives a, t = 1 gives b.
QColor lerpColor(const QColor& a, const QColor& b, double t);

// The colour with its opacity replaced (not multiplied) by the given fraction.
QColor withOpacity(QColor color, double opacity);

// A disabled control draws its text and glyphs at this share of their resting opacity.
inline constexpr double kDisabledOpacity = 0.38;

inline const AppTokens& lightTokens()
{
    return AppTokens::light();
}
inline const AppTokens& darkTokens()
{
    return AppTokens::dark();
}

} // namespace rurevuru
