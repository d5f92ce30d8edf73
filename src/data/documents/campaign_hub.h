#pragma once

#include "data/json/json_fwd.h"

#include <QString>

#include <optional>

namespace rurevuru {

class AppDatabase;
struct Campaign;

// The hub document of a campaign: one JSON object in the campaign's dataJson that holds
// every hub section but the ones with tables of their own. Readers are lenient, so no
// stored text, however broken, keeps a hub from opening; writers always store the whole
// normalised document.
namespace campaignHub {

// "" for a missing or null value, a string as it stands, the printed value otherwise.
QString textForm(const Json& value);

// The normalised document of the stored text. Text that is not JSON, or JSON that is not
// an object, reads as the defaults.
Json data(const QString& dataJson);

// A copy of the object with every key the hub relies on in place. Keys that exist keep
// their place and every other key stays as it is; the added ones go last, in a fixed order.
Json withDefaults(const Json& document);

// The objects of a list, in order; anything that is not a list reads as an empty one, and
// elements that are not objects are dropped. Nested values are left as they are.
Json asMaps(const Json& value);
// True when `value` is a list of objects only, which asMaps would return unchanged.
bool isMaps(const Json& value);

// The compact text a save writes.
QString encode(const Json& document);

// Writes the whole document into the campaign; returns the text written.
QString save(AppDatabase& db, const Campaign& campaign, const Json& document);

// Whether the campaign is a one-shot: by its type, by its flag, or by the two marker
// lines that the one-shot planner writes into its notes.
bool isOneShot(const Campaign& campaign);

// The document a one-shot needs so that it carries the one flag everything else reads;
// nothing when it already does, when it is no one-shot, or when its text is not JSON.
std::optional<QString> withOneShotFlag(const Campaign& campaign);

} // namespace campaignHub
} // namespace rurevuru
