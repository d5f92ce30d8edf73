#include "data/documents/lite_npc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace rurevuru;

namespace {

std::vector<std::string> npcKeysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

Json doc(const char* text)
{
    return liteNpc::decode(QString::fromUtf8(text));
}

TEST(LiteNpc, DecodingNeverFails)
{
    for (const char* text : {"", "[]", "not json", "12", "\"text\"", "null", "{\"a\":"})
        EXPECT_EQ(doc(text), Json::object()) << text;
    EXPECT_EQ(npcKeysOf(doc(R"({"b":1,"a":2})")), (std::vector<std::string>{"b", "a"}));
}

TEST(LiteNpc, TextReadsAbsentAndNullAsEmpty)
{
    const Json document = doc(R"({"npc_type":"  Ally ","race":null,"ac":7,"flag":true})");
    EXPECT_EQ(liteNpc::text(document, "npc_type"), QStringLiteral("  Ally "));
    EXPECT_EQ(liteNpc::text(document, "race"), QString());
    EXPECT_EQ(liteNpc::text(document, "missing"), QString());
    EXPECT_EQ(liteNpc::text(document, "ac"), QStringLiteral("7"));
    EXPECT_EQ(liteNpc::text(document, "flag"), QStringLiteral("true"));
}

TEST(LiteNpc, WholeNumbers)
{
    struct Case
    {
        const char* value;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"12.9", 12},
        {"-2.5", -2},
        {"-0.4", 0},
        {"1e300", 2147483647},
        {"-1e300", -2147483648},
        {"99999999999999999999", 2147483647},
        {"\"15\"", 15},
        {"\"-2\"", -2},
        {"\"+4\"", 4},
        {"\" 8 \"", 8},
        {"\"12.5\"", {}},
        {"\"abc\"", {}},
        {"\"\"", {}},
        {"\"-\"", {}},
        {"\"99999999999\"", 2147483647},
        {"\"-99999999999\"", -2147483648},
        {"true", {}},
        {"null", {}},
        {"[1]", {}},
        {"{}", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(liteNpc::wholeNumber(Json::parse(c.value)), c.expected) << c.value;
    EXPECT_EQ(liteNpc::wholeNumber(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(liteNpc::wholeNumber(QStringLiteral("1 2")), std::nullopt);
}

// The detail page's readings and the register's raw ones, over the same documents.
TEST(LiteNpc, ReadingsOfBothPages)
{
    struct Case
    {
        const char* data;
        int ac;
        int current;
        int max;
        const char* cell;
    };
    const Case cases[] = {
        {"[]", 10, 0, 0, "10 / 10"},
        {"", 10, 0, 0, "10 / 10"},
        {"nope", 10, 0, 0, "10 / 10"},
        {R"({"hp":"15"})", 10, 15, 0, "10 / 15"},
        {R"({"hp_current":7,"hp_max":20})", 10, 7, 20, "10 / 7/20"},
        {R"({"hp":9,"hp_current":4})", 10, 9, 0, "10 / 9"},
        {R"({"max_hp":0,"hp_max":30,"hp":5})", 10, 5, 0, "10 / 5/30"},
        {R"({"ac":13,"hp":12})", 13, 12, 0, "13 / 12"},
        {R"({"ac":13,"hp":8,"hp_max":12})", 13, 8, 12, "13 / 8/12"},
        {R"({"ac":13,"hp":12,"hp_max":"12"})", 13, 12, 12, "13 / 12/12"},
        {R"({"ac":null,"hp":null,"hp_current":"x"})", 10, 0, 0, "10 / x"},
        {R"({"ac":"abc","hp":12.5,"max_hp":"9"})", 10, 12, 9, "abc / 12.5"},
        {R"({"hp":"abc","hp_current":6,"max_hp":"n/a","hp_max":11})", 10, 6, 11, "10 / abc/11"},
    };
    for (const Case& c : cases) {
        const Json document = doc(c.data);
        EXPECT_EQ(liteNpc::intOr(document, "ac", 10), c.ac) << c.data;
        EXPECT_EQ(liteNpc::currentHp(document, 0), c.current) << c.data;
        EXPECT_EQ(liteNpc::maxHp(document, 0), c.max) << c.data;
        EXPECT_EQ(liteNpc::armorAndHitPoints(document), QString::fromUtf8(c.cell)) << c.data;
    }
}

TEST(LiteNpc, CampaignMatchingAsStoredOrTrimmed)
{
    using liteNpc::CampaignMatch;
    const Json spaced = doc(R"({"campaign_uuid":" c-1 "})");
    const Json exact = doc(R"({"campaign_uuid":"c-1"})");
    const Json none = doc(R"({"campaign_uuid":null})");
    EXPECT_FALSE(liteNpc::belongsTo(spaced, QStringLiteral("c-1"), CampaignMatch::asStored));
    EXPECT_TRUE(liteNpc::belongsTo(spaced, QStringLiteral("c-1"), CampaignMatch::trimmed));
    EXPECT_TRUE(liteNpc::belongsTo(exact, QStringLiteral("c-1"), CampaignMatch::asStored));
    EXPECT_FALSE(liteNpc::belongsTo(none, QString(), CampaignMatch::asStored));
    EXPECT_EQ(liteNpc::campaignKey(none, CampaignMatch::trimmed), QString());
}

TEST(LiteNpc, CreateDialogDocument)
{
    const Json made = liteNpc::created(Json::object(), QStringLiteral(" Ally "), QString(), std::nullopt);
    EXPECT_EQ(liteNpc::encode(made),
              QStringLiteral(R"({"npc_type":"Ally","class_name":"","campaign_uuid":null,"hp":12,"ac":13})"));

    const Json initial = doc(R"({"ac":15,"extra":[1],"hp":30,"npc_type":"old"})");
    const Json copy =
        liteNpc::created(initial, QStringLiteral("Villain"), QStringLiteral("Boss"), QStringLiteral("c-9"));
    EXPECT_EQ(
        liteNpc::encode(copy),
        QStringLiteral(
            R"({"ac":15,"extra":[1],"hp":30,"npc_type":"Villain","class_name":"Boss","campaign_uuid":"c-9"})"));
}

TEST(LiteNpc, DetailSaveEditsInPlaceAndAppendsInOrder)
{
    Json document = doc(R"({"role":"spy","hp":3,"type":"old","strength":42})");
    liteNpc::DetailForm form;
    form.npcType = QStringLiteral("  ");
    form.race = QStringLiteral(" Elf ");
    form.className = QStringLiteral("Mage");
    form.armorClass = QStringLiteral("-2");
    form.currentHp = QString();
    form.maxHp = QStringLiteral("x");
    form.description = QStringLiteral(" tall ");
    form.notes = QStringLiteral("secret");
    form.campaignUuid = QStringLiteral(" gone ");
    form.abilityScores = {QStringLiteral("0"),  QStringLiteral("99"), QString(),
                          QStringLiteral("15"), QStringLiteral("-3"), QStringLiteral("12.5")};
    liteNpc::applyDetailForm(document, form);
    EXPECT_EQ(
        liteNpc::encode(document),
        QStringLiteral(R"({"role":"spy","hp":0,"type":"old","strength":1,"npc_type":"","race":"Elf",)"
                       R"("class_name":"Mage","alignment":"","ac":-2,"hp_current":0,"max_hp":0,"hp_max":0,)"
                       R"("description":"tall","notes":"secret","campaign_uuid":"gone","dexterity":30,)"
                       R"("constitution":10,"intelligence":15,"wisdom":1,"charisma":10})"));

    Json none = Json::object();
    form.campaignUuid = std::nullopt;
    liteNpc::applyDetailForm(none, form);
    EXPECT_TRUE(none["campaign_uuid"].is_null());
    EXPECT_EQ(none["ac"], -2);
}

TEST(LiteNpc, HookNpcDocument)
{
    EXPECT_EQ(liteNpc::encode(
                  liteNpc::hookNpc(QStringLiteral("  "), QStringLiteral(" A heist "), QStringLiteral("c-1"))),
              QStringLiteral(R"({"npc_type":"lite","class_name":"Patron","campaign_uuid":"c-1","role":"",)"
                             R"("notes":"A heist","hp":12,"ac":13})"));
    EXPECT_EQ(liteNpc::hookNpc(QStringLiteral(" Fixer "), QString(), QStringLiteral("c-1"))["class_name"],
              "Fixer");
}

TEST(LiteNpc, CombatWriteBack)
{
    struct Case
    {
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {R"({"name_note":"x","ac":11,"hp_current":30,"hp":30})",
         R"({"name_note":"x","ac":14,"hp_current":30,"hp":4})"},
        {"not json", R"({"hp":4,"ac":14})"},
        {"[1,2]", R"({"hp":4,"ac":14})"},
        {"", R"({"hp":4,"ac":14})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(liteNpc::withCombatValues(QString::fromUtf8(c.stored), 4, 14), QString::fromUtf8(c.written))
            << c.stored;
}

} // namespace
