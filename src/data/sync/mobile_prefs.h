#pragma once

#include "data/json/json_fwd.h"

#include <QString>
#include <optional>

namespace rurevuru {

// The narrow-layout preferences, part of the account's appearance. Kept in the
// setting "mobile_prefs" as the JSON of toJson(); whatever cannot be read falls back
// to the defaults, field by field.
struct MobilePrefs
{
    bool swipeEnabled = true;
    bool swipeLeft = true;
    bool swipeRight = true;
    bool swipeReverse = false;
    bool lockScroll = true;
    QString sheetOrientation = QStringLiteral("auto"); // "auto", "portrait" or "landscape"

    static MobilePrefs fromJson(const Json& object);
    // Blank text, text that is not JSON, or JSON that is not an object give the defaults.
    static MobilePrefs fromSetting(const QString& text);
    // The six keys in field order.
    Json toJson() const;

    MobilePrefs copyWith(std::optional<bool> swipeEnabled = std::nullopt,
                         std::optional<bool> swipeLeft = std::nullopt,
                         std::optional<bool> swipeRight = std::nullopt,
                         std::optional<bool> swipeReverse = std::nullopt,
                         std::optional<bool> lockScroll = std::nullopt,
                         std::optional<QString> sheetOrientation = std::nullopt) const;

    // "portrait" or "landscape" (also from their older names), else "auto".
    static QString normalizeOrientation(const QString& text);
    // true, 1, "1" and "true" are true; false, 0, "0" and "false" are false; anything
    // else (a missing key included) gives the fallback.
    static bool readBool(const Json& value, bool fallback);

    bool operator==(const MobilePrefs&) const = default;
};

} // namespace rurevuru
