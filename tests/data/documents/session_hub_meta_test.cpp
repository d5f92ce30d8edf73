/*
 * Checks the document that holds a session's links, polls, gifts, handouts, related entries,
 * safety signals and stars. Reading accepts text of any shape and keeps what it can use, while
 * writing gives one fixed set of keys in one order. The tests therefore go both ways: odd text in
 * and counts out, then encoded text compared as a string, and at last a filled document through
 * both steps. Entries stay as raw JSON objects, so their own keys survive.
 */
#include "data/json/json_util.h"
#include "data/documents/session_hub_meta.h"

#include <gtest/gtest.h>

using namespace rurevuru;

namespace {

// The exact text of an empty document. All sections are written even when empty, so comparing with
// it also pins key order and the absence of spaces.
const QString kEmpty =
    QStringLiteral("{\"links\":[],\"polls\":[],\"gifts\":[],\"handouts\":[],\"related\":[],"
                   "\"safety\":[],\"stars\":{\"mine_star\":\"\",\"mine_wish\":\"\","
                   "\"replies\":[]}}");

Json object(const char* text)
{
    return json::parse(std::string_view(text));
}

} // namespace

TEST(SessionHubMeta, TextOfAnyOtherShapeReadsAsTheEmptyDocument)
{
    // Covers blank text, broken JSON and valid JSON of the wrong kind. None of them may throw; the
    // caller gets a default document, which encodes in full.
    for (const char* text : {"", "null", "{}", "[]", "not json", "\"links\"", "42", "true", "{\"links\":"}) {
        const SessionHubMeta meta = SessionHubMeta::fromJson(QString::fromUtf8(text));
        EXPECT_EQ(meta, SessionHubMeta()) << text;
        EXPECT_EQ(meta.encode(), kEmpty) << text;
    }
}

TEST(SessionHubMeta, ReadsLeniently)
{
    struct Case
    {
        const char* text;
        // How many entries must be left in each section after unusable ones are dropped.
        std::size_t links, polls, gifts, replies;
        const char* star;
        const char* wish;
    };
    // The two star texts accept other scalars: 5 becomes "5", true becomes "true" and null becomes
    // empty. Spaces around a text are kept, since trimming would alter what the user typed. One
    // bad section does not spoil its neighbours.
    const Case cases[] = {
        // The older form: a bare array of links; what is not an object is dropped.
        {"[{\"kind\":\"npc\",\"uuid\":\"n1\"},5]", 1, 0, 0, 0, "", ""},
        // A section of the wrong kind is empty; non-objects inside one are dropped.
        {"{\"polls\":{\"a\":1},\"gifts\":[1,{\"name\":\"Sword\"}]}", 0, 0, 1, 0, "", ""},
        {"{\"stars\":{\"mine_star\":5,\"replies\":\"text\"}}", 0, 0, 0, 0, "5", ""},
        {"{\"stars\":{\"mine_star\":null,\"mine_wish\":true,\"replies\":[{\"star\":\"a\"},2]}}", 0, 0, 0, 1,
         "", "true"},
        {"{\"stars\":[1,2],\"links\":null}", 0, 0, 0, 0, "", ""},
        {"{\"stars\":{\"mine_star\":\"  spaced \",\"mine_wish\":1.5}}", 0, 0, 0, 0, "  spaced ", "1.5"},
    };
    for (const Case& c : cases) {
        const SessionHubMeta meta = SessionHubMeta::fromJson(QString::fromUtf8(c.text));
        EXPECT_EQ(meta.links.size(), c.links) << c.text;
        EXPECT_EQ(meta.polls.size(), c.polls) << c.text;
        EXPECT_EQ(meta.gifts.size(), c.gifts) << c.text;
        EXPECT_EQ(meta.starsReplies.size(), c.replies) << c.text;
        EXPECT_EQ(meta.myStar, QString::fromUtf8(c.star)) << c.text;
        EXPECT_EQ(meta.myWish, QString::fromUtf8(c.wish)) << c.text;
    }
}

TEST(SessionHubMeta, WritesEveryKeyInOrderAndKeepsEntriesAsRead)
{
    // The bare array is an input form only: the document is written back in the full form, with
    // the array as its links.
    const SessionHubMeta legacy =
        SessionHubMeta::fromJson(QStringLiteral("[{\"kind\":\"npc\",\"uuid\":\"n1\"},5]"));
    EXPECT_EQ(legacy.encode(),
              QStringLiteral("{\"links\":[{\"kind\":\"npc\",\"uuid\":\"n1\"}],\"polls\":[],\"gifts\":[],"
                             "\"handouts\":[],\"related\":[],\"safety\":[],\"stars\":{\"mine_star\":\"\","
                             "\"mine_wish\":\"\",\"replies\":[]}}"));

    // A foreign top-level key goes; a foreign key inside an entry, and its order, stay.
    const SessionHubMeta read = SessionHubMeta::fromJson(QStringLiteral(
        "{\"extra\":1,\"gifts\":[{\"z\":[1,{\"b\":2}],\"name\":\"Sword\",\"to_sheet\":true}]}"));
    const Json written = json::parse(read.encode());
    EXPECT_FALSE(written.contains("extra"));
    // The text comparison would fail if the keys were sorted, as "z" stands before "name".
    EXPECT_EQ(json::dumpCompact(written["gifts"][0]),
              "{\"z\":[1,{\"b\":2}],\"name\":\"Sword\",\"to_sheet\":true}");
    EXPECT_EQ(SessionHubMeta().encode(), kEmpty);
}

TEST(SessionHubMeta, ARoundTripOfEverySectionGivesTheSameDocument)
{
    // Each section gets at least one entry, so a section forgotten in reading or writing breaks
    // the comparison. Two related entries check that their order holds.
    SessionHubMeta meta;
    meta.links = {object("{\"kind\":\"character\",\"uuid\":\"c1\",\"name\":\"Ash\"}")};
    meta.polls = {
        object("{\"type\":\"Food\",\"multi\":true,\"question\":\"Pizza?\",\"options\":[\"Yes\",\"No\"],"
               "\"at\":\"2025-03-14T19:05:22.123456\"}")};
    meta.gifts = {
        object("{\"character_uuid\":\"c1\",\"character_name\":\"Ash\",\"type\":\"Boon\",\"name\":\"Luck\","
               "\"note\":\"\",\"to_sheet\":false,\"at\":\"2025-03-14T19:05:22.000\"}")};
    // The non-ASCII caption checks that text survives the way through UTF-8 and back.
    meta.handouts = {object("{\"name\":\"map.png\",\"path\":\"/tmp/map.png\",\"caption\":\"Öst\"}")};
    meta.related = {object("{\"label\":\"Rumour\",\"note\":\"n\"}"),
                    object("{\"label\":\"Second\",\"note\":\"\"}")};
    meta.safety = {object("{\"signal\":\"Pause\",\"note\":\"\",\"at\":\"2025-03-14T19:05:22.100\"}")};
    meta.starsReplies = {object("{\"author\":\"Kim\",\"star\":\"s\",\"wish\":\"w\",\"at\":\"x\"}")};
    meta.myStar = QStringLiteral("  draft star ");
    // The line break must be escaped in the JSON and restored on reading.
    meta.myWish = QStringLiteral("wish\nline");
    const QString text = meta.encode();
    EXPECT_EQ(SessionHubMeta::fromJson(text), meta);
    // Encoding a second time must change nothing, so loading and saving a document leaves its text
    // stable.
    EXPECT_EQ(SessionHubMeta::fromJson(text).encode(), text);
}
