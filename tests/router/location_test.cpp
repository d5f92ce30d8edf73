/*
 * Checks Location, which splits a route string into a path and an ordered list of query items and
 * can write itself back as a string. Parsing tidies the slashes of the path but keeps its escapes,
 * while query names and values come out decoded; segments() decodes the path piece by piece. The
 * last test joins both directions: what toString() writes must parse to an equal Location.
 */
#include "router/location.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

using rurevuru::Location;
using rurevuru::QueryItems;

namespace {

using rurevuru::test::q;

} // namespace

TEST(Location, ParsesPathAndQuery)
{
    struct Case
    {
        const char* in;
        const char* path;
        QueryItems query;
    };
    // Trailing slashes are dropped, a missing leading slash is added and an empty path becomes
    // "/". Text from '#' on is ignored, so "/docs?a=1#frag?b=2" keeps only a=1. Empty pieces
    // between '&' vanish, but an item with an empty name or value stays. The first '=' splits, so
    // "a=b=c" is "a" with "b=c", and repeated names are kept in order.
    const Case cases[] = {
        {"/calendar?scope=abc", "/calendar", {{q("scope"), q("abc")}}},
        {"/reference?kind=spell&filter=srd",
         "/reference",
         {{q("kind"), q("spell")}, {q("filter"), q("srd")}}},
        {"/characters/", "/characters", {}},
        {"/characters//", "/characters", {}},
        {"/", "/", {}},
        {"", "/", {}},
        {"?as=npc", "/", {{q("as"), q("npc")}}},
        {"docs", "/docs", {}},
        {"/settings/?x=1", "/settings", {{q("x"), q("1")}}},
        {"/docs#intro", "/docs", {}},
        {"/docs?a=1#frag?b=2", "/docs", {{q("a"), q("1")}}},
        {"/x?a=1&&b&=c&", "/x", {{q("a"), q("1")}, {q("b"), q("")}, {q(""), q("c")}}},
        {"/x?a=b=c", "/x", {{q("a"), q("b=c")}}},
        {"/x?a=1&a=2", "/x", {{q("a"), q("1")}, {q("a"), q("2")}}},
    };
    for (const Case& c : cases) {
        const Location location = Location::parse(q(c.in));
        EXPECT_EQ(location.path, q(c.path)) << c.in;
        EXPECT_EQ(location.query, c.query) << c.in;
    }
}

TEST(Location, DecodesQueryWithPlusAsSpace)
{
    struct Case
    {
        const char* in;
        const char* value;
    };
    // An escaped plus stays a plus, and escaped '&' and '=' do not split the query. Malformed
    // escapes such as "%zz" or a lone '%' are kept as plain text.
    const Case cases[] = {
        {"/x?v=Sword+Coast", "Sword Coast"},
        {"/x?v=a%2Bb", "a+b"},
        {"/x?v=a%20b", "a b"},
        {"/x?v=%C3%A9t%C3%A9", "été"},
        {"/x?v=caf%c3%a9", "café"},
        {"/x?v=100%", "100%"},
        {"/x?v=%zz%4", "%zz%4"},
        {"/x?v=%26%3D", "&="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Location::parse(q(c.in)).queryValue(q("v")), q(c.value)) << c.in;
    }
    EXPECT_EQ(Location::parse(q("/x?my+key=1")).queryValue(q("my key")), q("1"));
}

TEST(Location, QueryValueIsExactAndFirstWins)
{
    const Location location = Location::parse(q("/x?as=NPC&as=npc&Edit=1"));
    EXPECT_EQ(location.queryValue(q("as")), q("NPC"));
    EXPECT_EQ(location.queryValue(q("edit")), std::nullopt);
    EXPECT_EQ(location.queryValue(q("missing")), std::nullopt);
}

TEST(Location, SegmentsAreDecodedWithoutSplittingEscapedSlash)
{
    const Location location = Location::parse(q("/reference/entry/a%2Fb+c%20d"));
    // The path keeps "%2F" because decoding it here would turn one segment into two. In a path '+'
    // is a literal plus; it means a space only in the query.
    EXPECT_EQ(location.path, q("/reference/entry/a%2Fb+c%20d"));
    EXPECT_EQ(location.segments(), (QStringList{q("reference"), q("entry"), q("a/b+c d")}));
    EXPECT_TRUE(Location::parse(q("/")).segments().isEmpty());
    // An empty segment in the middle is kept, so "/a//b" has three segments and differs from
    // "/a/b".
    EXPECT_EQ(Location::parse(q("/a//b")).segments(), (QStringList{q("a"), q(""), q("b")}));
}

TEST(Location, RebuildsToStringAndReadsBack)
{
    EXPECT_EQ(Location::parse(q("/calendar")).toString(), q("/calendar"));
    EXPECT_EQ(Location::parse(q("/characters/")).toString(), q("/characters"));
    EXPECT_EQ(Location::parse(q("/calendar?scope=abc-1")).toString(), q("/calendar?scope=abc-1"));
    // Text may change while the meaning stays: a space is written as "%20" rather than '+', and an
    // empty value keeps its '='.
    EXPECT_EQ(Location::parse(q("/x?v=a+b&w=")).toString(), q("/x?v=a%20b&w="));

    Location built;
    built.path = q("/characters/new");
    built.query = {{q("as"), q("npc")}, {q("race"), q("Half-Elf & co")}, {q("class"), q("été")}};
    EXPECT_EQ(Location::parse(built.toString()), built);
}
