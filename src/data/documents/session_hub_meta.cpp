/*
 * Converts a session's JSON text to a SessionHubMeta and back. Reading keeps what has the expected
 * shape and leaves the rest empty; encode() writes the full object, so a bare array of links turns
 * into an object after one read and write. The two drafts and the replies sit in a nested "stars"
 * object in both directions, and a key renamed on one side must be renamed on the other.
 */
#include "data/documents/session_hub_meta.h"

#include "data/json/json_util.h"

namespace rurevuru {

namespace {

// The object elements of an array value; anything else gives none.
SessionHubMeta::Entries objectsOf(const Json& value)
{
    SessionHubMeta::Entries entries;
    if (!value.is_array())
        return entries;
    for (const Json& element : value) {
        // Elements that are not objects are skipped, so they are gone after the next encode().
        if (element.is_object())
            entries.push_back(element);
    }
    return entries;
}

QString draftOf(const Json& stars, const char* key)
{
    const Json& value = json::member(stars, key);
    return value.is_null() ? QString() : json::textOf(value);
}

Json arrayOf(const SessionHubMeta::Entries& entries)
{
    Json array = Json::array();
    for (const Json& entry : entries)
        array.push_back(entry);
    return array;
}

} // namespace

SessionHubMeta SessionHubMeta::fromJson(const QString& text)
{
    const std::optional<Json> parsed = json::tryParse(text);
    if (!parsed)
        return {};
    SessionHubMeta meta;
    if (parsed->is_array()) {
        meta.links = objectsOf(*parsed);
        return meta;
    }
    if (!parsed->is_object())
        return {};
    const Json& root = *parsed;
    meta.links = objectsOf(json::member(root, "links"));
    meta.polls = objectsOf(json::member(root, "polls"));
    meta.gifts = objectsOf(json::member(root, "gifts"));
    meta.handouts = objectsOf(json::member(root, "handouts"));
    meta.related = objectsOf(json::member(root, "related"));
    meta.safety = objectsOf(json::member(root, "safety"));
    const Json& stars = json::member(root, "stars");
    // A "stars" value of another shape costs only the drafts and replies; the lists read above
    // stay.
    if (stars.is_object()) {
        meta.myStar = draftOf(stars, "mine_star");
        meta.myWish = draftOf(stars, "mine_wish");
        meta.starsReplies = objectsOf(json::member(stars, "replies"));
    }
    return meta;
}

QString SessionHubMeta::encode() const
{
    Json stars = Json::object();
    stars["mine_star"] = myStar.toStdString();
    stars["mine_wish"] = myWish.toStdString();
    stars["replies"] = arrayOf(starsReplies);
    // The root is built anew: unknown keys survive inside the entries, but not beside these seven
    // or within "stars".
    Json root = Json::object();
    root["links"] = arrayOf(links);
    root["polls"] = arrayOf(polls);
    root["gifts"] = arrayOf(gifts);
    root["handouts"] = arrayOf(handouts);
    root["related"] = arrayOf(related);
    root["safety"] = arrayOf(safety);
    root["stars"] = std::move(stars);
    return json::dumpCompactQ(root);
}

} // namespace rurevuru
