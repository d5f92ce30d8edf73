#pragma once

#include "data/json/json_fwd.h"
#include "data/store/sqlite_statement.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace rurevuru::pull {

// A server value that breaks the snapshot's contract (a whole number sent as text, for
// instance). It aborts the whole apply: nothing of the snapshot is kept.
class PullValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The elements of an array that are objects, in order; any other value gives none.
// The pointers refer into `value`.
std::vector<const Json*> mapList(const Json& value);

// The text form of a value, with missing and null reading as "".
QString textOrEmpty(const Json& value);
// Trimmed text form; "" skips the row.
QString identifier(const Json& value);
// Trimmed text form; "" is stored as NULL.
std::optional<QString> optionalIdentifier(const Json& value);
// The text form, untrimmed; missing or null gives the fallback.
QString text(const Json& value, const QString& fallback);
// True only for JSON true, the number 1, and the texts "1" and "true".
bool flag(const Json& value);
// As flag, with a value of its own for a missing key or null.
std::int64_t flagOr(const Json& value, std::int64_t missing);
// A JSON number with its fraction cut toward zero (saturating); nothing for missing or
// null. Any other kind throws PullValueError naming the field.
std::optional<std::int64_t> wholeNumber(const Json& value, std::string_view field);
std::int64_t wholeNumberOr(const Json& value, std::string_view field, std::int64_t fallback);

// A time text: blank or "null" gives `now`; a parsed time is rewritten in the UTC form;
// any other text is kept trimmed.
QString timestamp(const Json& value, const QString& now);
// As timestamp, but blank or "null" gives nothing.
std::optional<QString> optionalTimestamp(const Json& value);

// Writes instants as local wall time without a zone. It remembers the local offset of each
// quarter hour it has met, since one pull may carry thousands of combat times; make one
// per apply, so that a change of the machine's zone is seen by the next one.
class LocalTimeWriter
{
public:
    QString write(std::int64_t utcMicros);

private:
    std::int64_t offsetAt(std::int64_t utcMicros);
    QHash<std::int64_t, std::int64_t> m_quarterOffsets;
};
// As timestamp, but a parsed time is written as local wall time.
QString localTimestamp(const Json& value, const QString& now, LocalTimeWriter& writer);

// A sub-document: missing or null gives "{}", a text is kept trimmed ("{}" when blank),
// anything else is its compact JSON encoding.
QString document(const Json& value);
// The same value ready to bind: a text as text, an encoding as its UTF-8 bytes, which the
// statement turns into text with CAST(? AS TEXT). Large sheets then skip two conversions.
SqlValue documentValue(const Json& value);
// Compact JSON: no white space, keys in their order, only the escapes JSON needs.
QString compact(const Json& value);

// Each pulled character's "sheet_json" and NPC's "data_json" that came as an object, turned
// into the compact text it is stored as: run on the worker that reads a pull's reply, it
// spares the apply (on the interface thread) the encoding of every changed sheet. What the
// apply stores is the same either way.
void encodeDocuments(Json& snapshot);

// The pulled hub document as an object without "encounters" (which are unpacked apart),
// copied without them.
Json hubObject(const Json& value);
// An object copy of a value or of the JSON inside a text; everything else gives {}.
Json asJsonObject(const Json& value);
Json asJsonObject(const QString& text);

// Whether a hub section counts as unset: null, blank text, empty array or object, or a
// travel route with no stops and no current place.
bool hubValueEmpty(const Json& value);
// A queued campaign's own document, with its unset sections filled from the server's.
Json mergeCampaignHub(const QString& localText, const Json& server);
// The server's document (an object, or a text holding one), with the local one-shot
// markers filled in where it lacks them.
Json preserveCampaignFlags(const QString& localText, Json server);
// The stored form of a hub document: an object without "encounters", compact.
QString storedHubText(Json document);

// A pulled combat log line: kept when it already starts with "R<round> ", else prefixed
// with the encounter's round.
QString roundPrefixed(const QString& trimmedMessage, std::int64_t round);
// The conditions column of a pulled combatant.
QString conditionsText(const Json& value);

} // namespace rurevuru::pull
