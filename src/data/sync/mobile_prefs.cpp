/*
 * Converts the preferences between the struct, JSON and the stored setting text. Reading is
 * lenient: fromSetting parses the text and hands an object to fromJson, which settles each key on
 * its own through readBool or normalizeOrientation, so one bad value leaves the others intact.
 * toJson writes the same keys, and its output reads back as an equal value as long as the
 * orientation is one of the three normalised words.
 */
#include "data/sync/mobile_prefs.h"

#include "data/json/json_util.h"

namespace rurevuru {

MobilePrefs MobilePrefs::fromJson(const Json& object)
{
    const MobilePrefs defaults;
    MobilePrefs prefs;
    prefs.swipeEnabled = readBool(json::member(object, "swipe_enabled"), defaults.swipeEnabled);
    prefs.swipeLeft = readBool(json::member(object, "swipe_left"), defaults.swipeLeft);
    prefs.swipeRight = readBool(json::member(object, "swipe_right"), defaults.swipeRight);
    prefs.swipeReverse = readBool(json::member(object, "swipe_reverse"), defaults.swipeReverse);
    prefs.lockScroll = readBool(json::member(object, "lock_scroll"), defaults.lockScroll);
    const Json& orientation = json::member(object, "sheet_orientation");
    // Null becomes empty text, which normalises to "auto".
    prefs.sheetOrientation =
        normalizeOrientation(orientation.is_null() ? QString() : json::textOf(orientation));
    return prefs;
}

MobilePrefs MobilePrefs::fromSetting(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<Json> parsed = json::tryParse(text);
    if (!parsed || !parsed->is_object())
        return {};
    return fromJson(*parsed);
}

Json MobilePrefs::toJson() const
{
    return Json{
        {"swipe_enabled", swipeEnabled}, {"swipe_left", swipeLeft},
        {"swipe_right", swipeRight},     {"swipe_reverse", swipeReverse},
        {"lock_scroll", lockScroll},     {"sheet_orientation", sheetOrientation.toStdString()},
    };
}

MobilePrefs MobilePrefs::copyWith(std::optional<bool> swipeEnabled, std::optional<bool> swipeLeft,
                                  std::optional<bool> swipeRight, std::optional<bool> swipeReverse,
                                  std::optional<bool> lockScroll,
                                  std::optional<QString> sheetOrientation) const
{
    MobilePrefs copy = *this;
    copy.swipeEnabled = swipeEnabled.value_or(this->swipeEnabled);
    copy.swipeLeft = swipeLeft.value_or(this->swipeLeft);
    copy.swipeRight = swipeRight.value_or(this->swipeRight);
    copy.swipeReverse = swipeReverse.value_or(this->swipeReverse);
    copy.lockScroll = lockScroll.value_or(this->lockScroll);
    // Taken as given, without normalizeOrientation, so the caller passes one of the three
    // normalised words.
    if (sheetOrientation)
        copy.sheetOrientation = *sheetOrientation;
    return copy;
}

QString MobilePrefs::normalizeOrientation(const QString& text)
{
    // Trimming and lowercasing come first, so " Horizontal " gives "landscape".
    const QString value = text.trimmed().toLower();
    if (value == u"portrait" || value == u"vertical")
        return QStringLiteral("portrait");
    if (value == u"landscape" || value == u"horizontal" || value == u"horizon")
        return QStringLiteral("landscape");
    return QStringLiteral("auto");
}

bool MobilePrefs::readBool(const Json& value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number()) {
        // Compared as a double, so 1 and 1.0 are both true, while 2 or 0.5 gives the fallback.
        const double number = value.get<double>();
        if (number == 1)
            return true;
        if (number == 0)
            return false;
        return fallback;
    }
    if (value.is_string()) {
        // Strings must match exactly: "TRUE" or " 1" gives the fallback.
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "1" || text == "true")
            return true;
        if (text == "0" || text == "false")
            return false;
    }
    return fallback;
}

} // namespace rurevuru
