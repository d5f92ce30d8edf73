/*
 * These tests pin down how the json helpers treat good, broken and hostile-sized text. The strict
 * parse throws JsonParseError, tryParse turns the same failures into an empty optional, and
 * readObject and readArray fall back to an empty container. The rest covers turning values back
 * into text and the nesting limit that the readers share.
 */
#include "data/json_util.h"

#include <gtest/gtest.h>

#include <string>

using namespace rurevuru;

namespace {

// Builds twice as many characters as levels, so nested(3) is "[[[]]]". The count must not be
// negative, since it is cast to an unsigned size.
std::string nested(int levels, char open = '[', char close = ']')
{
    return std::string(std::size_t(levels), open) + std::string(std::size_t(levels), close);
}

} // namespace

TEST(JsonUtil, StrictParseTurnsEverySyntaxErrorIntoParseError)
{
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{\"a\":1} trailing", "nul", "'text'", "{\"a\" 1}"})
        EXPECT_THROW(json::parse(std::string_view(bad)), JsonParseError) << bad;
    // The QString overload reports errors with the same exception type as the string_view one.
    EXPECT_THROW(json::parse(QStringLiteral("[1, 2")), JsonParseError);

    const Json value = json::parse(QStringLiteral("{\"b\": 1, \"a\": [true, null, \"\u00e9\"]}"));
    // Key order is kept as written.
    EXPECT_EQ(json::dumpCompact(value), "{\"b\":1,\"a\":[true,null,\"\xC3\xA9\"]}");
    EXPECT_FALSE(json::tryParse(std::string_view("{oops")).has_value());
    EXPECT_EQ(*json::tryParse(QStringLiteral("42")), Json(42));
}

TEST(JsonUtil, LenientReadersFallBackToEmptyContainers)
{
    struct Case
    {
        const char* text;
        const char* object;
        const char* array;
    };
    // Valid JSON of the wrong kind falls back just like broken text: "[1,2]" read as an object
    // gives {}.
    const Case cases[] = {
        {"{\"a\":1}", "{\"a\":1}", "[]"}, {"[1,2]", "{}", "[1,2]"},
        {"not json", "{}", "[]"},         {"", "{}", "[]"},
        {"\"text\"", "{}", "[]"},         {"null", "{}", "[]"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(json::dumpCompact(json::readObject(text)), c.object) << c.text;
        EXPECT_EQ(json::dumpCompact(json::readArray(text)), c.array) << c.text;
    }
}

TEST(JsonUtil, TextOfGivesEachKindItsTextForm)
{
    struct Case
    {
        Json value;
        const char* text;
    };
    // A string comes out bare, without quotes or escapes, while other kinds give their JSON text.
    // The float 1.0 keeps its ".0", which sets it apart from the integer 1.
    const Case cases[] = {
        {Json("plain \"text\""), "plain \"text\""},
        {Json(12), "12"},
        {Json(-3), "-3"},
        {Json(1.0), "1.0"},
        {Json(2.5), "2.5"},
        {Json(true), "true"},
        {Json(nullptr), "null"},
        {Json::parse("{\"z\":1,\"a\":[1,\"x\"]}"), "{\"z\":1,\"a\":[1,\"x\"]}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::textOf(c.value).toStdString(), c.text);
    // A number is not converted to "5"; any value but a string would need its own conversion, so
    // the fallback is returned here.
    EXPECT_EQ(json::stringOr(Json(5), QStringLiteral("fallback")), QStringLiteral("fallback"));
    EXPECT_TRUE(json::member(Json::array(), "a").is_null());
    EXPECT_EQ(json::member(Json::parse("{\"a\":2}"), "a"), Json(2));
}

TEST(JsonUtil, DumpsReplaceInvalidUtf8InsteadOfThrowing)
{
    Json value = Json::object();
    // The literal is split because a hex escape takes as many hex digits as follow, and the b
    // would become part of it. The lone FF byte is replaced by U+FFFD, which is EF BF BD in UTF-8.
    value["bad"] = std::string("a\xFF"
                               "b");
    EXPECT_EQ(json::dumpCompact(value), "{\"bad\":\"a\xEF\xBF\xBD"
                                        "b\"}");
    EXPECT_EQ(json::dumpPretty(value), "{\n  \"bad\": \"a\xEF\xBF\xBD"
                                       "b\"\n}");
    EXPECT_EQ(json::dumpCompactQ(value), QStringLiteral("{\"bad\":\"a\uFFFDb\"}"));
}

TEST(JsonUtil, RefusesDocumentsNestedTooDeep)
{
    // The limit is inclusive: exactly maxNesting levels are still read.
    EXPECT_NO_THROW(json::parse(nested(json::maxNesting)));
    EXPECT_TRUE(json::tryParse(nested(json::maxNesting)).has_value());

    // The braces without keys are also a syntax error, yet the message must be the one about
    // nesting, so depth is judged before that error is reported.
    for (const std::string& deep : {nested(json::maxNesting + 1), nested(100000), nested(100000, '{', '}')}) {
        try {
            json::parse(deep);
            FAIL() << "a document " << deep.size() / 2 << " levels deep was read";
        } catch (const JsonParseError& error) {
            EXPECT_STREQ(error.what(), "nesting too deep");
        }
        EXPECT_FALSE(json::tryParse(deep).has_value());
        EXPECT_FALSE(json::tryParse(QString::fromStdString(deep)).has_value());
        EXPECT_EQ(json::readObject(QString::fromStdString(deep)), Json::object());
    }

    // Brackets inside strings, escaped quotes included, do not count as levels.
    const std::string inString = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    // Only the outer array counts. The string holds 1000 brackets, one quote and 1000 braces,
    // hence the 2001 characters below; if the escaped quote ended the string, the braces would
    // count as levels.
    EXPECT_FALSE(json::nestedDeeperThan(inString, 1));
    EXPECT_EQ(json::parse(inString).at(0).get<std::string>().size(), 2001u);
    // Closing brackets end levels; siblings do not add up.
    EXPECT_FALSE(json::nestedDeeperThan("[[1],[2],{\"a\":[3]}]", 3));
    // The extra bracket makes four open levels at once: array, object, array, array.
    EXPECT_TRUE(json::nestedDeeperThan("[[1],[2],{\"a\":[[3]]}]", 3));
}
