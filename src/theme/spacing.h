#pragma once

namespace rurevuru {

// The spacing scale, in logical pixels: gaps between neighbours, paddings and margins. The
// in-between steps (6, 10, 14) exist because the design system sets those gaps itself
// (a description under a title, an icon before a label, a stat card's padding).
namespace space {
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int sm = 6;
inline constexpr int md = 8;
inline constexpr int mdLg = 10;
inline constexpr int lg = 12;
inline constexpr int lgXl = 14;
inline constexpr int xl = 16;
inline constexpr int xxl = 24;
inline constexpr int xxxl = 32;
inline constexpr int huge = 40;

// Between a button's icon and its label.
inline constexpr int iconGap = md;
} // namespace space

} // namespace rurevuru
