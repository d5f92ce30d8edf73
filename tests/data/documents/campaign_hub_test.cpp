#include "data/documents/campaign_hub.h"
#include "data/json/json_util.h"
#include "data/store/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rurevuru;

namespace {

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

Campaign campaignWith(const char* dataJson, const char* notes = "")
{
    Campaign campaign;
    campaign.uuid = QStringLiteral("c-1");
    campaign.dataJson = QString::fromUtf8(dataJson);
    campaign.notes = QString::fromUtf8(notes);
    return campaign;
}

const std::vector<std::string> kNormalisedKeys = {
    "world",       "personal_notes", "lore",       "society",      "law",
    "places",      "timeline",       "quests",     "maps",         "achievements",
    "reminders",   "botany",         "horoscopes", "astrology",    "music",
    "travel",      "campaign_notes", "activity",   "gm_questions", "safety_messages",
    "scholarships"};

} // namespace

TEST(CampaignHubDocument, AnEmptyObjectGainsEveryKeyInItsFixedOrder)
{
    const Json document = campaignHub::data(QStringLiteral("{}"));
    EXPECT_EQ(keysOf(document), kNormalisedKeys);
    EXPECT_EQ(keysOf(document["travel"]),
              (std::vector<std::string>{"stops", "current_name", "map_id", "current_stop_id", "image_id"}));
    EXPECT_EQ(
        campaignHub::encode(document),
        QStringLiteral("{\"world\":\"\",\"personal_notes\":\"\",\"lore\":[],\"society\":[],\"law\":[],"
                       "\"places\":[],\"timeline\":[],\"quests\":[],\"maps\":[],\"achievements\":[],"
                       "\"reminders\":[],\"botany\":[],\"horoscopes\":[],\"astrology\":[],\"music\":[],"
                       "\"travel\":{\"stops\":[],\"current_name\":\"\",\"map_id\":0,\"current_stop_id\":0,"
                       "\"image_id\":\"\"},\"campaign_notes\":[],\"activity\":[],\"gm_questions\":[],"
                       "\"safety_messages\":[],\"scholarships\":[]}"));
    // Normalising again changes nothing.
    EXPECT_EQ(campaignHub::withDefaults(document), document);
}

TEST(CampaignHubDocument, UnreadableTextReadsAsTheDefaults)
{
    const Json defaults = campaignHub::data(QStringLiteral("{}"));
    for (const char* text : {"", "not json", "{\"lore\":", "[1,2]", "42", "\"text\"", "null", "true"})
        EXPECT_EQ(campaignHub::data(QString::fromUtf8(text)), defaults) << text;
}

TEST(CampaignHubDocument, ExistingKeysKeepTheirPlaceAndWrongKindsAreNormalised)
{
    const Json document = campaignHub::data(QStringLiteral(
        "{\"owner_username\":\"rin\",\"lore\":\"a text\",\"personal_notes\":5,\"one_shot\":\"yes\","
        "\"travel\":{\"map_id\":null,\"route_colour\":\"red\",\"stops\":[{\"name\":\"Ford\"},3]},"
        "\"maps\":[{\"uuid\":\"m1\",\"labels\":[1,{\"x\":2}]},\"bare\"],\"world\":null,\"role\":"
        "\"Player\"}"));
    const std::vector<std::string> keys = keysOf(document);
    // The given keys first, in their order, then the missing ones in the fixed order.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 9),
              (std::vector<std::string>{"owner_username", "lore", "personal_notes", "one_shot", "travel",
                                        "maps", "world", "role", "society"}));
    EXPECT_EQ(keys.size(), kNormalisedKeys.size() + 3);
    EXPECT_EQ(document["lore"], Json::array());
    EXPECT_EQ(document["personal_notes"], Json("5"));
    EXPECT_EQ(document["world"], Json(""));
    EXPECT_EQ(document["one_shot"], Json("yes"));
    EXPECT_EQ(document["owner_username"], Json("rin"));
    EXPECT_EQ(document["role"], Json("Player"));
    // A map record keeps its nested values as they are; the bare text goes.
    EXPECT_EQ(campaignHub::encode(document["maps"]),
              QStringLiteral("[{\"uuid\":\"m1\",\"labels\":[1,{\"x\":2}]}]"));
    EXPECT_EQ(campaignHub::encode(document["travel"]),
              QStringLiteral("{\"map_id\":0,\"route_colour\":\"red\",\"stops\":[{\"name\":\"Ford\"}],"
                             "\"current_name\":\"\",\"current_stop_id\":0,\"image_id\":\"\"}"));
}

TEST(CampaignHubDocument, TextFormAndAsMaps)
{
    EXPECT_EQ(campaignHub::textForm(Json()), QString());
    EXPECT_EQ(campaignHub::textForm(Json("x")), QStringLiteral("x"));
    EXPECT_EQ(campaignHub::textForm(Json(12)), QStringLiteral("12"));
    EXPECT_EQ(campaignHub::textForm(Json(false)), QStringLiteral("false"));
    EXPECT_EQ(campaignHub::asMaps(Json("list")), Json::array());
    EXPECT_EQ(campaignHub::asMaps(Json::parse(R"([{"a":1},null,[],{"b":{"c":[1]}}])")),
              Json::parse(R"([{"a":1},{"b":{"c":[1]}}])"));
}

TEST(CampaignHubOneShot, RecognisedByTypeFlagOrNotes)
{
    struct Case
    {
        const char* data;
        const char* notes;
        bool oneShot;
    };
    const Case cases[] = {
        {R"({"campaign_type":"One shot"})", "", true},
        {R"({"campaign_type":"one shot"})", "", false},
        {R"({"campaign_type":"ONE_SHOT"})", "", false},
        {R"({"campaign_type":null,"type":"oneshot"})", "", true},
        {R"({"campaign_type":"full","type":"one-shot"})", "", false},
        {R"({"one_shot":"yes"})", "", true},
        {R"({"one_shot":1})", "", true},
        {R"({"one_shot":"1"})", "", true},
        {R"({"one_shot":2})", "", false},
        {R"({"one_shot":"Yes"})", "", false},
        {R"({"one_shot":false,"oneShot":true})", "", false},
        {R"({"one_shot":null,"oneShot":true})", "", true},
        {R"({"is_one_shot":"true"})", "", true},
        {"{}", "Level band: 1-4\nExpected length: 3", true},
        {"{}", "Level band: 1-4", false},
        {"not json", "Level band: 1-4\nExpected length: 3", true},
        {"[]", "", false},
        // Only top-level keys count, the last of two equal keys wins, and a list or an
        // object under a flag key stops the chain.
        {R"({"lore":[{"one_shot":true}],"places":[{"type":"one_shot"}]})", "", false},
        {R"({"one_shot":false,"one_shot":true})", "", true},
        {R"({"one_shot":{"value":true},"oneShot":true})", "", false},
        {R"({"one_shot":[],"oneShot":true})", "", false},
        {R"([{"one_shot":true}])", "", false},
        {R"({"one_shot":true} trailing)", "", false},
        {R"({"one_shot":true})"
         "\n",
         "", true},
        {R"({"campaign_type":"One shot")", "Level band: 1\nExpected length: 2", true},
        {R"({"\u0074ype":"one_shot"})", "", true},
        {R"({"note":"\"type\": \"one_shot\"","list":["type",{"type":"oneshot"}]})", "", false},
        {R"({ "type" : "oneshot" })", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(campaignHub::isOneShot(campaignWith(c.data, c.notes)), c.oneShot)
            << c.data << " / " << c.notes;
}

TEST(CampaignHubOneShot, TheRepairWritesTheFlagOnlyWhereItIsMissing)
{
    struct Case
    {
        const char* data;
        const char* notes;
        std::optional<QString> written;
    };
    const char* markers = "Level band: 5-10\nExpected length: 4";
    const Case cases[] = {
        {R"({"campaign_type":"One shot","lore":[]})", "",
         QStringLiteral(R"({"campaign_type":"One shot","lore":[],"one_shot":true})")},
        {R"({"oneShot":"yes","one_shot":"yes"})", "", QStringLiteral(R"({"oneShot":"yes","one_shot":true})")},
        {R"({"one_shot":true})", "", std::nullopt},
        {R"({"oneShot":1})", "", std::nullopt},
        {"{}", markers, QStringLiteral(R"({"one_shot":true})")},
        {"[1]", markers, QStringLiteral(R"({"one_shot":true})")},
        {"not json", markers, std::nullopt},
        {"{}", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(campaignHub::withOneShotFlag(campaignWith(c.data, c.notes)), c.written) << c.data;
}
