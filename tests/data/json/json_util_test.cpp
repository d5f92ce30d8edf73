/*
 * Checks the JSON helpers against the library they build on. Parsing is tested for its strict,
 * optional and lenient forms, then for depth and size limits, and a syntax error must stay
 * distinct from a passed limit. Several tests read or write the same data with the library and
 * compare the two results, down to member order and number kind. What the library yields is thus
 * the expected value there, with no copy of it kept here.
 */
#include "data/json/json_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace rurevuru;

namespace {

// With braces the result is not valid JSON beyond one level, as objects need names; it serves to
// reach the depth check.
std::string nested(int levels, char open = '[', char close = ']')
{
    return std::string(std::size_t(levels), open) + std::string(std::size_t(levels), close);
}

} // namespace

// The table mixes broken syntax, trailing text and empty input; all of it must surface as the same
// exception type.
TEST(JsonUtil, StrictParseTurnsEverySyntaxErrorIntoParseError)
{
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{\"a\":1} trailing", "nul", "'text'", "{\"a\" 1}"})
        EXPECT_THROW(json::parse(std::string_view(bad)), JsonParseError) << bad;
    // The QString overload has to fail in the same way.
    EXPECT_THROW(json::parse(QStringLiteral("[1, 2")), JsonParseError);

    // The é goes in as one QString character and must come out as the two UTF-8 bytes C3 A9, not
    // as an escape.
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
    const Case cases[] = {
        {"{\"a\":1}", "{\"a\":1}", "[]"}, {"[1,2]", "{}", "[1,2]"},
        {"not json", "{}", "[]"},         {"", "{}", "[]"},
        {"\"text\"", "{}", "[]"},         {"null", "{}", "[]"},
    };
    // Both readers get each text, so a valid document of the wrong kind is covered as well:
    // "[1,2]" read as an object gives {}.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(json::dumpCompact(json::readObject(text)), c.object) << c.text;
        EXPECT_EQ(json::dumpCompact(json::readArray(text)), c.array) << c.text;
    }
}

// Strings come out bare, without quotes or escapes, while other kinds come out as their compact
// dump. 1.0 keeps its ".0", which tells it from the integer 1.
TEST(JsonUtil, TextOfGivesEachKindItsTextForm)
{
    struct Case
    {
        Json value;
        const char* text;
    };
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
    // A value that is not a string is not converted: 5 gives the fallback, not "5".
    EXPECT_EQ(json::stringOr(Json(5), QStringLiteral("fallback")), QStringLiteral("fallback"));
    // Asking something other than an object for a member gives null instead of throwing.
    EXPECT_TRUE(json::member(Json::array(), "a").is_null());
    EXPECT_EQ(json::member(Json::parse("{\"a\":2}"), "a"), Json(2));
}

TEST(JsonUtil, DumpsReplaceInvalidUtf8InsteadOfThrowing)
{
    Json value = Json::object();
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape. The expected texts below are split for the same reason.
    value["bad"] = std::string("a\xFF"
                               "b");
    // The invalid byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(json::dumpCompact(value), "{\"bad\":\"a\xEF\xBF\xBD"
                                        "b\"}");
    EXPECT_EQ(json::dumpPretty(value), "{\n  \"bad\": \"a\xEF\xBF\xBD"
                                       "b\"\n}");
    EXPECT_EQ(json::dumpCompactQ(value), QStringLiteral("{\"bad\":\"a\uFFFDb\"}"));
}

TEST(JsonUtil, RefusesDocumentsNestedTooDeep)
{
    EXPECT_NO_THROW(json::parse(nested(json::maxNesting)));
    EXPECT_TRUE(json::tryParse(nested(json::maxNesting)).has_value());

    // The braces without names are also broken syntax, yet the error must speak of depth, so depth
    // is decided first.
    for (const std::string& deep : {nested(json::maxNesting + 1), nested(100000), nested(100000, '{', '}')}) {
        try {
            json::parse(deep);
            // Each level takes an opening and a closing character, hence half the size.
            FAIL() << "a document " << deep.size() / 2 << " levels deep was read";
        } catch (const JsonParseError& error) {
            EXPECT_STREQ(error.what(), "nesting too deep");
        }
        EXPECT_FALSE(json::tryParse(deep).has_value());
        EXPECT_FALSE(json::tryParse(QString::fromStdString(deep)).has_value());
        // The lenient reader treats too deep a document like any other it cannot read.
        EXPECT_EQ(json::readObject(QString::fromStdString(deep)), Json::object());
    }

    // Brackets inside strings, escaped quotes included, do not count as levels.
    const std::string inString = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    // The text is a list holding one string, so it has a single level whatever the string
    // contains. The string's length below is 1000 + 1 + 1000, as the escaped quote counts as one
    // character.
    EXPECT_FALSE(json::nestedDeeperThan(inString, 1));
    EXPECT_EQ(json::parse(inString).at(0).get<std::string>().size(), 2001u);
    // Closing brackets end levels; siblings do not add up.
    EXPECT_FALSE(json::nestedDeeperThan("[[1],[2],{\"a\":[3]}]", 3));
    // The outer list, the object and its list make three levels; the extra pair around the 3 makes
    // a fourth.
    EXPECT_TRUE(json::nestedDeeperThan("[[1],[2],{\"a\":[[3]]}]", 3));
}

// The documents are built as the parser's own builder builds them: the same values, the
// members in the order of the text, a repeated name in its first place with its last value.
TEST(JsonUtil, ReadsDocumentsAsTheParserItselfWould)
{
    // 7919 and 2000 have no common factor, so the first 2000 rounds give 2000 different names and
    // the last 1000 repeat earlier ones. Round 2000 gives "k0" again, which must keep its first
    // place and end with the value 2000.
    std::string wide = "{";
    for (int i = 0; i < 3000; ++i) // past the size at which a wide object is indexed
        wide += "\"k" + std::to_string((i * 7919) % 2000) + "\":" + std::to_string(i) + ",";
    // "k1" also occurs in the outer object, so the lookup of names has to be kept apart for each
    // object.
    wide += "\"z\":{\"k1\":1,\"k1\":[2]}}";
    const std::string documents[] = {
        "{\"b\":1,\"a\":2,\"b\":{\"x\":[1,2]},\"c\":null}",
        "[1,-2,3.5,1e300,18446744073709551615,\"s\\u00e9\",true,false,null,[],{}]",
        "{\"a\":{\"a\":{\"a\":[{\"a\":1},{\"a\":2,\"a\":3}]}},\"a\":[0]}",
        "\"just text\"",
        "0",
        wide,
    };
    for (const std::string& text : documents) {
        // The trace is cut to 60 characters because the wide document would flood the output.
        SCOPED_TRACE(text.substr(0, 60));
        const Json ours = json::parse(std::string_view(text));
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.dump(), theirs.dump()); // the order of the members too
    }
}

// Each limit refuses one value past it, and names itself; the same text without limits,
// or at the limit, is read.
TEST(JsonUtil, LimitsRefuseWhatGoesPastThem)
{
    // Gives distinct names with plain values: object(2) is {"m0":0,"m1":0}.
    const auto object = [](int members) {
        std::string text = "{";
        for (int i = 0; i < members; ++i)
            text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":0";
        return text + "}";
    };
    // Puts "m0" in again before the closing brace: 51 members are written, but just 50 names are
    // distinct.
    std::string repeated = object(50);
    repeated.insert(repeated.size() - 1, ",\"m0\":1");
    struct Case
    {
        const char* what;
        std::string text;
        // The numbers stand for members of an object, values in all, lists and objects, and
        // entries, in that order. Those left out keep their defaults.
        json::Limits limits;
        const char* refusal; // nothing: read
    };
    // Counting includes the outermost value. "[[],{},[{}]]" holds five containers with the outer
    // list, and object(9) holds ten values: itself and nine members. For the entries, the first
    // text has two in "a" and one in "b", while "c" is an object and adds none, which makes three.
    // In "[[1,2],3,[4,5]]" the inner lists give four, and the 3 beside them does not count.
    const Case cases[] = {
        {"members at the limit", object(50), {50, 1000}, nullptr},
        {"one member past it", object(51), {50, 1000}, "more than 50 members"},
        {"lists and objects at the limit", "[[],{},[{}]]", {50, 1000, 5}, nullptr},
        {"one past it", "[[],{},[{}],[]]", {50, 1000, 5}, "more than 5 lists and objects"},
        {"a repeated name is no new member", repeated, {50, 1000}, nullptr},
        {"values at the limit: the object and its members", object(9), {50, 10}, nullptr},
        {"one value past it", object(10), {50, 10}, "more than 10 values"},
        {"values of nested lists count", "[[[0,0],[0]],[]]", {50, 6}, "more than 6 values"},
        {"nesting past the parser's limit", nested(json::maxNesting + 1), {}, "nesting too deep"},
        // Entries: the values of the lists directly inside the outer list or object.
        {"entries at the limit",
         "{\"a\":[1,{\"x\":[7,8]}],\"b\":[[3,4]],\"c\":{\"d\":[5,6]}}",
         {50, 1000, 1000, 3},
         nullptr},
        {"one entry past it",
         "{\"a\":[1,{}],\"b\":[[]],\"c\":[\"x\"]}",
         {50, 1000, 1000, 3},
         "too many entries"},
        {"entries of an outer list", "[[1,2],3,[4,5]]", {50, 1000, 1000, 3}, "too many entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        // tryParse reports the limit through the text; further down, parse must tell of the same
        // limit by exception.
        const std::optional<Json> read = json::tryParse(c.text, c.limits, &problem);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(read.has_value()) << problem;
            EXPECT_EQ(*read, Json::parse(c.text));
            // The rest of the loop body is for refusals.
            continue;
        }
        EXPECT_FALSE(read.has_value());
        EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
        try {
            json::parse(c.text, c.limits);
            ADD_FAILURE() << "read past its limit";
        } catch (const JsonLimitError& error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
    }
    // A syntax error is no limit: it says nothing of one.
    std::string problem;
    // Five is the length of the text itself, so the limits fit the input and the cut-off end is
    // what fails.
    EXPECT_FALSE(json::tryParse("{\"a\":", json::inputLimits(5), &problem).has_value());
    EXPECT_TRUE(problem.empty()) << problem;
    // The inner catch picks out a JsonLimitError, which EXPECT_THROW alone might let pass as a
    // parse error; anything else travels on to the outer check.
    EXPECT_THROW(
        {
            try {
                json::parse("[1,", json::Limits{});
            } catch (const JsonLimitError&) {
                FAIL() << "a syntax error was told as a limit";
            }
        },
        JsonParseError);
}

// Text the library's parser refuses is refused, told as a syntax error, never as a limit;
// text nested past the limit is told so whatever else is wrong with it.
TEST(JsonUtil, RefusesMalformedTextAsTheLibraryDoes)
{
    // One level past the limit and never closed, so it is both too deep and malformed.
    const std::string deep(json::maxNesting + 1, '[');
    // Covers empty and cut-off input, number forms JSON does not allow, numbers too large for a
    // double, halves of surrogate pairs, bad escapes, a raw control character and invalid UTF-8.
    // The lone NUL is given with its length because a plain literal would end there.
    const std::string bad[] = {"",
                               " ",
                               "\xEF\xBB",
                               "[1,]",
                               "{\"a\":1,}",
                               "{\"a\" 1}",
                               "{1:2}",
                               "[01]",
                               "[-]",
                               "[1.]",
                               "[.5]",
                               "[1e]",
                               "[1e+]",
                               "[+1]",
                               "[1e400]",
                               "[-1e400]",
                               "[\"\\ud83d\"]",
                               "[\"\\ude00\"]",
                               "[\"\\ud83dx\"]",
                               "[\"\\x\"]",
                               "[\"\\u12g4\"]",
                               std::string("[\"a\x01\"]"),
                               "[\"\xC0\x80\"]",
                               "[\"\xED\xA0\x80\"]",
                               "[\"\xF4\x90\x80\x80\"]",
                               "[\"\xE2\x82\"]",
                               "[\"\xFF\"]",
                               "tru",
                               "nulll",
                               "[1 2]",
                               "[1]x",
                               "\"abc",
                               "\"abcdefghijklmnopqrstuvwxyz\\",
                               "[1,",
                               "{\"a\":",
                               "[\"a\"",
                               std::string("\0", 1),
                               "// comment\n1",
                               "[1]]",
                               "NaN",
                               "[Infinity]"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded()); // the table holds only refusals
        // The preset text shows that a syntax error does not touch the problem at all.
        std::string problem = "unset";
        EXPECT_FALSE(json::tryParse(text, json::inputLimits(text.size()), &problem).has_value());
        EXPECT_EQ(problem, "unset");
        EXPECT_THROW(
            {
                try {
                    json::parse(text);
                } catch (const JsonLimitError&) {
                    FAIL() << "a syntax error was told as a limit";
                }
            },
            JsonParseError);
    }
    // The deep part comes before or after another mistake, and in the last text behind a NUL byte,
    // so the depth check must look past the place where reading would stop. The braces add up to
    // one level too many together with the object around them.
    for (const std::string& text :
         {"x" + deep, "[1,]" + deep, deep + "x", "[\"\xFF\"," + deep,
          "{\"a\":" + std::string(json::maxNesting, '{'), std::string("[1]\0", 4) + deep}) {
        std::string problem;
        EXPECT_FALSE(json::tryParse(text, json::inputLimits(text.size()), &problem).has_value());
        EXPECT_EQ(problem, "nesting too deep");
    }
}

// Values as the library reads them, of the same kinds: the edges of numbers, escapes,
// multibyte text, and strings long enough to be copied in runs, with what ends a run at
// every place in a run.
TEST(JsonUtil, ReadsValuesOfEveryKindAsTheLibraryDoes)
{
    // The integers come in pairs around the 64-bit limits: one step further the library changes to
    // a floating-point number. 1e-400 is too small for a double and reads as zero instead of
    // failing. The last text ends for the parser at its NUL byte, so it reads as [1].
    std::vector<std::string> texts = {
        "[18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]",
        "[0,-0,1.5,-0.0,1E5,1e-5,-1.25E+2,123456789012345678901234567890,1e-400,-1e-400,0e999]",
        "[1.7976931348623157e308,4.9e-324,2.2250738585072014e-308,0.1,0.30000000000000004]",
        "[\"\\u00e9\\/\\b\\f\\n\\r\\t\\\"\\\\\",\"\\ud83d\\ude00\",\"\\uDBFF\\uDFFF\",\"\\u0000\"]",
        "[\"\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\xED\x9F\xBF\xEF\xBF\xBF\"]",
        "\xEF\xBB\xBF {\"a\" : [ true ,false, null ] }\r\n\t",
        std::string("[1]\0trailing", 12),
    };
    // Puts an escape, a two-byte character or an escaped quote at offsets 0 to 16 of both a name
    // and a value, 68 texts in all. The forty letters after it make sure copying goes on properly
    // behind the stop.
    for (const char* stop : {"\\n", "\\u00e9", "\xC3\xA9", "\\\""})
        for (int at = 0; at < 17; ++at)
            texts.push_back("{\"" + std::string(std::size_t(at), 'k') + stop + "k\":\"" +
                            std::string(std::size_t(at), 'v') + stop + std::string(40, 'w') + "\"}");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Json ours = json::parse(std::string_view(text));
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours.dump(), theirs.dump());
        // Equal dumps can hide different kinds, such as a signed and an unsigned 5, so the kinds
        // are compared as well.
        std::vector<Json::value_t> ourKinds, theirKinds;
        // Looks one level deep: the items of a list, the values of an object, or a single value
        // wrapped in a list.
        const auto kinds = [](const Json& value, std::vector<Json::value_t>& out) {
            for (const Json& item : value.is_structured() ? value : Json::array({value}))
                out.push_back(item.type());
        };
        kinds(ours, ourKinds);
        kinds(theirs, theirKinds);
        EXPECT_EQ(ourKinds, theirKinds);
    }
}

// The compact dump appends plain text in runs instead of handing each byte to the
// library's serializer; every kind of value, escape and byte must come out as it would.
TEST(JsonUtil, CompactDumpWritesWhatTheLibraryWrites)
{
    // An array, not a pointer, so that sizeof gives the full length. One less than that drops the
    // terminator but keeps the NUL inside the text.
    static const char controls[] = "nul \0 bell \a escape \x1b unit \x1f delete \x7f";
    std::string everyByte;
    // Zero is left out here, since the text above already holds one.
    for (int c = 1; c < 256; ++c)
        everyByte.push_back(char(c));
    // The integers include both signed limits and the unsigned maximum, and the objects have
    // control characters, quotes and invalid bytes in their names, as names have to be escaped
    // like values.
    const std::vector<Json> values = {
        Json(),
        Json(true),
        Json(false),
        Json(0),
        Json(-1),
        Json(std::numeric_limits<std::int64_t>::min()),
        Json(std::numeric_limits<std::int64_t>::max()),
        Json(std::numeric_limits<std::uint64_t>::max()),
        Json(1.5),
        Json(100.0),
        Json(-0.0),
        Json(1e300),
        Json(0.1),
        Json(""),
        Json("plain text of a sheet"),
        Json("quote \" backslash \\ slash / tab\t newline\n return\r feed\f back\b"),
        Json(std::string(controls, sizeof controls - 1)),
        Json("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf"),
        Json(everyByte),                                      // invalid UTF-8 among the rest
        Json("lone continuation \x80 end"),                   // invalid
        Json("overlong \xc0\xaf and surrogate \xed\xa0\x80"), // invalid
        Json("cut short \xe2\x82"),                           // invalid at the end
        Json::array(),
        Json::object(),
        Json::parse(R"({"b":1,"a":[1,2.5,"x",null,{"c":{}}],"\u0001key\"":"v","caf\u00e9":[[]]})"),
        Json{{"bad \xff key", "bad \xfe value"}, {"fine", {1, "two", false}}},
    };
    for (const Json& value : values) {
        // No indentation, non-ASCII left unescaped, and invalid bytes replaced rather than thrown
        // on: these settings define what dumpCompact must equal.
        const std::string expected = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        EXPECT_EQ(json::dumpCompact(value), expected);
        // The bracket already in the string shows that the dump appends and does not overwrite.
        std::string into = "[";
        json::dumpCompactInto(value, into);
        EXPECT_EQ(into, "[" + expected);
        // dumpTextInto takes a bare string and must write its quotes too, since the result is
        // compared with the full dump.
        if (value.is_string()) {
            std::string text;
            json::dumpTextInto(value.get_ref<const std::string&>(), text);
            EXPECT_EQ(text, expected);
        }
        // Inside a document, too.
        const Json wrapped = Json{{"k", value}, {"l", Json::array({value, value})}};
        // As a member and twice in a list, the value is followed by different separators, so
        // output that is right alone but leaves something behind would show.
        EXPECT_EQ(json::dumpCompact(wrapped), wrapped.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}
