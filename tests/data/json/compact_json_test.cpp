/*
 * Checks a shortcut that copies JSON text without its whitespace instead of parsing and dumping
 * it. Refusing is always allowed to the copy as long as the output stays untouched, since it
 * claims no more than that what it does write is right. The tables list texts that must be copied
 * and texts that must be refused, and the last two tests cover nesting and repeated keys.
 */
#include "data/json/compact_json.h"
#include "data/json/json_util.h"

#include <gtest/gtest.h>
#include <string>

namespace rurevuru::test {
namespace {

// What the copy promises: when it copies, it wrote exactly what a parse and a compact dump
// give; when it refuses, it wrote nothing.
void expectCopyMatchesDump(std::string_view text)
{
    // Starting from a non-empty string shows that the copy appends, and that a refusal leaves
    // earlier output alone.
    std::string out = "prefix";
    // A refusal passes here, so a test that expects a copy must assert that itself.
    if (!json::appendCompactCopy(out, text)) {
        EXPECT_EQ(out, "prefix") << text;
        return;
    }
    EXPECT_EQ(out, "prefix" + json::dumpCompact(json::parse(text))) << text;
}

TEST(CompactCopy, CopiesWhatTheDumpWouldWriteWithoutItsWhitespace)
{
    struct Case
    {
        std::string_view text;
        std::string_view copied;
    };
    // The long number has 18 digits and is copied; the refused list has one of 19. Raw UTF-8 and
    // the raw delete byte go through unescaped.
    const Case cases[] = {
        {R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})"},
        {" {\n  \"a\" : [ 1 , -2 ] ,\t\"b\" : { } ,\"c\":[]\r\n} ", R"({"a":[1,-2],"b":{},"c":[]})"},
        {R"("just a text")", R"("just a text")"},
        {"0", "0"},
        {"-123456789012345678", "-123456789012345678"},
        {R"(["tab\t quote\" slash\\ nl\n cr\r bs\b ff\f"])",
         R"(["tab\t quote\" slash\\ nl\n cr\r bs\b ff\f"])"},
        {R"(["\u0001\u001f"])", R"(["\u0001\u001f"])"},
        {"[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2\"]",
         "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2\"]"},
        {"[\"\x7f\"]", "[\"\x7f\"]"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(json::appendCompactCopy(out, c.text)) << c.text;
        EXPECT_EQ(out, c.copied) << c.text;
        expectCopyMatchesDump(c.text);
    }
}

TEST(CompactCopy, RefusesWhatTheDumpWouldWriteDifferentlyAndWhatIsNotJson)
{
    const std::string_view refused[] = {
        // Written differently by the dump.
        "1.5", "1e3", "1E3", "-0", "007", "1234567890123456789", R"(["\/"])", R"(["\u00e9"])",
        R"(["\u000a"])", R"(["\u001F"])", R"(["\ud83c\udfb2"])",
        // A document of null reads as an empty one.
        "null", "  null ",
        // Not JSON.
        "", "   ", "{", "[1,]", R"({"a"})", R"({"a":1,})", "[1 2]", "tru", "nul", "[01]", "-", "+1", "[.5]",
        "{\"a\":1}x", "[\"raw\nline\"]", "[\"unterminated]", R"(["\x"])", R"(["\u00"])", "{1:2}", "'a'",
        // Not UTF-8: a lone continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short.
        "[\"\x80\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]", "[\"\xe2\x82\"]"};
    for (const std::string_view text : refused) {
        std::string out = "kept";
        EXPECT_FALSE(json::appendCompactCopy(out, text)) << text;
        EXPECT_EQ(out, "kept") << text;
    }
}

TEST(CompactCopy, NestingUpToTheParsersLimitIsCopiedAndDeeperIsRefused)
{
    const auto nested = [](int depth) {
        return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
    };
    std::string out;
    EXPECT_TRUE(json::appendCompactCopy(out, nested(json::maxNesting)));
    EXPECT_EQ(out, nested(json::maxNesting));
    out.clear();
    // One level more must be refused with nothing written, although the brackets balance.
    EXPECT_FALSE(json::appendCompactCopy(out, nested(json::maxNesting + 1)));
    EXPECT_TRUE(out.empty());
}

TEST(CompactCopy, AKeyNamedTwiceIsKeptTwiceAndParsesToTheSameValue)
{
    const std::string_view text = R"({"a":1,"b":2,"a":3})";
    std::string out;
    ASSERT_TRUE(json::appendCompactCopy(out, text));
    // A dump would give {"a":3,"b":2}, so the copy is compared with the text itself and then by
    // value, and expectCopyMatchesDump is not used.
    EXPECT_EQ(out, text);
    EXPECT_EQ(json::parse(out), json::parse(text));
}

} // namespace
} // namespace rurevuru::test
