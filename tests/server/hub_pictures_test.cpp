#include "server/hub_pictures.h"

#include "data/json/json_input.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace rurevuru;
using namespace rurevuru::server;

namespace {

// What the check finds in `escaped`, as "1,2" (sorted), or "unreadable".
std::string walked(std::string_view escaped)
{
    std::set<QString> used;
    if (!addTextHubPictures(escaped, used))
        return "unreadable";
    QStringList ids(used.begin(), used.end());
    return ids.join(QLatin1Char(',')).toStdString();
}

// The hub as the server stores it inside a campaign: a string, escaped by its dump.
std::string stored(const std::string& hub)
{
    const std::string quoted = json::dumpCompact(Json(hub));
    return quoted.substr(1, quoted.size() - 2);
}

// The same found by reading the hub into values within the input limits.
std::string parsed(const std::string& hub)
{
    const std::optional<Json> document = json::tryParse(hub, json::inputLimits(hub.size()));
    if (!document)
        return "unreadable";
    std::set<QString> used;
    const Json& maps = json::member(*document, "maps");
    for (const Json& map : maps.is_array() ? maps : Json::array())
        if (const Json& id = json::member(map, "image_id"); !id.is_null())
            used.insert(json::textOf(id));
    QStringList ids(used.begin(), used.end());
    return ids.join(QLatin1Char(',')).toStdString();
}

std::string repeated(const std::string& part, int times, const std::string& separator = "")
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i == 0 ? "" : separator) + part;
    return text;
}

} // namespace

// Every hub is read as a parse reads it: the same pictures, and unreadable where a parse
// fails, whatever escapes, repeated names, numbers, nesting or sizes it holds.
TEST(HubPictures, FindsWhatAParseFinds)
{
    struct Case
    {
        std::string hub;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"maps":[{"image_id":"1"},{"uuid":"m","image_id":2},{"image_id":null},{"uuid":"n"}]})", "1,2"},
        {R"( {"name":"x","maps":[ {"image_id" : "7" } ] , "notes":"]}\"maps\""} )", "7"},
        {R"({"m\u0061ps":[{"image_\u0069d":"\u0033"}]})", "3"},
        {R"({"maps":[{"image_id":"é😀\ud83d\ude00"}]})", "é😀😀"},
        // Of a name given twice the last counts.
        {R"({"maps":[{"image_id":"1"}],"maps":[{"image_id":"2"}]})", "2"},
        {R"({"maps":[{"image_id":"1"}],"maps":{"image_id":"2"}})", ""},
        {R"({"maps":[{"image_id":"1","image_id":null},{"image_id":{},"image_id":"4"}]})", "4"},
        // Only the hub's own maps show pictures.
        {R"({"x":{"maps":[{"image_id":"1"}]},"maps":[[{"image_id":"2"}],{"y":{"image_id":"3"}}]})", ""},
        {R"([{"maps":[{"image_id":"1"}]}])", ""},
        {R"("maps")", ""},
        {R"({"maps":[{"image_id":1.0},{"image_id":-0},{"image_id":2e1},{"image_id":true}]})",
         "0,1.0,20.0,true"},
        {"\xEF\xBB\xBF{\"maps\":[{\"image_id\":\"5\"}]}", "5"},
        {repeated("[", 512) + repeated("]", 512), ""},
        // Not JSON, or past the input limits: any picture might be shown.
        {repeated("[", 513) + repeated("]", 513), "unreadable"},
        {"[" + repeated("0", 150000, ",") + "]", "unreadable"},
        {R"({"maps":[{"image_id":"1"}])", "unreadable"},
        {R"({"maps":[{"image_id":01}]})", "unreadable"},
        {R"({"maps":[1,]})", "unreadable"},
        {R"({"a":1,})", "unreadable"},
        {R"({"a":tru})", "unreadable"},
        {R"({"a":"\ud800"})", "unreadable"},
        {R"({"a":"\q"})", "unreadable"},
        {"{\"a\":\"\x01\"}", "unreadable"},
        {R"({"a":1.})", "unreadable"},
        {R"({"a":1e309})", "unreadable"},
        {R"({"a":-)" + std::string(400, '9') + "}", "unreadable"},
        {R"({"a":1e-400,"maps":[{"image_id":"8"}]})", "8"},
        {R"({"a":1e})", "unreadable"},
        {R"({"a":-})", "unreadable"},
        {R"({} {})", "unreadable"},
        {"\xEF\xBB{}", "unreadable"},
        {"", "unreadable"},
        {std::string(R"({"maps":)") + '\0' + "[]}", "unreadable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walked(stored(c.hub)), c.expected) << c.hub.substr(0, 120);
        EXPECT_EQ(parsed(c.hub), c.expected) << c.hub.substr(0, 120);
    }
}

// What the dump would never store is not read either: broken escapes, raw control
// characters and text that is not UTF-8 inside the hub's own strings.
TEST(HubPictures, TextThatIsNotAStoredStringIsUnreadable)
{
    for (const char* escaped :
         {R"({\"maps\":[]}\)", R"({\"maps\":[]}\x)", R"(\u007B\u00)", R"(\ud800{})", "{}\n", "[\\\"\xC3\\\"]",
          "[\\\"\xED\xA0\x80\\\"]", "[\\\"\xF4\x90\x80\x80\\\"]", "[\\\"\xC0\xAF\\\"]"})
        EXPECT_EQ(walked(escaped), "unreadable") << escaped;
    EXPECT_EQ(walked(R"(\u007B\"maps\":[{\"image_id\":\"\\u0031\"}]\u007d)"), "1");
    EXPECT_EQ(walked("{\\\"maps\\\":[{\\\"image_id\\\":\\\"\xE2\x82\xAC\\\"}]}"), "\xE2\x82\xAC");
    // No picture's identifier is that long: it names none of them.
    EXPECT_EQ(walked(stored(R"({"maps":[{"image_id":")" + std::string(300, '9') + R"("}]})")), "");
}
