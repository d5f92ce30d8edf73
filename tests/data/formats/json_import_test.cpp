/*
 * Feeds JSON to the importer as text, as a file or through the dialog, then reads the tables back
 * with SQL to see what was stored. An import adds copies under new identifiers and rewrites the
 * links between records to match, leaving existing rows alone. It either completes or changes
 * nothing, which the failure tests check by comparing a table dump from before and after. Expected
 * times rely on the fixture's fixed clock, and one test also relies on its predictable
 * identifiers.
 */
#include "data/formats/json_io.h"
#include "data/formats/json_io_test_support.h"
#include "data/store/app_database.h"

#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

// Adds short ways to import a literal and to look at raw rows, so the checks do not depend on the
// store's own reading methods.
class JsonImportTest : public JsonIoTest
{
protected:
    // Goes straight to the text importer, past the dialog and the file checks. Those have their
    // own tests further down.
    ImportResult importJson(const char* text) { return io.importText(QString::fromUtf8(text)); }

    // Returns the complete result set. Queries that index into it by position use ORDER BY id,
    // which gives the order of insertion.
    std::vector<RowMap> rows(const char* sql)
    {
        Statement statement(store.db.ready(), sql);
        return statement.all();
    }

    // Turns numbers into text too, so a stored flag compares as "0" or "1". A null QString equals
    // an empty one, so tests that care about SQL NULL ask columnOf(...).isNull() instead.
    QString text(const RowMap& row, const char* column) { return columnOf(row, column).textForm(); }
};

// Exports linked records, imports the file into the same store, and checks that the copies link to
// each other and not to the originals.
TEST_F(JsonImportTest, RoundTripCopiesEverythingWithNewIdentifiers)
{
    // The "old-" prefix is what later queries use to tell originals from copies.
    const Character robin =
        addCharacter(QStringLiteral("old-robin"), QStringLiteral("Robin"),
                     QStringLiteral(R"({"overview": {"name": "Robin"}, "notes": {"text": "Sings"}})"));
    // The unfinished sheet is the one expected problem. It also shows that text which is not JSON
    // survives both directions.
    const Character mage = addCharacter(QStringLiteral("old-mage"), QStringLiteral("Mage sheet"),
                                        QStringLiteral("{broken"), QStringLiteral("2024-05-01T10:00:00.000Z"),
                                        QStringLiteral("2024-05-01T10:00:00.000Z"), true, true, false);
    const Campaign tomb =
        addCampaign(QStringLiteral("old-tomb"), QStringLiteral("Tomb"), QStringLiteral("Dark"),
                    QStringLiteral(R"({"sections": {"lore": "old"}})"));
    // One member has a character and one has none, so both the rewritten link and the kept NULL
    // are covered.
    store.db.addMember(tomb.uuid, QStringLiteral("Robin"), robin.uuid);
    store.db.addMember(tomb.uuid, QStringLiteral("Joe"), std::nullopt, QStringLiteral("gm"));
    const Npc npc = addNpc(QStringLiteral("old-npc"), QStringLiteral("Mage"), QStringLiteral(R"({"ac": 12})"),
                           false, mage.uuid);

    QStringList problems;
    const Json bundle = io.bundle({robin, mage}, {tomb}, store.db.allMembers(), {npc}, &problems);
    EXPECT_EQ(problems.size(), 1);
    dialogs.saveAnswer = outPath(QStringLiteral("backup.json"));
    ASSERT_TRUE(io.saveJson(bundle, QStringLiteral("backup.json")));
    // Empties the queue filled while the originals were set up, so that the keys checked later can
    // only come from the import.
    Statement(store.db.ready(), "DELETE FROM sync_outbox").run();
    store.settle();

    dialogs.openAnswer = outPath(QStringLiteral("backup.json"));
    const ImportResult result = io.importFromFile();
    // Two characters, one campaign and one NPC. The two members are stored as well but are not
    // counted as records.
    EXPECT_EQ(result.imported, 4);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.message(),
              QStringLiteral("Imported 4 records (copies): \"Robin\", \"Mage sheet\", \"Tomb\" and 1 more"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Import Rurevuru JSON"));
    EXPECT_EQ(dialogs.last().extensions, (QStringList{QStringLiteral("json"), QStringLiteral("xml")}));

    // New identifiers do not begin with "old-", so this finds just the copies, Robin first.
    const auto characters = rows("SELECT * FROM characters WHERE uuid NOT LIKE 'old-%' ORDER BY id");
    ASSERT_EQ(characters.size(), 2u);
    const QString newRobin = text(characters[0], "uuid");
    const QString newMage = text(characters[1], "uuid");
    EXPECT_EQ(text(characters[0], "name"), QStringLiteral("Robin"));
    // Compares parsed values because spacing is not kept: the campaign document below comes back
    // in compact form.
    EXPECT_EQ(Json::parse(text(characters[0], "sheet_json").toStdString()),
              Json::parse(robin.sheetJson.toStdString()));
    // A copy is dated by the moment of import and does not take over the times in the file.
    EXPECT_EQ(text(characters[0], "created_at"), QStringLiteral("2025-01-01T17:30:00.000"));
    EXPECT_EQ(text(characters[0], "updated_at"), QStringLiteral("2025-01-01T17:30:00.000"));
    // A sheet that was not JSON comes back as the very text it was.
    EXPECT_EQ(text(characters[1], "sheet_json"), QStringLiteral("{broken"));
    EXPECT_EQ(text(characters[1], "is_npc"), QStringLiteral("1"));
    EXPECT_EQ(text(characters[1], "is_favorite"), QStringLiteral("1"));

    const auto campaigns = rows("SELECT * FROM campaigns WHERE uuid != 'old-tomb'");
    ASSERT_EQ(campaigns.size(), 1u);
    const QString newTomb = text(campaigns[0], "uuid");
    EXPECT_EQ(text(campaigns[0], "notes"), QStringLiteral("Dark"));
    EXPECT_EQ(text(campaigns[0], "data_json"), QStringLiteral(R"({"sections":{"lore":"old"}})"));

    const auto members = rows("SELECT * FROM campaign_members WHERE campaign_uuid != 'old-tomb' ORDER BY id");
    ASSERT_EQ(members.size(), 2u);
    // Both links must point at the new rows. Had the old identifiers been kept, the copy would
    // share its members' characters with the original.
    EXPECT_EQ(text(members[0], "campaign_uuid"), newTomb);
    EXPECT_EQ(text(members[0], "character_uuid"), newRobin);
    EXPECT_TRUE(columnOf(members[1], "character_uuid").isNull());
    EXPECT_EQ(text(members[1], "role"), QStringLiteral("gm"));

    const auto npcs = rows("SELECT * FROM npcs WHERE uuid != 'old-npc'");
    ASSERT_EQ(npcs.size(), 1u);
    // The link to the mage is rewritten although the two records sit in different sections of the
    // file.
    EXPECT_EQ(text(npcs[0], "character_uuid"), newMage);
    EXPECT_EQ(text(npcs[0], "is_lite"), QStringLiteral("0"));
    EXPECT_EQ(text(npcs[0], "data_json"), QStringLiteral(R"({"ac":12})"));

    // Every copy that can travel is queued, so the next account pull does not drop it.
    EXPECT_EQ(
        outboxKeys(),
        (QStringList{QStringLiteral("character/") + newRobin, QStringLiteral("character/") + newMage,
                     QStringLiteral("campaign/") + newTomb, QStringLiteral("npc/") + text(npcs[0], "uuid")}));

    // Importing again makes a second, independent set of copies.
    EXPECT_EQ(io.importFile(outPath(QStringLiteral("backup.json"))).imported, 4);
    // Two originals plus two copies from each of the two imports make six rows, and the next check
    // shows that no identifier is shared.
    EXPECT_EQ(rows("SELECT uuid FROM characters").size(), 6u);
    EXPECT_EQ(rows("SELECT DISTINCT uuid FROM characters").size(), 6u);
}

// One import with odd, missing and misnamed fields, checked table by table. It sets out which
// values are converted, which fall back to a default and which are skipped.
TEST_F(JsonImportTest, FieldsFollowTheFlagAliasAndDefaultRules)
{
    // Identifiers link records only within this text, and may be numbers: the campaign's 7 is used
    // by a member and a session. The string among the characters is no record and is skipped.
    const ImportResult result = importJson(R"({
      "characters": [
        {"uuid": "a", "is_npc": 1, "is_favorite": "true", "is_archived": true, "sheet": {"x": 1}},
        {"uuid": "b", "name": 42, "is_npc": true, "sheet_json": null, "sheet": "kept as text"},
        {"name": null},
        "not an object"
      ],
      "campaigns": [{"uuid": 7, "data": [1, 2]}],
      "campaign_members": [{"campaign_uuid": 7, "character_uuid": "a"},
                           {"character_uuid": "", "display_name": null}],
      "npcs": [{"character_uuid": "b", "is_lite": "false"}, {"is_lite": false, "character_uuid": "ghost"},
               {"character_uuid": "ghost"}],
      "sessions": [{"title": "Ignored"}],
      "calendar_sessions": [
        {"uuid": "s", "title": "Night one", "starts_at": "2025-03-01T19:00:00", "ends_at": "  ",
         "campaign_uuid": 7, "notes": "n", "gm_notes": "g", "location": "not read"},
        {"starts_at": "soon", "ends_at": "2025-03-02T01:00:00Z"}
      ],
      "homebrew": [{"name": "Sword", "data_json": {"dmg": "1d8"}}],
      "entity_pins": [{"entity_type": "character", "entity_id": "a"}]
    })");
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // Characters, campaign, NPCs, calendar sessions and homebrew entry add up to 10. Members, pins
    // and the ignored "sessions" list do not count.
    EXPECT_EQ(result.imported, 3 + 1 + 3 + 2 + 1);

    const auto characters = rows("SELECT * FROM characters ORDER BY id");
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(text(characters[0], "name"), QStringLiteral("Imported"));
    // Only a real JSON true sets these flags. The number 1 and the string "true" both count as
    // false, which leaves "001".
    EXPECT_EQ(text(characters[0], "is_npc") + text(characters[0], "is_favorite") +
                  text(characters[0], "is_archived"),
              QStringLiteral("001"));
    EXPECT_EQ(text(characters[0], "sheet_json"), QStringLiteral(R"({"x":1})"));
    // A number is accepted as a name and turned into text, while null and a missing name both fall
    // back to "Imported".
    EXPECT_EQ(text(characters[1], "name"), QStringLiteral("42"));
    EXPECT_EQ(text(characters[1], "is_npc"), QStringLiteral("1"));
    // The null in "sheet_json" does not hide the older key "sheet". Its string is stored as bare
    // text, without JSON quotes.
    EXPECT_EQ(text(characters[1], "sheet_json"), QStringLiteral("kept as text"));
    EXPECT_EQ(text(characters[2], "name"), QStringLiteral("Imported"));
    EXPECT_EQ(text(characters[2], "sheet_json"), QStringLiteral("{}"));
    const QString a = text(characters[0], "uuid");
    const QString b = text(characters[1], "uuid");

    const auto campaigns = rows("SELECT * FROM campaigns");
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(text(campaigns[0], "name"), QStringLiteral("Imported campaign"));
    // "data" is read when "data_json" is missing, and a list is stored as it is; the document need
    // not be an object.
    EXPECT_EQ(text(campaigns[0], "data_json"), QStringLiteral("[1,2]"));
    const QString campaign = text(campaigns[0], "uuid");

    const auto members = rows("SELECT * FROM campaign_members ORDER BY id");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(text(members[0], "campaign_uuid"), campaign);
    EXPECT_EQ(text(members[0], "character_uuid"), a);
    EXPECT_EQ(text(members[0], "display_name"), QStringLiteral("Player"));
    // An empty link becomes NULL rather than a link to a record with an empty identifier.
    EXPECT_TRUE(columnOf(members[1], "character_uuid").isNull());
    // The second member names no campaign, yet its column still gets an identifier instead of
    // staying empty.
    EXPECT_FALSE(text(members[1], "campaign_uuid").isEmpty());

    const auto npcs = rows("SELECT * FROM npcs ORDER BY id");
    ASSERT_EQ(npcs.size(), 3u);
    EXPECT_EQ(text(npcs[0], "character_uuid"), b);
    // is_lite defaults to true, and only a real JSON false turns it off. The string "false"
    // therefore leaves it at 1.
    EXPECT_EQ(text(npcs[0], "is_lite"), QStringLiteral("1"));
    EXPECT_EQ(text(npcs[0], "name"), QStringLiteral("NPC"));
    EXPECT_EQ(text(npcs[1], "is_lite"), QStringLiteral("0"));
    // An identifier no record has still maps to one new identifier for every use.
    EXPECT_EQ(text(npcs[1], "character_uuid"), text(npcs[2], "character_uuid"));
    EXPECT_NE(text(npcs[1], "character_uuid"), a);

    const auto sessions = rows("SELECT * FROM calendar_sessions ORDER BY id");
    ASSERT_EQ(sessions.size(), 2u);
    // "Ignored" from the "sessions" list is absent, since that key is passed over when
    // "calendar_sessions" holds a list.
    EXPECT_EQ(text(sessions[0], "title"), QStringLiteral("Night one"));
    EXPECT_EQ(text(sessions[0], "starts_at"), QStringLiteral("2025-03-01T19:00:00.000"));
    // A blank end is stored as NULL, meaning no end, whereas an unreadable start falls back to the
    // time of import, as the second session shows.
    EXPECT_TRUE(columnOf(sessions[0], "ends_at").isNull());
    EXPECT_EQ(text(sessions[0], "campaign_uuid"), campaign);
    EXPECT_EQ(text(sessions[0], "gm_notes"), QStringLiteral("g"));
    EXPECT_EQ(text(sessions[0], "location"), QString());
    EXPECT_EQ(text(sessions[1], "title"), QStringLiteral("Session"));
    EXPECT_EQ(text(sessions[1], "starts_at"), QStringLiteral("2025-01-01T17:30:00.000"));
    EXPECT_EQ(text(sessions[1], "ends_at"), QStringLiteral("2025-03-02T01:00:00.000Z"));

    const auto homebrew = rows("SELECT * FROM catalog_entries WHERE is_homebrew = 1");
    ASSERT_EQ(homebrew.size(), 1u);
    // The entry gives neither kind nor source, so both come from defaults.
    EXPECT_EQ(text(homebrew[0], "kind"), QStringLiteral("item"));
    EXPECT_EQ(text(homebrew[0], "source"), QStringLiteral("Homebrew"));
    EXPECT_EQ(text(homebrew[0], "data_json"), QStringLiteral(R"({"dmg":"1d8"})"));
    EXPECT_EQ(rows("SELECT * FROM entity_pins").size(), 0u);

    // Members and homebrew entries stay on this device; everything else is queued.
    QStringList types;
    // A key has the form type/identifier. Cutting at the slash keeps the type, as the new
    // identifiers do not matter here.
    for (const QString& key : outboxKeys())
        types << key.section(QLatin1Char('/'), 0, 0);
    // Sorting makes this a check of how many of each type are queued, not of their order: nine
    // keys for ten imported records, as the homebrew entry is not queued.
    types.sort();
    EXPECT_EQ(types, (QStringList{"calendar_session", "calendar_session", "campaign", "character",
                                  "character", "character", "npc", "npc", "npc"}));
}

// A null under the main key counts as missing, so the older "sessions" list is read.
TEST_F(JsonImportTest, SessionsAliasIsReadOnlyWithoutTheMainKey)
{
    EXPECT_EQ(importJson(R"({"sessions": [{"title": "Old"}], "calendar_sessions": null})").imported, 1);
    EXPECT_EQ(rows("SELECT * FROM calendar_sessions").size(), 1u);
    // Entries that are not objects are skipped one by one, so a list of nothing else imports zero
    // records without being an error.
    const ImportResult empty = importJson(R"({"characters": [], "npcs": ["x", 1]})");
    EXPECT_FALSE(empty.failed());
    EXPECT_EQ(empty.imported, 0);
    EXPECT_EQ(empty.message(), QStringLiteral("Nothing was imported."));
}

// Each bad text must give a clear message, a count of zero and an unchanged table dump.
TEST_F(JsonImportTest, BadInputIsRefusedWithAMessageAndChangesNothing)
{
    addCharacter(QStringLiteral("existing"), QStringLiteral("Existing"), QStringLiteral("{}"));
    store.db.enqueueOutbox(QStringLiteral("character"), QStringLiteral("existing"));
    const QStringList before = tableDump();
    // The brackets alone reach the limit, and the object around them adds the one level that goes
    // past it.
    const QByteArray deep = QByteArray("{\"characters\": ") + QByteArray(JsonIo::maxImportNesting, '[') +
                            QByteArray(JsonIo::maxImportNesting, ']') + "}";

    // The cut-short text has 29 characters, so the error is placed at column 30, just past its
    // end. The number 5 and the string "5" are one identifier and count as duplicates. In that
    // last case a good character comes first and must not be stored either.
    const struct
    {
        const char* name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"empty", "", QStringLiteral("The file is empty.")},
        {"blank", " \n\t", QStringLiteral("The file is empty.")},
        {"not json", "hello", QStringLiteral("The file is not valid JSON (line 1, column 1).")},
        {"cut short", R"({"characters": [{"name": "A"})",
         QStringLiteral("The file is not valid JSON (line 1, column 30).")},
        {"too deep", deep, QStringLiteral("The file is nested too deeply")},
        {"duplicate characters", R"({"characters": [{"uuid": "x"}, {"uuid": "y"}, {"uuid": "x"}]})",
         QStringLiteral("The file holds two characters with the identifier \"x\". Nothing was imported.")},
        {"duplicate sessions after good records",
         R"({"characters": [{"uuid": "x"}], "sessions": [{"uuid": 5}, {"uuid": "5"}]})",
         QStringLiteral("The file holds two sessions with the identifier \"5\". Nothing was imported.")},
    };
    for (const auto& c : cases) {
        const ImportResult result = io.importText(QString::fromUtf8(c.text));
        EXPECT_TRUE(result.failed()) << c.name;
        EXPECT_EQ(result.imported, 0) << c.name;
        // Compares only the beginning, because the nesting message continues after the part listed
        // here.
        EXPECT_TRUE(result.message().startsWith(c.message))
            << c.name << ": " << result.message().toStdString();
        EXPECT_EQ(tableDump(), before) << c.name;
    }
}

// Valid JSON without usable sections is not an error. It reports that nothing was imported, and it
// is not marked as cancelled either.
TEST_F(JsonImportTest, JsonOfAnotherShapeImportsNothingWithoutFailing)
{
    addCharacter(QStringLiteral("existing"), QStringLiteral("Existing"), QStringLiteral("{}"));
    store.db.enqueueOutbox(QStringLiteral("character"), QStringLiteral("existing"));
    const QStringList before = tableDump();

    // In the last case the NPC section is a single object. It is not taken as a list of one record
    // but ignored like the number and the string.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"list", R"([{"name": "A"}])"},
        {"number", "42"},
        {"string", R"("characters")"},
        {"null", "null"},
        {"empty object", "{}"},
        {"object without a section", R"({"version": 1, "source": "x", "entity_pins": [{"entity_id": "a"}]})"},
        {"sections that are not lists", R"({"characters": 5, "npcs": {"uuid": "x"}, "sessions": "s"})"},
    };
    for (const auto& c : cases) {
        const ImportResult result = importJson(c.text);
        EXPECT_FALSE(result.failed()) << c.name << ": " << result.error.toStdString();
        EXPECT_FALSE(result.cancelled) << c.name;
        EXPECT_EQ(result.imported, 0) << c.name;
        EXPECT_EQ(result.message(), QStringLiteral("Nothing was imported.")) << c.name;
        EXPECT_EQ(tableDump(), before) << c.name;
    }
}

TEST_F(JsonImportTest, FileThatCannotBeReadIsRefused)
{
    // Only the fixed start is compared, since the reason that follows can differ between systems.
    EXPECT_TRUE(io.importFile(outPath(QStringLiteral("missing.json")))
                    .error.startsWith(QStringLiteral("The file could not be read: ")));
    // The byte e9 is an accented e in Latin-1. In UTF-8 it would have to be followed by
    // continuation bytes, and here a quote follows.
    writeFile(outPath(QStringLiteral("latin1.json")), "{\"characters\": [{\"name\": \"Caf\xe9\"}]}");
    EXPECT_EQ(io.importFile(outPath(QStringLiteral("latin1.json"))).error,
              QStringLiteral("The file is not UTF-8 text."));
    // Neither refused file may have left a row behind; the import after this one also relies on
    // the table being empty when it reads row 0.
    EXPECT_EQ(rows("SELECT * FROM characters").size(), 0u);

    // Any extension is read as JSON, and a byte-order mark is allowed.
    writeFile(outPath(QStringLiteral("backup.xml")), "\xef\xbb\xbf{\"characters\": [{\"name\": \"Ödön\"}]}");
    const ImportResult result = io.importFile(outPath(QStringLiteral("backup.xml")));
    EXPECT_EQ(result.imported, 1) << result.error.toStdString();
    EXPECT_EQ(text(rows("SELECT name FROM characters")[0], "name"), QStringLiteral("Ödön"));
}

// Cancelling is neither a failure nor an empty import. Its message is empty, so there is nothing
// to tell the user.
TEST_F(JsonImportTest, CancelledDialogImportsNothing)
{
    dialogs.openAnswer.reset();
    const ImportResult result = io.importFromFile();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.message(), QString());
}

// Provokes an error in the middle of writing and checks that the rows already written are taken
// back.
TEST_F(JsonImportTest, FailurePartWayUndoesTheWholeImport)
{
    addCharacter(QStringLiteral("existing"), QStringLiteral("Existing"), QStringLiteral("{}"));
    const QStringList before = tableDump();
    // The uuids the import will draw are known: make the NPC's collide with a stored row,
    // after a character and a campaign have already been written.
    const QString peek = store.uuids.newUuid();
    // The last 12 digits of the fixture's identifiers are a decimal counter, and drawing one has
    // used up this number.
    const qint64 next = peek.right(12).toLongLong();
    // Rebuilds an identifier from its counter, padded with zeros to 12 digits: 7 gives a last
    // group of 000000000007.
    const auto uuidNumber = [](qint64 n) {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
    };
    // The import draws next + 1 for the character, next + 2 for the campaign and next + 3 for the
    // NPC. A change in how many identifiers are drawn, or in which order, would move the
    // collision.
    addNpc(uuidNumber(next + 3), QStringLiteral("In the way"), QStringLiteral("{}"));
    // The dump to return to must include the blocking row, so it is taken after that row is added.
    // The check below makes sure the dump notices such a row at all.
    const QStringList withBlocker = tableDump();
    ASSERT_NE(withBlocker, before);

    const ImportResult result = importJson(
        R"({"characters": [{"uuid": "c"}], "campaigns": [{"uuid": "k"}], "npcs": [{"uuid": "n"}]})");
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.imported, 0);
    EXPECT_TRUE(result.message().startsWith(
        QStringLiteral("The import failed and was undone, so nothing was imported: ")))
        << result.message().toStdString();
    EXPECT_EQ(tableDump(), withBlocker);

    // The store is usable afterwards.
    EXPECT_EQ(importJson(R"({"characters": [{"uuid": "c"}]})").imported, 1);
}

// A copy looks like its original in every list: the message names the first copies and
// counts the rest, a long name cut short.
TEST(ImportMessage, NamesTheFirstCopiesAndCountsTheRest)
{
    // Longer than the 40 characters the message shows of a name; the rest is replaced by an
    // ellipsis.
    const QString longName(60, QLatin1Char('x'));
    // At most three names are shown. The remainder is taken from the count, not from the list: 250
    // imported less 3 shown gives 247, although only four names are supplied.
    const struct
    {
        int imported;
        QStringList names;
        QString message;
    } cases[] = {
        {1, {QStringLiteral("Ash")}, QStringLiteral("Imported 1 record (copy): \"Ash\"")},
        {3,
         {QStringLiteral("Ash"), QStringLiteral("Vex"), QStringLiteral("Tomb")},
         QStringLiteral("Imported 3 records (copies): \"Ash\", \"Vex\", \"Tomb\"")},
        {250,
         {longName, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
         QStringLiteral("Imported 250 records (copies): \"") + QString(40, QLatin1Char('x')) + QChar(0x2026) +
             QStringLiteral("\", \"B\", \"C\" and 247 more")},
    };
    for (const auto& c : cases) {
        // A plain result without fixture or store is enough, as the message is built from these
        // two fields when nothing failed or was cancelled.
        ImportResult result;
        result.imported = c.imported;
        result.copyNames = c.names;
        EXPECT_EQ(result.message(), c.message);
    }
}

} // namespace
} // namespace rurevuru::test
