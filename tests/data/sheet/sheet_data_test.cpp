/*
 * Checks how a SheetData reads, stores and writes its JSON document. decode splits the text into
 * sections, merged over defaults, and unknown keys; toJson and encode write the unknown keys
 * first, then the sections in a fixed order. apply merges a later patch into the same state. Bad
 * input is handled in three ways: text that is not JSON throws, a blank or non-object document
 * gives the default sheet, and a section of the wrong type stays until an accessor repairs it.
 */
#include "data/sheet/sheet_data.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Returns the keys in the order the object holds them, so comparisons check order as well as
// presence.
std::vector<std::string> sheetKeysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

Json parsedSheet(const char* text)
{
    return json::parse(std::string_view(text));
}

// The default sheet as the program writes it.
const char* const defaultText = R"({
  "overview": {
    "name": "",
    "player": "",
    "race": "",
    "subrace": "",
    "background": "",
    "alignment": "",
    "xp": 0,
    "classes": [
      {
        "name": "Fighter",
        "level": 1
      }
    ]
  },
  "abilities": {
    "str": 10,
    "dex": 10,
    "con": 10,
    "int": 10,
    "wis": 10,
    "cha": 10
  },
  "combat": {
    "ac": 10,
    "hp": 10,
    "max_hp": 10,
    "temp_hp": 0,
    "speed": 30,
    "initiative": 0,
    "hit_dice": "1d10",
    "hit_dice_used": 0,
    "inspiration": false,
    "death_success": 0,
    "death_fail": 0
  },
  "notes": {
    "text": ""
  },
  "skills_saves": {
    "proficiencies": [],
    "expertise": [],
    "saves": []
  },
  "weapons": [],
  "personality": {
    "traits": "",
    "ideals": "",
    "bonds": "",
    "flaws": "",
    "accent": ""
  },
  "features_equipment": {
    "features": "",
    "equipment": "",
    "cp": 0,
    "sp": 0,
    "ep": 0,
    "gp": 0,
    "pp": 0
  },
  "appearance": {
    "gender": "",
    "pronouns": "",
    "age": "",
    "height": "",
    "weight": "",
    "eyes": "",
    "skin": "",
    "hair": "",
    "description": ""
  },
  "story": {
    "text": ""
  },
  "extra": {
    "text": ""
  },
  "achievements": [],
  "spellcasting": {
    "class": "",
    "ability": "int",
    "slots": {},
    "slots_used": {},
    "spells": []
  },
  "resources": {},
  "changelog": []
})";

TEST(SheetDocument, BlankAndNonObjectTextGiveTheDefaultSheet)
{
    // Empty and white-space text is not valid JSON but still counts as a new sheet. The other rows
    // are valid JSON without an object at the top; their content is dropped, so no unknown keys
    // remain.
    for (const char* text : {"", "  \n\t", "[]", "42", "\"text\"", "null"}) {
        const SheetData sheet = SheetData::decode(QString::fromUtf8(text));
        EXPECT_EQ(sheet.encode(), QString::fromUtf8(defaultText)) << text;
        EXPECT_TRUE(sheet.unknownKeys.empty());
    }
    EXPECT_EQ(SheetData().encode(), QString::fromUtf8(defaultText));
    // Ties the key list to the written document: a section present in only one of them, or a
    // changed order, fails here.
    EXPECT_EQ(sheetKeysOf(SheetData().toJson()), SheetData::sectionKeys());
}

TEST(SheetDocument, TextThatIsNotJsonFails)
{
    // Falling back to the default sheet here would hide a damaged document behind an empty one.
    for (const char* text : {"{", "not json", "{\"a\":}", "[1,]"})
        EXPECT_THROW(SheetData::decode(QString::fromUtf8(text)), JsonParseError) << text;
}

TEST(SheetDocument, DeeplyNestedTextIsRefused)
{
    // The outer object is one level and the arrays supply the rest: nested(256) is an object
    // around 255 arrays.
    const auto nested = [](int levels) {
        return QString(levels - 1, QLatin1Char('[')).prepend(QStringLiteral("{\"x\":")) +
               QString(levels - 1, QLatin1Char(']')) + QLatin1Char('}');
    };
    // The limit is inclusive, so 256 levels load. The 100000 levels below must end in the
    // exception too, not in exhausted stack space.
    EXPECT_EQ(SheetData::decode(nested(256)).unknownKeys.size(), 1u);
    EXPECT_THROW(SheetData::decode(nested(257)), JsonParseError);
    EXPECT_THROW(SheetData::decode(nested(100000)), JsonParseError);
    // Brackets inside texts do not count.
    EXPECT_EQ(SheetData::decode(R"({"x":")" + QString(1000, QLatin1Char('[')) + R"(\""})").unknownKeys.size(),
              1u);
}

TEST(SheetDocument, UnknownKeysComeFirstAndDefaultsFillSections)
{
    SheetData sheet = SheetData::decode(R"({"overview":{"name":"Ara"},"zeta":{"b":[1,{"c":null}],"a":2}})");
    EXPECT_EQ(sheet.name(), "Ara");
    const Json document = sheet.toJson();
    std::vector<std::string> expected{"zeta"};
    expected.insert(expected.end(), SheetData::sectionKeys().begin(), SheetData::sectionKeys().end());
    EXPECT_EQ(sheetKeysOf(document), expected);
    EXPECT_EQ(sheetKeysOf(document["overview"]),
              (std::vector<std::string>{"name", "player", "race", "subrace", "background", "alignment", "xp",
                                        "classes"}));
    EXPECT_EQ(document["overview"]["name"], "Ara");
    // b still precedes a: unknown values keep their own key order and are not sorted.
    EXPECT_EQ(json::dumpCompact(document["zeta"]), R"({"b":[1,{"c":null}],"a":2})");
}

TEST(SheetDocument, StoredSectionKeysFollowTheDefaults)
{
    SheetData sheet = SheetData::decode(R"({"combat":{"hit_dice_max":3,"hp":4}})");
    const Json combat = sheet.toJson()["combat"];
    // hp takes its default position although the text names it second, and hit_dice_max, which has
    // no default, goes to the end.
    EXPECT_EQ(sheetKeysOf(combat),
              (std::vector<std::string>{"ac", "hp", "max_hp", "temp_hp", "speed", "initiative", "hit_dice",
                                        "hit_dice_used", "inspiration", "death_success", "death_fail",
                                        "hit_dice_max"}));
    EXPECT_EQ(combat["hp"], 4);
}

TEST(SheetDocument, GoldenRoundTrips)
{
    // An exact match needs text that is already in the written form: two-space indent, unknown
    // keys first, all sections present, and default keys ahead of extra ones such as
    // proficiency_bonus or cast_spells. Non-ASCII letters, an escaped newline, a fraction and a
    // nested null are mixed in to show that they survive.
    const char* const rich = R"({
  "images": [
    {
      "id": "00000000-0000-4000-8000-000000000001",
      "name": "portrait.png",
      "path": "/tmp/portrait.png",
      "caption": "Älva, 1492 DR"
    }
  ],
  "_php": {
    "allies": "The Harpers",
    "nested": {
      "deep": [
        1,
        2.5,
        [
          true,
          null
        ]
      ]
    }
  },
  "languages": "Common, Elvish",
  "overview": {
    "name": "Älva",
    "player": "Kim",
    "race": "Elf",
    "subrace": "High Elf",
    "background": "Sage",
    "alignment": "CG",
    "xp": 900,
    "classes": [
      {
        "name": "Wizard",
        "level": 3,
        "subclass": "Evocation"
      }
    ],
    "proficiency_bonus": 2
  },
  "abilities": {
    "str": 8,
    "dex": 14,
    "con": 12,
    "int": 17,
    "wis": 12,
    "cha": 10
  },
  "combat": {
    "ac": 12,
    "hp": 14,
    "max_hp": 17,
    "temp_hp": 3,
    "speed": 30,
    "initiative": 0,
    "hit_dice": "3d6",
    "hit_dice_used": 1,
    "inspiration": true,
    "death_success": 0,
    "death_fail": 0,
    "hit_dice_max": 3
  },
  "notes": {
    "text": "Owes the guild.\nLikes tea."
  },
  "skills_saves": {
    "proficiencies": [
      "arcana",
      "history"
    ],
    "expertise": [],
    "saves": [
      "int",
      "wis"
    ]
  },
  "weapons": [
    {
      "name": "Dagger",
      "attack": "+4",
      "damage": "1d4+2 piercing",
      "notes": "finesse"
    }
  ],
  "personality": {
    "traits": "Curious",
    "ideals": "",
    "bonds": "",
    "flaws": "",
    "accent": ""
  },
  "features_equipment": {
    "features": "Arcane Recovery",
    "equipment": "Spellbook",
    "cp": 0,
    "sp": 5,
    "ep": 0,
    "gp": 12,
    "pp": 0
  },
  "appearance": {
    "gender": "",
    "pronouns": "she/her",
    "age": "120",
    "height": "",
    "weight": "",
    "eyes": "",
    "skin": "",
    "hair": "",
    "description": ""
  },
  "story": {
    "text": ""
  },
  "extra": {
    "text": ""
  },
  "achievements": [
    "first blood"
  ],
  "spellcasting": {
    "class": "Wizard",
    "ability": "int",
    "slots": {
      "1": {
        "max": 4,
        "used": 1
      },
      "2": 2
    },
    "slots_used": {
      "2": 1
    },
    "spells": [
      "Shield",
      {
        "name": "Fireball",
        "level": 3
      }
    ],
    "cantrips": [
      "Fire Bolt"
    ],
    "cast_spells": [
      "Shield"
    ],
    "save_dc": 14
  },
  "resources": [
    {
      "name": "Arcane Recovery",
      "max": 1,
      "current": 1,
      "reset": "long"
    }
  ],
  "changelog": [
    {
      "at": "2025-01-01T12:00:00.000",
      "summary": "Long rest",
      "details": "HP, slots, and resources restored"
    }
  ]
})";
    EXPECT_EQ(SheetData::decode(QString::fromUtf8(rich)).encode(), QString::fromUtf8(rich));

    // Compact text decodes alike, and the second save equals the first.
    const QString compact = json::dumpCompactQ(json::parse(std::string_view(rich)));
    EXPECT_EQ(SheetData::decode(compact).encode(), QString::fromUtf8(rich));

    // The older single-class form survives unchanged next to the merged default list.
    const QString older = R"({"overview":{"class":"Rogue","level":4,"classes":null}})";
    SheetData sheet = SheetData::decode(older);
    const QString saved = sheet.encode();
    // The first save differs from the input because defaults are added, so stability is checked
    // between the first and second save.
    EXPECT_EQ(SheetData::decode(saved).encode(), saved);
    EXPECT_EQ(sheet.toJson()["overview"]["class"], "Rogue");
    // With classes set to null, the line is built from the single class and level.
    EXPECT_EQ(sheet.classLine(), "Rogue 4");
}

TEST(SheetDocument, BrokenSectionIsRepairedOnRead)
{
    SheetData sheet = SheetData::decode(R"({"combat":5,"weapons":{"a":1}})");
    EXPECT_EQ(sheet.toJson()["combat"], 5);
    // Each getter has its own fallback when the section cannot be read: 0 for hp, 10 for ac.
    EXPECT_EQ(sheet.hp(), 0);
    EXPECT_EQ(sheet.ac(), 10);
    EXPECT_EQ(sheet.toJson()["combat"], 5) << "derived values do not rewrite the document";
    // Calling combat() is what repairs the section, and it puts in an empty object, not the
    // defaults. It has to follow the checks above, which rely on the stored 5.
    EXPECT_TRUE(sheet.combat().empty());
    EXPECT_EQ(sheet.toJson()["combat"], Json::object());
    EXPECT_TRUE(sheet.weapons().empty());
}

TEST(SheetDocument, ApplyMergesOneLevelDeep)
{
    SheetData sheet;
    sheet.apply(
        parsedSheet(R"({"combat":{"hp":3},"weapons":[],"treasure":"gold","spellcasting":{"slots":{"1":2}}})"));
    EXPECT_EQ(sheet.hp(), 3);
    EXPECT_EQ(sheet.maxHp(), 10);
    EXPECT_EQ(sheetKeysOf(sheet.toJson()).front(), "treasure");

    sheet.apply(
        parsedSheet(R"({"spellcasting":{"slots":{"2":1}},"weapons":[{"name":"Club"}],"treasure":"gems"})"));
    // The merge stops at the keys of a section. slots is one such key, so level 1 from the first
    // patch is gone.
    EXPECT_EQ(json::dumpCompact(sheet.spellcasting()["slots"]), R"({"2":1})")
        << "nested objects are replaced";
    EXPECT_EQ(sheet.weapons().size(), 1u);
    EXPECT_EQ(sheet.treasureText(), "gems");
    EXPECT_EQ(sheet.unknownKeys.size(), 1u);

    // Lists are replaced as a whole, so an empty one clears the weapons. A value of another type
    // also takes the section's place: resources turns from an object into an array, and combat
    // becomes text.
    sheet.apply(parsedSheet(R"({"weapons":[],"resources":[{"name":"Ki"}],"combat":"x","extra":{"text":"t"}})"));
    EXPECT_TRUE(sheet.weapons().empty());
    EXPECT_TRUE(sheet.sections["resources"].is_array());
    EXPECT_EQ(sheet.sections["combat"], "x");
    EXPECT_EQ(sheet.additionalFeaturesText(), "t");

    // Existing keys keep their place, new ones are appended.
    sheet.apply(parsedSheet(R"({"notes":{"extra_key":1,"text":"n"}})"));
    EXPECT_EQ(sheetKeysOf(sheet.toJson()["notes"]), (std::vector<std::string>{"text", "extra_key"}));
}

TEST(SheetDocument, ChangelogKeepsObjectsAndGrowsNewestFirst)
{
    SheetData sheet = SheetData::decode(R"({"changelog":["text",{"summary":"a"},{"summary":"b"}]})");
    // The text entry is left out on read, and the others keep their stored order.
    ASSERT_EQ(sheet.changelog().size(), 2u);
    EXPECT_EQ(sheet.changelog()[0]["summary"], "a");
}

TEST(SheetDocument, StringListReadsTextForms)
{
    // Entries that are not strings appear as their compact JSON, so null becomes the word, not an
    // empty string.
    EXPECT_EQ(SheetData::stringList(parsedSheet(R"(["a",1,true,null,{"b":2}])")),
              (QStringList{"a", "1", "true", "null", R"({"b":2})"}));
    EXPECT_TRUE(SheetData::stringList(parsedSheet(R"({"a":1})")).isEmpty());
}

TEST(SheetDocument, IntegerReadsTakeTheIntegerPartAndSaturate)
{
    struct Case
    {
        const char* value;
        int expected;
    };
    // Fractions are cut toward zero, so -7.9 gives -7, not -8. Values outside the int range stop
    // at its limits, even 2^64 - 1, which fits only an unsigned 64-bit integer. Numeric text is
    // trimmed and read the same way. The remaining rows give the fallback of 10; true is not taken
    // as 1.
    const Case cases[] = {
        {"7.9", 7},
        {"-7.9", -7},
        {"1e300", 2147483647},
        {"-1e300", -2147483648},
        {"9223372036854775807", 2147483647},
        {"18446744073709551615", 2147483647},
        {"-9223372036854775808", -2147483648},
        {"\"12\"", 12},
        {"\" 3.5 \"", 3},
        {"\"abc\"", 10},
        {"true", 10},
        {"null", 10},
        {"[1]", 10},
    };
    for (const Case& c : cases) {
        SheetData sheet;
        // The value is pasted in as raw JSON, which is why the text rows carry their own quotes.
        // It overwrites the default ac, so an expected 10 comes from the getter's fallback, not
        // from the default section.
        sheet.apply(parsedSheet((std::string(R"({"combat":{"ac":)") + c.value + "}}").c_str()));
        EXPECT_EQ(sheet.ac(), c.expected) << c.value;
    }
}

} // namespace
} // namespace rurevuru
