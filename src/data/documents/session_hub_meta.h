#pragma once

#include "data/json/json_fwd.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

namespace rurevuru {

// The session document kept as JSON text in calendar_sessions.links_json: what the session
// page and its tools add to a session beyond the note columns. Entries are JSON objects kept
// exactly as read, so keys this program does not write survive a read and a write. Made with
// designated initialisers; a field left out is empty.
struct SessionHubMeta
{
    using Entries = std::vector<Json>;

    Entries links;
    Entries polls;
    Entries gifts;
    Entries handouts;
    Entries related;
    Entries safety;
    Entries starsReplies;
    QString myStar;
    QString myWish;

    // Never fails: text that is not JSON, or JSON of another shape, reads as the empty
    // document; a bare array is the older form that held links only.
    static SessionHubMeta fromJson(const QString& text);
    // The column's text: compact, every key present, in a fixed order.
    QString encode() const;

    bool operator==(const SessionHubMeta&) const = default;
};

} // namespace rurevuru
