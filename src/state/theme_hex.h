#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace rurevuru {

// The accent colour as text: "#" and six lower-case hex digits, or "" for the theme's
// own accent. Colours cross into the core as 32-bit ARGB (0xAARRGGBB, the form a
// QColor is built from), since the core links no GUI module.

// Trimmed and lower-cased, with "#" put in front when missing; "" stays "" and
// anything that is not six hex digits gives nothing.
std::optional<QString> normalizeThemeHex(const QString& text);

// The opaque colour (alpha 0xff) of the text; nothing for "" and for invalid text.
std::optional<std::uint32_t> parseThemeHex(const QString& text);

// "#rrggbb" of a colour; alpha is dropped.
QString themeHexOf(std::uint32_t argb);

} // namespace rurevuru
