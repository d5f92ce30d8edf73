/*
 * Turns loosely typed JSON values from a server's snapshot into the texts, numbers and bindable
 * values that are stored. Time readers trim first, treat blank text as missing, try a cheap
 * fixed-format check and go to the general parser only when that fails; the local variant then
 * writes through LocalTimeWriter, whose cached offsets are the one state kept between calls.
 * Document readers yield compact JSON text or its bytes, and encodeDocuments can do that encoding
 * ahead of them. The hub functions parse both sides into objects, decide section by section with
 * hubValueEmpty, and leave the final encoding to storedHubText.
 */
#include "data/sync/pull_values.h"

#include "data/json/json_input.h"
#include "platform/timestamp.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace rurevuru::pull {
namespace {

const QString emptyObjectText = QStringLiteral("{}");

// Reads exactly `count` ASCII digits, or gives -1 at the first other character, which no real
// number can be. There is no bounds check here, so the caller must have made sure that `at +
// count` lies within the text.
int digitsAt(const QString& text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

// Division that rounds down, where C++ rounds toward zero: floorDiv(-1, 1000) is -1, not 0.
// Instants before 1970 are negative, and without this they would land in the day, millisecond or
// quarter hour after their own. `b` must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // The year is counted from March, so that the leap day comes last and the month lengths follow
    // one formula; January and February therefore belong to the year before. For 2024-03-01, era
    // is 5, yoe 24 and doy 0, which gives 730485 + 8760 + 6 - 719468 = 19783 days.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

void civilFromDays(std::int64_t days, std::int64_t& y, int& m, int& d)
{
    // The inverse of daysFromCivil, again with years that begin in March. Day 0 gives era 4, doe
    // 135080, yoe 369 and doy 306; mp is then 10, which is January, so the year goes up by one to
    // 1970 and the day is 1.
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// The instant of a text already in the stored UTC form ("2024-03-01T08:00:00.000Z", with
// three more digits only when they are not all zero): reading and writing such a text
// again gives the same text. Servers send this form almost always.
std::optional<std::int64_t> canonicalUtcMicros(const QString& t)
{
    const qsizetype size = t.size();
    // The length is settled first because the fixed positions read below are valid only for these
    // two sizes.
    if (size != 24 && size != 27)
        return std::nullopt;
    if (t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || t[10] != QLatin1Char('T') ||
        t[13] != QLatin1Char(':') || t[16] != QLatin1Char(':') || t[19] != QLatin1Char('.') ||
        t[size - 1] != QLatin1Char('Z'))
        return std::nullopt;
    const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
    const int hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2), second = digitsAt(t, 17, 2);
    const int millis = digitsAt(t, 20, 3);
    const int micros = size == 27 ? digitsAt(t, 23, 3) : 0;
    // A failed digitsAt gives -1, so the lower bounds also reject characters that are not digits.
    // Six fraction digits ending in "000" are refused: the stored form drops those zeros, so
    // returning such a text unchanged would break the round trip. It goes through the parser
    // instead.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millis < 0 || micros < 0 || (size == 27 && micros == 0))
        return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The day is checked against its month, so that "2023-02-29" is refused here and not silently
    // counted as March 1.
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    return daysFromCivil(year, month, day) * microsPerDay +
           ((hour * 60 + minute) * 60 + second) * microsPerSecond + millis * 1000 + micros;
}

// Years beyond this are kept as the text they came in rather than converted. The bound is
// checked on the parsed instant, so that every form the reader accepts (the compact
// "20240301T100000Z" included) is judged by its real year.
constexpr std::int64_t largestYear = 200000;

std::optional<Timestamp> parsedTime(const QString& trimmed)
{
    std::optional<Timestamp> parsed = Timestamp::parse(trimmed);
    // Both bounds are computed once. `latest` is the first instant of the year after the largest,
    // hence the exclusive comparison, while `earliest` is itself still accepted. Each fits in 64
    // bits as microseconds.
    static const std::int64_t latest = daysFromCivil(largestYear + 1, 1, 1) * microsPerDay;
    static const std::int64_t earliest = daysFromCivil(-largestYear, 1, 1) * microsPerDay;
    if (!parsed || parsed->microsSinceEpoch() >= latest || parsed->microsSinceEpoch() < earliest)
        return std::nullopt;
    return parsed;
}

// Expects text that is already trimmed. The word "null" counts as blank only in this exact
// lower-case spelling.
bool isBlankTime(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed == QLatin1String("null");
}

} // namespace

std::vector<const Json*> mapList(const Json& value)
{
    std::vector<const Json*> out;
    if (!value.is_array())
        return out;
    out.reserve(value.size());
    // Elements of another kind are skipped without an error. The result holds pointers, not
    // copies, so `value` must outlive it and must not be changed while they are in use.
    for (const Json& element : value)
        if (element.is_object())
            out.push_back(&element);
    return out;
}

QString textOrEmpty(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

QString identifier(const Json& value)
{
    return textOrEmpty(value).trimmed();
}

std::optional<QString> optionalIdentifier(const Json& value)
{
    QString id = identifier(value);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QString text(const Json& value, const QString& fallback)
{
    return value.is_null() ? fallback : json::textOf(value);
}

bool flag(const Json& value)
{
    // Each numeric kind is read as its own type, so nothing is narrowed before the comparison.
    // Only exactly 1 is true: 2, -1 and 0.5 all give false, and so does the text "True", because
    // no trimming or case folding is done.
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() == 1;
    if (value.is_number_integer())
        return value.get<std::int64_t>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return false;
}

std::int64_t flagOr(const Json& value, std::int64_t missing)
{
    if (value.is_null())
        return missing;
    return flag(value) ? 1 : 0;
}

std::optional<std::int64_t> wholeNumber(const Json& value, std::string_view field)
{
    if (value.is_null())
        return std::nullopt;
    // This test must come before the signed one, since the JSON library counts unsigned numbers as
    // integers too. Read as signed, a value above 2^63 - 1 would come out negative; here it
    // becomes the largest signed value.
    if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        constexpr auto max = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        return n > max ? std::numeric_limits<std::int64_t>::max() : std::int64_t(n);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // 2.9 becomes 2 and -2.9 becomes -2. NaN and the out-of-range values are handled before
        // the cast at the end, because converting them to an integer is undefined in C++.
        const double d = std::trunc(value.get<double>());
        if (std::isnan(d))
            return 0;
        // 2^63 is exact as a double; anything at or beyond it saturates.
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return std::int64_t(d);
    }
    throw PullValueError("The server sent " + std::string(value.type_name()) + " where \"" +
                         std::string(field) + "\" must be a whole number");
}

std::int64_t wholeNumberOr(const Json& value, std::string_view field, std::int64_t fallback)
{
    return wholeNumber(value, field).value_or(fallback);
}

QString timestamp(const Json& value, const QString& now)
{
    const QString trimmed = textOrEmpty(value).trimmed();
    if (isBlankTime(trimmed))
        return now;
    // A text already in the stored form is returned as it is, which spares the parser and the
    // formatting.
    if (canonicalUtcMicros(trimmed))
        return trimmed;
    const std::optional<Timestamp> parsed = parsedTime(trimmed);
    return parsed ? parsed->toUtc().toIso() : trimmed;
}

std::optional<QString> optionalTimestamp(const Json& value)
{
    const QString trimmed = textOrEmpty(value).trimmed();
    if (isBlankTime(trimmed))
        return std::nullopt;
    // The blank case has been dealt with above, so the empty `now` passed here can never be the
    // result.
    return timestamp(value, QString());
}

QString localTimestamp(const Json& value, const QString& now, LocalTimeWriter& writer)
{
    const QString trimmed = textOrEmpty(value).trimmed();
    if (isBlankTime(trimmed))
        return now;
    // Unlike in timestamp, the canonical text cannot be returned as it stands; only the parsing is
    // saved, and its instant goes straight to the writer.
    if (const std::optional<std::int64_t> micros = canonicalUtcMicros(trimmed))
        return writer.write(*micros);
    const std::optional<Timestamp> parsed = parsedTime(trimmed);
    return parsed ? writer.write(parsed->microsSinceEpoch()) : trimmed;
}

std::int64_t LocalTimeWriter::offsetAt(std::int64_t utcMicros)
{
    // Asks the system's time zone rules, the costly step that the cache avoids. QDateTime counts
    // in milliseconds, so the instant is first rounded down to one.
    auto exact = [](std::int64_t micros) {
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(floorDiv(micros, 1000), QTimeZone::utc());
        return std::int64_t(utc.toLocalTime().offsetFromUtc()) * microsPerSecond;
    };
    constexpr std::int64_t quarter = 15 * 60 * microsPerSecond;
    // Quarter hours are numbered from the epoch: 1,000 seconds after it lies in bucket 1, which
    // runs from 900 up to 1,800 seconds. Rounding down keeps earlier instants in buckets of the
    // same width.
    const std::int64_t bucket = floorDiv(utcMicros, quarter);
    const auto known = m_quarterOffsets.constFind(bucket);
    if (known != m_quarterOffsets.cend())
        return *known;
    // The offset is taken at the first and the last millisecond of the quarter. When the two
    // agree, one value serves for every instant in it; when they differ, the offset is asked for
    // this instant alone.
    const std::int64_t first = exact(bucket * quarter);
    // A quarter hour with a change of offset inside it is never remembered.
    if (first != exact(bucket * quarter + quarter - 1000))
        return exact(utcMicros);
    m_quarterOffsets.insert(bucket, first);
    return first;
}

QString LocalTimeWriter::write(std::int64_t utcMicros)
{
    // The offset is added first and the sum is then split as if it were UTC. At instant 0 with an
    // offset of minus one hour, `days` is -1 and `rest` is 82,800 seconds, which gives
    // 1969-12-31T23:00:00.000. As the division rounds down, `rest` is never negative.
    const std::int64_t wall = utcMicros + offsetAt(utcMicros);
    const std::int64_t days = floorDiv(wall, microsPerDay);
    std::int64_t rest = wall - days * microsPerDay;
    std::int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    // The format below has room for a year of four digits without a sign, so other years are left
    // to Timestamp.
    if (year < 0 || year > 9999)
        return Timestamp::fromUtcMicros(utcMicros).toLocal().toIso();
    // Must be taken before `rest` is cut to whole seconds on the next line.
    const int micros = int(rest % microsPerSecond);
    rest /= microsPerSecond;
    char buffer[40];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", int(year), month, day,
                          int(rest / 3600), int(rest / 60 % 60), int(rest % 60), micros / 1000);
    // The last three digits appear only when they are not all zero, as in the UTC form: 123,456
    // microseconds give ".123456", but 123,000 give ".123".
    if (micros % 1000 != 0)
        n += std::snprintf(buffer + n, sizeof buffer - std::size_t(n), "%03d", micros % 1000);
    return QString::fromLatin1(buffer, n);
}

// A text is not checked for being JSON; apart from the trimming it is passed on as it came.
QString document(const Json& value)
{
    if (value.is_null())
        return emptyObjectText;
    if (value.is_string()) {
        const QString trimmed = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
        return trimmed.isEmpty() ? emptyObjectText : trimmed;
    }
    return compact(value);
}

SqlValue documentValue(const Json& value)
{
    if (value.is_string()) {
        // A text that needs no trimming binds as its bytes, as an encoded object does: a
        // sheet is then copied once, not turned into UTF-16 and back.
        const std::string& text = value.get_ref<const std::string&>();
        // Looks at single bytes and accepts only ASCII above the blank. A byte of 0x80 or more may
        // belong to a Unicode space that trimming would remove, so a text that begins or ends with
        // one takes the slower way through document().
        const auto plain = [](char c) {
            return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x80;
        };
        if (!text.empty() && plain(text.front()) && plain(text.back()))
            return QByteArray::fromStdString(text);
        return document(value);
    }
    if (value.is_null())
        return document(value);
    return QByteArray::fromStdString(json::dumpCompact(value));
}

void encodeDocuments(Json& snapshot)
{
    if (!snapshot.is_object())
        return;
    const auto encode = [&snapshot](const char* list, const char* key) {
        const auto rows = snapshot.find(list);
        if (rows == snapshot.end() || !rows->is_array())
            return;
        for (Json& row : *rows) {
            if (!row.is_object())
                continue;
            const auto document = row.find(key);
            // Replaces the object inside the snapshot with its text. Texts and null are left
            // alone, so a second run changes nothing. The new text begins and ends with a bracket
            // or brace, so documentValue later binds its bytes without trimming.
            if (document != row.end() && (document->is_object() || document->is_array()))
                *document = json::dumpCompact(*document);
        }
    };
    encode("characters", "sheet_json");
    encode("npcs", "data_json");
}

QString compact(const Json& value)
{
    return json::dumpCompactQ(value);
}

Json hubObject(const Json& value)
{
    if (!value.is_object()) {
        Json parsed = asJsonObject(value);
        parsed.erase("encounters");
        return parsed;
    }
    // Copied member by member so that a large "encounters" section is never duplicated only to be
    // erased. A document that came as text has to be parsed whole first, which is why the branch
    // above erases it afterwards.
    Json copy = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "encounters")
            copy[it.key()] = it.value();
    return copy;
}

// A document the server sends as text inside the snapshot comes from outside as much as the
// snapshot does: it is read within the limits for its own size, and one past them reads as
// no document, like text that is not JSON (read without, a few megabytes of "[]" took
// hundreds of megabytes on the interface thread).
Json asJsonObject(const Json& value)
{
    if (value.is_object())
        return value;
    if (!value.is_string())
        return Json::object();
    const QByteArray text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed().toUtf8();
    if (text.isEmpty())
        return Json::object();
    std::optional<Json> parsed = json::tryParse(std::string_view(text.constData(), std::size_t(text.size())),
                                                json::inputLimits(std::size_t(text.size())));
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

Json asJsonObject(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Json::object();
    return json::readObject(trimmed);
}

// False and 0 count as set, so a deliberate "off" is not overwritten by the other side's value.
bool hubValueEmpty(const Json& value)
{
    if (value.is_null())
        return true;
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>()).trimmed().isEmpty();
    if (value.is_array() || value.is_object()) {
        if (value.empty())
            return true;
        if (!value.is_object())
            return false;
        // An object without a "stops" array is not a route and counts as set once it has any key.
        // {"stops": [], "current_name": " "} is unset, while the same object with the name "Inn"
        // is set.
        const Json& stops = json::member(value, "stops");
        if (!stops.is_array() || !stops.empty())
            return false;
        // A travel route with no stops and no current place is an unset route.
        return textOrEmpty(json::member(value, "current_name")).trimmed().isEmpty();
    }
    return false;
}

// The local side wins, and a section is taken whole or not at all, without merging inside it.
// Local {"a": 1, "b": ""} with server {"a": 2, "b": "x"} gives {"a": 1, "b": "x"}. "encounters" is
// not left out here; storedHubText does that.
Json mergeCampaignHub(const QString& localText, const Json& server)
{
    Json local = asJsonObject(localText);
    const Json remote = asJsonObject(server);
    if (remote.empty())
        return local;
    for (auto it = remote.begin(); it != remote.end(); ++it) {
        // Looked up afresh each time: adding a key moves the ordered object's storage.
        if (hubValueEmpty(json::member(local, it.key())) && !hubValueEmpty(it.value()))
            local[it.key()] = it.value();
    }
    return local;
}

Json preserveCampaignFlags(const QString& localText, Json server)
{
    // Only one branch runs, so `server` is moved from only when it is an object and is still whole
    // when its text has to be parsed.
    Json remote = server.is_object() ? std::move(server) : asJsonObject(server);
    const Json local = asJsonObject(localText);
    for (const char* key : {"one_shot", "oneShot", "is_one_shot", "campaign_type", "type"}) {
        const Json& mine = json::member(local, key);
        // Here the server wins, the reverse of mergeCampaignHub. An explicit false from it counts
        // as set and stays, even when the local marker is true.
        if (hubValueEmpty(json::member(remote, key)) && !hubValueEmpty(mine))
            remote[key] = mine;
    }
    return remote;
}

QString storedHubText(Json document)
{
    // A document still in text form is not parsed here and would be stored as "{}", so callers
    // must pass the parsed object.
    if (!document.is_object())
        return emptyObjectText;
    document.erase("encounters");
    return compact(document);
}

QString roundPrefixed(const QString& trimmedMessage, std::int64_t round)
{
    // The tracker's own lines begin "R", the round's digits, then one blank.
    const QString& m = trimmedMessage;
    // Starts after the "R", so `i > 1` means that at least one digit was found. With round 5, "R3
    // hits" stays as it is because its number is not compared, while "Rogue hits" becomes "R5
    // Rogue hits" and a bare "R3" becomes "R5 R3".
    qsizetype i = 1;
    if (!m.isEmpty() && m[0] == QLatin1Char('R')) {
        while (i < m.size() && m[i].unicode() >= '0' && m[i].unicode() <= '9')
            ++i;
        if (i > 1 && i < m.size() && m[i].isSpace())
            return m;
    }
    return QLatin1Char('R') + QString::number(round) + QLatin1Char(' ') + m;
}

QString conditionsText(const Json& value)
{
    if (value.is_null())
        return QStringLiteral("[]");
    if (value.is_string()) {
        const QString trimmed = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
        // The tracker reads anything but an array as no conditions.
        return trimmed.isEmpty() ? emptyObjectText : trimmed;
    }
    return compact(value);
}

} // namespace rurevuru::pull
