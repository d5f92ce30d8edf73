#include "server/member_spans.h"

#include <gtest/gtest.h>

using namespace rurevuru::server;

namespace {

// What memberSpans finds for "a" and "b", "-" for a member it lacks; "none" when the text
// is not an object.
std::string found(std::string_view text)
{
    const auto spans = memberSpans(text, {"a", "b"});
    if (!spans)
        return "none";
    std::string result;
    for (const auto& span : *spans)
        result += (result.empty() ? "" : "|") + (span ? std::string(*span) : std::string("-"));
    return result;
}

} // namespace

TEST(MemberSpans, FindsTopLevelValuesAsTheyAreWritten)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"a":1,"b":"x"})", R"(1|"x")"},
        {R"({})", "-|-"},
        {R"( { "b" : [1, {"a":2}] , "a" : null } )", R"(null|[1, {"a":2}])"},
        // Brackets, quotes and escapes inside texts do not end a value.
        {R"({"x":"}\"]","a":{"k":"{[\\","l":[]},"b":"\\\""})", R"({"k":"{[\\","l":[]}|"\\\"")"},
        // Only top-level members count; of a key given twice, the last.
        {R"({"c":{"a":1,"b":2}})", "-|-"},
        {R"({"a":1,"a":2})", "2|-"},
        {R"({"a\"":1,"b":true})", "-|true"},
        {R"([1,2])", "none"},
        {R"({"a":1)", "none"},
        {R"({"a":"open})", "none"},
        {R"({"a":[1,2})", "none"},
        {R"({"a":1} x)", "none"},
        {R"({"a":})", "none"},
        {"", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.text), c.expected) << c.text;
}

TEST(MemberSpans, FindsTheElementsOfAList)
{
    const auto joined = [](std::string_view text) {
        const auto spans = elementSpans(text);
        if (!spans)
            return std::string("none");
        std::string result;
        for (const std::string_view span : *spans)
            result += (result.empty() ? "" : "|") + std::string(span);
        return result;
    };
    EXPECT_EQ(joined("[]"), "");
    EXPECT_EQ(joined(R"([1,"],[",{"a":[2]}, null ])"), R"(1|"],["|{"a":[2]}|null)");
    for (const char* notAList : {"", "{}", "[1,", "[1 2]", "[1]]", "[,]"})
        EXPECT_EQ(joined(notAList), "none") << notAList;
}
