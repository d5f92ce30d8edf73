/*
 * Stores characters, campaigns and NPCs through the fixture's add helpers, exports them, and
 * checks the resulting JSON, the suggested file name and the reported problems. An export takes
 * its target path from dialogs.saveAnswer, so a test that cares about the file sets that answer
 * first and reads dialogs.last() afterwards. Tests of single fields call io.bundle() instead,
 * which returns the JSON without a dialog or a file. The expected texts all carry the same
 * exported_at, so they hold only while the fixture's clock stands still.
 */
#include "data/formats/json_io.h"
#include "data/formats/json_io_test_support.h"
#include "data/store/app_database.h"

#include <QDir>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

// The expected texts below spell these two out again, so a change here must be made there as well.
const QString robinUuid = QStringLiteral("11111111-1111-4111-8111-111111111111");
const QString odaUuid = QStringLiteral("22222222-2222-4222-8222-222222222222");

// Adds to the shared fixture one pair of characters that differ in flags, time format and script,
// so that swapped or dropped fields show up in the written text.
class JsonExportTest : public JsonIoTest
{
protected:
    // Stores both rows and returns them in the order they are exported. A test that needs several
    // exports calls this once and reuses the vector.
    std::vector<Character> twoCharacters()
    {
        // The braces evaluate left to right, so Robin is stored first. The three trailing flags
        // come out as is_npc, is_favorite and is_archived. Robin's sheet puts "overview" before
        // "notes", which is not alphabetical, so a writer that sorted keys would fail the exact
        // comparison.
        return {addCharacter(
                    robinUuid, QStringLiteral("Robin"),
                    QStringLiteral(R"({"overview":{"name":"Robin","classes":[{"name":"Bard","level":2}]},)"
                                   R"("notes":{"text":"Sings"}})"),
                    QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-02T10:00:00.123456Z"),
                    false, true, false),
                addCharacter(odaUuid, QStringLiteral("Ødegaard ★"), QStringLiteral("{}"),
                             QStringLiteral("2024-05-03T08:15:00.000"),
                             QStringLiteral("2024-05-03T08:15:00.000"), true, false, false)};
    }
};

// Pins the whole file format: key order, two-space indent, no newline at the end, and a list for
// each section even when it is empty.
TEST_F(JsonExportTest, CharactersBundleIsWrittenExactly)
{
    // The answer has no extension on purpose; the export must add ".json" and return the path it
    // really wrote.
    dialogs.saveAnswer = outPath(QStringLiteral("backup"));
    const ExportResult result = io.exportCharactersJson(twoCharacters());

    ASSERT_EQ(result.path, outPath(QStringLiteral("backup.json")));
    EXPECT_TRUE(result.problems.isEmpty());
    // Decoding as UTF-8 checks that "Ødegaard ★" is written as plain characters and not as
    // escapes. The times show that a trailing Z is kept, a time without a zone stays without one,
    // and six fraction digits are not cut to three.
    EXPECT_EQ(QString::fromUtf8(readFile(*result.path)), QStringLiteral(R"json({
  "exported_at": "2025-01-01T17:30:00.000",
  "version": 1,
  "source": "rurevuru-desktop",
  "characters": [
    {
      "uuid": "11111111-1111-4111-8111-111111111111",
      "name": "Robin",
      "is_npc": false,
      "is_favorite": true,
      "is_archived": false,
      "sheet_json": {
        "overview": {
          "name": "Robin",
          "classes": [
            {
              "name": "Bard",
              "level": 2
            }
          ]
        },
        "notes": {
          "text": "Sings"
        }
      },
      "created_at": "2024-05-01T10:00:00.000Z",
      "updated_at": "2024-05-02T10:00:00.123456Z"
    },
    {
      "uuid": "22222222-2222-4222-8222-222222222222",
      "name": "Ødegaard ★",
      "is_npc": true,
      "is_favorite": false,
      "is_archived": false,
      "sheet_json": {},
      "created_at": "2024-05-03T08:15:00.000",
      "updated_at": "2024-05-03T08:15:00.000"
    }
  ],
  "campaigns": [],
  "campaign_members": [],
  "npcs": [],
  "calendar_sessions": [],
  "homebrew_entries": [],
  "entity_pins": []
})json"));
    // With two characters there is no single name to borrow, so the dialog is offered the general
    // file name.
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Export Rurevuru JSON"));
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("rurevuru-characters.json"));
    EXPECT_EQ(dialogs.last().extensions, QStringList{QStringLiteral("json")});
}

// The export is given campaigns only and finds their members in the store itself. Members must
// follow the order in which they were added, not be grouped by campaign.
TEST_F(JsonExportTest, CampaignsBundleTakesOnlyTheirMembersInTableOrder)
{
    // The line break in the notes must appear as the two characters \n in the file, and the 1.5
    // must survive as a fraction.
    const Campaign tomb = addCampaign(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"),
                                      QStringLiteral("Tomb of Ash"), QStringLiteral("Line one\nLine two"),
                                      QStringLiteral(R"({"sections":{"maps":[]},"scale":1.5})"));
    // This campaign is stored but not passed to the export, so neither it nor its member "Nobody"
    // may appear.
    const Campaign other = addCampaign(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"),
                                       QStringLiteral("Left out"), QString());
    // Null notes are exported as an empty string, not as null.
    const Campaign keep = addCampaign(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000003"),
                                      QStringLiteral("Keep"), QString());
    // Members of the two exported campaigns are interleaved: Robin for tomb, Ann for keep, then
    // Joe for tomb. Grouping by campaign would put Joe before Ann and break the expected text.
    // Robin and Ann get no role here and are exported as "player".
    store.db.addMember(tomb.uuid, QStringLiteral("Robin"), robinUuid);
    store.db.addMember(other.uuid, QStringLiteral("Nobody"), std::nullopt, QStringLiteral("gm"));
    store.db.addMember(keep.uuid, QStringLiteral("Ann"));
    store.db.addMember(tomb.uuid, QStringLiteral("Joe"), std::nullopt, QStringLiteral("gm"));

    dialogs.saveAnswer = outPath(QStringLiteral("campaigns.json"));
    const ExportResult result = io.exportCampaignsJson({tomb, keep});

    ASSERT_EQ(result.path, outPath(QStringLiteral("campaigns.json")));
    EXPECT_EQ(QString::fromUtf8(readFile(*result.path)), QStringLiteral(R"json({
  "exported_at": "2025-01-01T17:30:00.000",
  "version": 1,
  "source": "rurevuru-desktop",
  "characters": [],
  "campaigns": [
    {
      "uuid": "aaaaaaaa-0000-4000-8000-000000000001",
      "name": "Tomb of Ash",
      "notes": "Line one\nLine two",
      "data_json": {
        "sections": {
          "maps": []
        },
        "scale": 1.5
      },
      "created_at": "2024-06-01T08:00:00.000Z",
      "updated_at": "2024-06-01T09:30:00.000Z"
    },
    {
      "uuid": "aaaaaaaa-0000-4000-8000-000000000003",
      "name": "Keep",
      "notes": "",
      "data_json": {},
      "created_at": "2024-06-01T08:00:00.000Z",
      "updated_at": "2024-06-01T09:30:00.000Z"
    }
  ],
  "campaign_members": [
    {
      "campaign_uuid": "aaaaaaaa-0000-4000-8000-000000000001",
      "character_uuid": "11111111-1111-4111-8111-111111111111",
      "display_name": "Robin",
      "role": "player"
    },
    {
      "campaign_uuid": "aaaaaaaa-0000-4000-8000-000000000003",
      "character_uuid": null,
      "display_name": "Ann",
      "role": "player"
    },
    {
      "campaign_uuid": "aaaaaaaa-0000-4000-8000-000000000001",
      "character_uuid": null,
      "display_name": "Joe",
      "role": "gm"
    }
  ],
  "npcs": [],
  "calendar_sessions": [],
  "homebrew_entries": [],
  "entity_pins": []
})json"));
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("rurevuru-campaigns.json"));
}

// Covers both forms of NPC: a lite one without a character, and a full one linked to a character.
TEST_F(JsonExportTest, NpcsBundleIsWrittenExactly)
{
    // The document is stored on one line with spaces, yet comes out indented like the rest,
    // because it is embedded as JSON and not as a string.
    const Npc goblin =
        addNpc(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001"), QStringLiteral("Goblin"),
               QStringLiteral(R"({"ac": 12, "hp": 7, "tags": ["small", "sneaky"]})"));
    // No character with this identifier is stored in this test. The link is still exported as it
    // stands, without a lookup that could drop it.
    const Npc mage = addNpc(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002"), QStringLiteral("Mage"),
                            QStringLiteral("{}"), false, odaUuid);

    dialogs.saveAnswer = outPath(QStringLiteral("npcs.json"));
    const ExportResult result = io.exportNpcsJson({goblin, mage});

    ASSERT_TRUE(result.path);
    EXPECT_EQ(QString::fromUtf8(readFile(*result.path)), QStringLiteral(R"json({
  "exported_at": "2025-01-01T17:30:00.000",
  "version": 1,
  "source": "rurevuru-desktop",
  "characters": [],
  "campaigns": [],
  "campaign_members": [],
  "npcs": [
    {
      "uuid": "bbbbbbbb-0000-4000-8000-000000000001",
      "name": "Goblin",
      "is_lite": true,
      "character_uuid": null,
      "data_json": {
        "ac": 12,
        "hp": 7,
        "tags": [
          "small",
          "sneaky"
        ]
      },
      "created_at": "2024-07-01T00:00:00.000Z",
      "updated_at": "2024-07-01T00:00:00.000"
    },
    {
      "uuid": "bbbbbbbb-0000-4000-8000-000000000002",
      "name": "Mage",
      "is_lite": false,
      "character_uuid": "22222222-2222-4222-8222-222222222222",
      "data_json": {},
      "created_at": "2024-07-01T00:00:00.000Z",
      "updated_at": "2024-07-01T00:00:00.000"
    }
  ],
  "calendar_sessions": [],
  "homebrew_entries": [],
  "entity_pins": []
})json"));
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("rurevuru-npcs.json"));
}

// A single record lends its name to the suggested file. Characters that do not suit a file name
// are removed, and spaces become hyphens.
TEST_F(JsonExportTest, OneItemSuggestsItsNameAsFileName)
{
    // The colon and the question mark vanish and each space turns into one hyphen, giving
    // "Sir-Robin-the-Brave".
    const Character robin =
        addCharacter(robinUuid, QStringLiteral("Sir Robin: the Brave?"), QStringLiteral("{}"));
    // Nothing of ":?" is left after cleaning, so the fallback "item" must step in; otherwise the
    // suggestion would be a bare ".json".
    const Campaign tomb = addCampaign(QStringLiteral("c1"), QStringLiteral(":?"), QString());
    const Npc goblin = addNpc(QStringLiteral("n1"), QStringLiteral("Goblin King"), QStringLiteral("{}"));

    io.exportCharactersJson({robin});
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("Sir-Robin-the-Brave.json"));
    io.exportCampaignsJson({tomb});
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("item.json"));
    io.exportNpcsJson({goblin});
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("Goblin-King.json"));
}

// The extension check is case-sensitive: "LOUD.JSON" does not end in ".json", so it becomes
// "LOUD.JSON.json".
TEST_F(JsonExportTest, ChosenPathGetsTheExtensionOnlyWhenItLacksItExactly)
{
    const std::vector<Character> characters = twoCharacters();
    const struct
    {
        QString chosen;
        QString written;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain.json")},
        {QStringLiteral("done.json"), QStringLiteral("done.json")},
        {QStringLiteral("LOUD.JSON"), QStringLiteral("LOUD.JSON.json")},
    };
    for (const auto& c : cases) {
        dialogs.saveAnswer = outPath(c.chosen);
        const ExportResult result = io.exportCharactersJson(characters);
        EXPECT_EQ(result.path, outPath(c.written)) << c.chosen.toStdString();
        // Reading the file back proves that the returned path is the one written, not merely the
        // one reported.
        EXPECT_FALSE(readFile(outPath(c.written)).isEmpty()) << c.chosen.toStdString();
    }
}

// An empty answer stands for a closed dialog. The result then has no path, no exception is thrown,
// and the output folder stays empty.
TEST_F(JsonExportTest, CancelledDialogWritesNothing)
{
    dialogs.saveAnswer.reset();
    const ExportResult result = io.exportCharactersJson(twoCharacters());
    EXPECT_FALSE(result.path);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A damaged document must not block a backup. Its raw text is exported as a JSON string, and one
// problem per damaged record names it for the user.
TEST_F(JsonExportTest, DocumentThatIsNotJsonIsExportedAsItsTextAndReported)
{
    const Character broken =
        addCharacter(robinUuid, QStringLiteral("Broken"), QStringLiteral("{\"overview\": "));
    const Character fine = addCharacter(odaUuid, QStringLiteral("Fine"), QStringLiteral("{\"a\":1}"));
    const Npc card = addNpc(QStringLiteral("n1"), QStringLiteral("Card"), QStringLiteral("not json"));

    QStringList problems;
    // The arguments are characters, campaigns, members and NPCs, then the list that collects
    // problems. Characters are handled before NPCs, so "Broken" is reported ahead of "Card", while
    // "Fine" adds nothing.
    const Json bundle = io.bundle({broken, fine}, {}, {}, {card}, &problems);
    EXPECT_EQ(bundle["characters"][0]["sheet_json"], Json("{\"overview\": "));
    EXPECT_EQ(bundle["characters"][1]["sheet_json"], Json::parse(R"({"a":1})"));
    EXPECT_EQ(bundle["npcs"][0]["data_json"], Json("not json"));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("\"Broken\""))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("\"Card\""))) << problems[1].toStdString();

    // The same holds on the way to a file: the path is set, so the export succeeded, and the
    // single problem travels beside it in the result.
    dialogs.saveAnswer = outPath(QStringLiteral("partly.json"));
    const ExportResult result = io.exportCharactersJson({broken, fine});
    ASSERT_TRUE(result.path);
    ASSERT_EQ(result.problems.size(), 1);
}

// A time that can be read is rewritten in one form with milliseconds; one that cannot is passed
// through unchanged, so no stored value is lost or replaced by a made-up date.
TEST_F(JsonExportTest, StoredTimesThatDoNotParseAreExportedAsStored)
{
    enum Kind { CharacterRow, CampaignRow, NpcRow };
    // A space instead of the T is accepted. An offset is converted to UTC: midnight at +02:00 with
    // half a second becomes 22:00:00.500Z on the day before. Trailing words, as in "09:30:00
    // local", make the whole value unreadable, so it stays as stored.
    const struct
    {
        Kind kind;
        const char* createdAt;
        const char* updatedAt;
        const char* exportedCreatedAt;
        const char* exportedUpdatedAt;
    } cases[] = {
        {CharacterRow, "yesterday", "2024-05-02 10:00:00Z", "yesterday", "2024-05-02T10:00:00.000Z"},
        {CharacterRow, "2024-05-02T10:00:00", "", "2024-05-02T10:00:00.000", ""},
        {CampaignRow, "soon", "2024-06-01T09:30:00 local", "soon", "2024-06-01T09:30:00 local"},
        {NpcRow, "2024-07-01T00:00:00.5+02:00", "n/a", "2024-06-30T22:00:00.500Z", "n/a"},
        // The epoch stored as such is a time like any other.
        {NpcRow, "1970-01-01T00:00:00Z", "  ", "1970-01-01T00:00:00.000Z", "  "},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case adds a row to the same store, so each gets its own identifier: row-1, row-2
        // and so on.
        const QString uuid = QStringLiteral("row-%1").arg(++n);
        const QString createdAt = QString::fromUtf8(c.createdAt);
        const QString updatedAt = QString::fromUtf8(c.updatedAt);
        Json bundle;
        const char* list = nullptr;
        // The kinds differ only in the helper, the argument position and the section name, so the
        // comparison after the switch can be shared.
        switch (c.kind) {
        case CharacterRow:
            bundle = io.bundle({addCharacter(uuid, uuid, QStringLiteral("{}"), createdAt, updatedAt)});
            list = "characters";
            break;
        case CampaignRow:
            bundle = io.bundle(
                {}, {addCampaign(uuid, uuid, QString(), QStringLiteral("{}"), createdAt, updatedAt)});
            list = "campaigns";
            break;
        case NpcRow:
            bundle = io.bundle(
                {}, {}, {},
                {addNpc(uuid, uuid, QStringLiteral("{}"), true, std::nullopt, createdAt, updatedAt)});
            list = "npcs";
            break;
        }
        // The bundle was built from one record, so index 0 is the row of this case even though
        // earlier rows are still in the store.
        const Json& object = bundle[list][0];
        EXPECT_EQ(object["created_at"], c.exportedCreatedAt) << list << " " << c.createdAt;
        EXPECT_EQ(object["updated_at"], c.exportedUpdatedAt) << list << " " << c.updatedAt;
    }
}

// Valid JSON can also be refused: past the nesting limit the document is treated like broken text,
// exported as a string and reported.
TEST_F(JsonExportTest, DocumentNestedTooDeeplyIsExportedAsText)
{
    // One bracket more than the limit on each side, which makes the shallowest document that must
    // be refused.
    const QString deep = QString(JsonIo::maxEmbeddedNesting + 1, QLatin1Char('[')) +
                         QString(JsonIo::maxEmbeddedNesting + 1, QLatin1Char(']'));
    const Character character = addCharacter(robinUuid, QStringLiteral("Deep"), deep);
    QStringList problems;
    const Json bundle = io.bundle({character}, {}, {}, {}, &problems);
    EXPECT_EQ(bundle["characters"][0]["sheet_json"], Json(deep.toStdString()));
    EXPECT_EQ(problems.size(), 1);
}

// Checks both ends of writing: a failure is thrown as JsonIoError and leaves the neighbouring file
// alone, and a success leaves no trace of the old content.
TEST_F(JsonExportTest, FailedWriteThrowsAndAWriteReplacesTheWholeFile)
{
    const std::vector<Character> characters = twoCharacters();
    const QString target = outPath(QStringLiteral("keep.json"));
    // The old file is far longer than the export. If it were overwritten without being cut, a tail
    // of x characters would remain.
    writeFile(target, QByteArray(200000, 'x'));
    // The parent folder does not exist and the export does not create it, so the write has to
    // fail.
    dialogs.saveAnswer = outPath(QStringLiteral("missing-folder/x.json"));
    EXPECT_THROW(io.exportCharactersJson(characters), JsonIoError);
    EXPECT_EQ(readFile(target).size(), 200000);

    // A successful write replaces the whole file.
    dialogs.saveAnswer = target;
    io.exportCharactersJson(characters);
    const QByteArray written = readFile(target);
    EXPECT_TRUE(written.startsWith("{\n  \"exported_at\""));
    EXPECT_TRUE(written.endsWith("}"));
    EXPECT_FALSE(written.contains("xxxx"));
    // Only the target may be left in the folder, so a temporary file or a newly made folder would
    // fail here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("keep.json")});
}

} // namespace
} // namespace rurevuru::test
