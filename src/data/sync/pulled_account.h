#pragma once

#include "data/json/json_util.h"
#include "data/store/models.h"
#include "data/sync/mobile_prefs.h"

#include <QString>
#include <optional>

namespace rurevuru::pull {

// The account's preferences as a pull carries them ("user" → "appearance"), read with the
// defaults a missing or unreadable member gets.
struct PulledAppearance
{
    enum class Theme { system, light, dark };

    Theme theme = Theme::system;
    QString color;                         // trimmed; "" when none is chosen
    QString locale = QStringLiteral("en"); // lower case
    bool playMode = false;                 // the sheet in its narrow, mobile layout
    bool sidebarCollapsed = false;
    // Only when the appearance carries a "mobile" object: the preferences kept otherwise.
    std::optional<MobilePrefs> mobile;

    bool operator==(const PulledAppearance&) const = default;
};

// What a pulled account snapshot holds besides the rows (which pull_apply writes): read
// once, before anything is written, so that the session applies values, not members.
struct PulledAccount
{
    // Only when "user" and its "appearance" are objects.
    std::optional<PulledAppearance> appearance;
    // The table timer's object: the snapshot's own "pins_timer", else the appearance's.
    std::optional<Json> tableTimer;
    // Only when "user" is an object.
    std::optional<LocalUser> user;

    // Throws RecordTypeError when "user" is an object that is not an account.
    static PulledAccount decode(const Json& snapshot, const Clock& clock = defaultRecordClock());
};

} // namespace rurevuru::pull
