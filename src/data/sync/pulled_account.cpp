/*
 * Decodes the account part of a pulled snapshot into plain values, without writing anything.
 * decode picks out "user" and its "appearance", has appearanceFrom turn the latter into
 * preferences with defaults, and then takes the timer and the user record. Each part stays empty
 * when its object is absent, so a caller can tell "not sent" from "sent with defaults".
 */
#include "data/sync/pulled_account.h"

namespace rurevuru::pull {

namespace {

// A member read as text; nothing when it is missing or null.
std::optional<QString> textMember(const Json& object, const char* key)
{
    const Json& value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

PulledAppearance appearanceFrom(const Json& appearance)
{
    // The fallback stands in only for a missing or null member. Lower-casing lets "Dark" and
    // "dark" select the same theme.
    const auto lower = [&appearance](const char* key, const char* fallback) {
        return textMember(appearance, key).value_or(QString::fromLatin1(fallback)).toLower();
    };
    PulledAppearance pulled;
    const QString theme = lower("theme", "system");
    // An unknown theme name falls back to the system theme.
    pulled.theme = theme == u"light"  ? PulledAppearance::Theme::light
                   : theme == u"dark" ? PulledAppearance::Theme::dark
                                      : PulledAppearance::Theme::system;
    // "theme_color" is the current name; "color" the one older servers send.
    const std::optional<QString> color = textMember(appearance, "theme_color");
    // A "theme_color" that is present but blank still wins over "color" and gives an empty colour.
    pulled.color = (color ? *color : textMember(appearance, "color").value_or(QString())).trimmed();
    pulled.locale = lower("locale", "en");
    pulled.playMode = lower("sheet_mode", "default") == u"mobile";
    pulled.sidebarCollapsed = lower("sidebar", "expanded") == u"collapsed";
    const Json& mobile = json::member(appearance, "mobile");
    if (mobile.is_object())
        pulled.mobile = MobilePrefs::fromJson(mobile);
    return pulled;
}

} // namespace

PulledAccount PulledAccount::decode(const Json& snapshot, const Clock& clock)
{
    PulledAccount account;
    const Json& user = json::member(snapshot, "user");
    const Json& appearance = json::member(user, "appearance");
    const bool hasAppearance = user.is_object() && appearance.is_object();
    if (hasAppearance)
        account.appearance = appearanceFrom(appearance);
    // The snapshot's own timer takes precedence. One that is not an object is passed over, and the
    // appearance's timer is then tried.
    if (const Json& timer = json::member(snapshot, "pins_timer"); timer.is_object())
        account.tableTimer = timer;
    else if (const Json& inner = json::member(appearance, "pins_timer"); hasAppearance && inner.is_object())
        account.tableTimer = inner;
    // This step may throw; the caller then gets no partly filled account, since the result is
    // still local.
    if (user.is_object())
        account.user = LocalUser::fromJson(user, clock);
    return account;
}

} // namespace rurevuru::pull
