/*
 * Takes unsent changes through a round trip: changed rows and their outbox entries are captured
 * into a signed JSON backup, the account's data is cleared, and the text is imported again.
 * Whether changes are put back depends on the signature and on the signed-in account, so most
 * tests sign in first and pass hand-written JSON through signedHere. Some tests call importText;
 * others split the work into prepareText and apply, to look at or change the state between the
 * two. Outcomes are read from the ImportReport, the tables and the outbox. The last tests check
 * names, contents and permissions of files on disk.
 */
#include "data/backup/install_key.h"
#include "data/backup/unsent_changes.h"
#include "data/files/private_files.h"
#include "data/formats/json_import_steps.h"
#include "data/formats/json_io_test_support.h"
#include "data/store/app_database.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

namespace rurevuru::test {
namespace {

// Mode 0644: the group and everyone else can read, so ownerOnly is false for a file that carries
// it.
constexpr QFileDevice::Permissions wide =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// All six bits that let anyone but the owner in. Owner bits are left out, so ownerOnly says
// nothing about what the owner may do.
constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;

bool ownerOnly(const QString& path)
{
    const QFileInfo info(path);
    // A missing file reports no permission bits at all, so without the exists check it would pass
    // as owner-only.
    return info.exists() && !(info.permissions() & others);
}

// The tests share the store, its fake clock and the bundle writer of JsonIoTest. The helpers here
// turn stored state into plain strings and numbers, so a failed expectation prints the rows or
// outbox entries that differ.
class UnsentChangesTest : public JsonIoTest
{
protected:
    // Signing in is no more than writing this setting; no session is started. Accounts differ in
    // the uuid alone, since the email and username are the same for each. The uuid goes into the
    // JSON without escaping, so it must hold no quotes or backslashes.
    void signInAs(const char* uuid)
    {
        store.db.setSetting(QStringLiteral("auth_user_json"),
                            QStringLiteral(R"({"uuid":"%1","email":"a@example.com","username":"a"})")
                                .arg(QString::fromLatin1(uuid)));
    }

    // The backup as the session writes it: the bundle with the waiting changes beside it,
    // signed with this install's key.
    QString backupOfEverything()
    {
        Json bundle = io.bundle();
        std::optional<Json> unsent = unsent_changes::capture(store.db);
        // The ASSERT macros return from a void function and cannot be used where a value is
        // returned. The failure is recorded here, and value_or below puts in an empty object so
        // that an empty optional is not read.
        EXPECT_TRUE(unsent.has_value());
        bundle[std::string(unsent_changes::bundleKey)] = unsent.value_or(Json::object());
        return signedHere(json::dumpPrettyQ(bundle));
    }

    // The file with its unsent changes signed by this install, as if it had written them.
    QString signedHere(const QString& text)
    {
        // The text is parsed first because the signature is made from the JSON value of one
        // member, not from the file's characters. The other sections of the bundle are not part of
        // what is signed.
        Json bundle = json::parse(text);
        const Json& unsent = json::member(bundle, unsent_changes::bundleKey);
        // In an assignment the right side is evaluated first, so the member has been read and
        // signed before the new key is added to the bundle it was taken from. The key belongs to
        // the same store the tests import into.
        bundle[std::string(unsent_changes::signatureKey)] =
            unsent_changes::signatureOf(unsent, install_key::of(store.db)).toStdString();
        return json::dumpPrettyQ(bundle);
    }

    // Runs a query that gives one number, with at most one bound value. A null QString, the
    // default, means that nothing is bound; an empty but non-null string would still be bound as a
    // value.
    std::int64_t count(const QString& sql, const QString& argument = QString())
    {
        Statement statement(store.db.ready(), sql.toStdString());
        if (!argument.isNull())
            statement.bindAll(argument);
        // COUNT always gives a row, so -1 cannot be mistaken for a real count.
        return statement.step() ? statement.column(0).toInt() : -1;
    }

    // Reads the first column of each row, in the order the query gives them. A test that expects
    // several rows in a fixed order has to say ORDER BY itself.
    QStringList texts(const char* sql)
    {
        QStringList values;
        Statement statement(store.db.ready(), sql);
        while (statement.step())
            values << statement.column(0).textForm();
        return values;
    }

    // Each waiting entry becomes type/identifier/operation, for example "character/scout/upsert".
    // The order is the one pendingOutbox gives; tests that care only about which entries wait put
    // the result into a set before comparing.
    std::vector<QString> outbox()
    {
        std::vector<QString> keys;
        for (const RowMap& row : store.db.pendingOutbox())
            keys.push_back(columnOf(row, "entity_type").textForm() + QLatin1Char('/') +
                           columnOf(row, "entity_uuid").textForm() + QLatin1Char('/') +
                           columnOf(row, "op").textForm());
        return keys;
    }
};

// A backup is replayed only into the account it was taken from; anywhere else it imports
// as copies, like any export, and none of its changes is queued under their identifiers.
TEST_F(UnsentChangesTest, ReplaysOnlyIntoItsOwnAccount)
{
    struct Case
    {
        const char* name;
        const char* importer; // nullptr: nobody signed in
        bool replayed;
    };
    for (const Case& c : {Case{"same account", "alice", true}, Case{"another account", "bob", false},
                          Case{"nobody signed in", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        // The three cases share one store, so the npc and the outbox entry of the case before must
        // be gone first.
        store.db.clearAccountData();
        signInAs("alice");
        // createNpc also queues the npc's upsert. That entry is the waiting change the backup
        // captures, so no enqueueOutbox call is needed.
        const Npc npc = store.db.createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
        // The backup has to be taken while alice is signed in and before the data is cleared: both
        // the account it names and the changes it holds come from the store.
        const QString backup = backupOfEverything();
        store.db.clearAccountData();
        // clearAccountData leaves the sign-in setting as it is; other tests import after it
        // without signing in again. The case with nobody signed in must therefore empty the
        // setting itself.
        if (c.importer)
            signInAs(c.importer);
        else
            store.db.setSetting(QStringLiteral("auth_user_json"), QString());

        const ImportReport result = json_import::importText(store.db, backup);
        ASSERT_FALSE(result.failed()) << result.error.toStdString();
        EXPECT_EQ(result.restored, c.replayed ? 1 : 0);
        EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs"), c.replayed ? 1 : 0);
        // The replayed entry carries the uuid the npc had before the clear, so the record comes
        // back as itself and not as a copy. In the other two cases the outbox stays empty.
        EXPECT_EQ(outbox(), c.replayed ? std::vector<QString>{QStringLiteral("npc/") + npc.uuid +
                                                              QStringLiteral("/upsert")}
                                       : std::vector<QString>{});
        EXPECT_EQ(result.message(), c.replayed ? QStringLiteral("Brought back 1 unsent change")
                                               : QStringLiteral("Nothing was imported."));
    }
}

// A record saved here after the backup was taken (pulled from another device since) keeps
// its newer state, and its older change is not sent again.
TEST_F(UnsentChangesTest, ANewerRecordHereWins)
{
    signInAs("alice");
    // The hero in the backup was updated on 2 May and the one stored later in this test on 1 June,
    // so the stored one wins.
    const Character hero =
        addCharacter(QStringLiteral("hero"), QStringLiteral("Old name"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-02T10:00:00.000Z"));
    // The scout goes the other way: the backup's is from 2 May at 10:00 and the stored one from 1
    // May at 12:00, so the backup wins.
    const Character scout =
        addCharacter(QStringLiteral("scout"), QStringLiteral("Scout offline"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-02T10:00:00.000Z"));
    // addCharacter stores a row without queuing it, so both changes are queued by hand. Without an
    // entry in the outbox, neither record would be an unsent change in the backup.
    store.db.enqueueOutbox(QStringLiteral("character"), hero.uuid);
    store.db.enqueueOutbox(QStringLiteral("character"), scout.uuid);
    const QString backup = backupOfEverything();
    store.db.clearAccountData();
    addCharacter(QStringLiteral("hero"), QStringLiteral("Renamed elsewhere"), QStringLiteral("{}"),
                 QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-06-01T10:00:00.000Z"));
    addCharacter(QStringLiteral("scout"), QStringLiteral("Scout on the server"), QStringLiteral("{}"),
                 QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-01T12:00:00.000Z"));

    const ImportReport result = json_import::importText(store.db, backup);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(result.restored, 1);
    // Sorting by uuid puts hero before scout, which is the order the expected names are in.
    Statement names(store.db.ready(), "SELECT name FROM characters ORDER BY uuid");
    std::vector<QString> stored;
    while (names.step())
        stored.push_back(names.column(0).textForm());
    EXPECT_EQ(stored,
              (std::vector<QString>{QStringLiteral("Renamed elsewhere"), QStringLiteral("Scout offline")}));
    // Only the scout is queued. Sending the hero's change of 2 May would put an older state over
    // the one of 1 June.
    EXPECT_EQ(outbox(), std::vector<QString>{QStringLiteral("character/scout/upsert")});
}

// The file decides which changes come back, never which tables or settings are written:
// a forged backup cannot change the session, the server choice or an unknown table.
TEST_F(UnsentChangesTest, AForgedBackupWritesOnlyWhatAChangeStandsFor)
{
    signInAs("alice");
    // A known value is set first, so that the "local" in the file would show if it were written.
    store.db.setSetting(QStringLiteral("api_env"), QStringLiteral("production"));
    // Each part of the text tries something different. The appearance entry stands for theme_mode,
    // but nothing in the outbox stands for api_env or auth_user_json. The local_users row comes
    // with an entry of a kind that is not known, and the character row has a column the table
    // lacks.
    const QString forged = QStringLiteral(R"({
        "unsent_changes": {
            "account_uuid": "alice",
            "outbox": [
                {"entity_type": "appearance", "entity_uuid": "account", "op": "upsert"},
                {"entity_type": "local_users", "entity_uuid": "x", "op": "upsert"},
                {"entity_type": "character", "entity_uuid": "c1", "op": "upsert"}
            ],
            "rows": {
                "characters": [{"uuid": "c1", "name": "Kept", "created_at": "2024-01-01T00:00:00.000Z",
                                "updated_at": "2024-01-01T00:00:00.000Z", "no_such_column": 1}],
                "local_users": [{"uuid": "x", "email": "e", "username": "u", "password_hash": "h",
                                 "created_at": "t"}]
            },
            "settings": {"theme_mode": "light", "api_env": "local",
                         "auth_user_json": "{\"uuid\":\"mallory\"}"}
        }
    })");
    // The text is signed as this install's own, so the signature does not stop it. What is tested
    // is which parts of an accepted file are written.
    const ImportReport result = json_import::importText(store.db, signedHere(forged));
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // The appearance and the character make two. The local_users entry is the second in the outbox
    // and is named with that position, counted from 1.
    EXPECT_EQ(result.restored, 2);
    EXPECT_EQ(result.notApplied, QStringList{QStringLiteral(
                                     "entry 2 (local_users): a kind of change this version does not know")});
    EXPECT_EQ(store.db.getSetting(QStringLiteral("theme_mode")), QStringLiteral("light"));
    EXPECT_EQ(store.db.getSetting(QStringLiteral("api_env")), QStringLiteral("production"));
    EXPECT_EQ(unsent_changes::signedInAccount(store.db), QStringLiteral("alice"));
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM local_users"), 0);
    // The unknown column is dropped and the rest of its row is stored; it does not make the row or
    // the import fail.
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM characters WHERE uuid = 'c1' AND name = 'Kept'"), 1);
}

// A row the schema refuses undoes the whole import: nothing half put back, nothing queued.
TEST_F(UnsentChangesTest, ARefusedRowUndoesEverything)
{
    signInAs("alice");
    // The npc is complete, but the character row has nothing except its uuid. The good entry
    // stands first in the outbox, so an import that kept each record as it went would leave the
    // npc behind when the character failed.
    const ImportReport result = json_import::importText(store.db, signedHere(QStringLiteral(R"({
        "unsent_changes": {
            "account_uuid": "alice",
            "outbox": [
                {"entity_type": "npc", "entity_uuid": "n1", "op": "upsert"},
                {"entity_type": "character", "entity_uuid": "c1", "op": "upsert"}
            ],
            "rows": {
                "npcs": [{"uuid": "n1", "name": "Fine", "created_at": "t", "updated_at": "t"}],
                "characters": [{"uuid": "c1"}]
            }
        }
    })")));
    // An entry that cannot be used is named in notApplied while the others go on. A row refused by
    // the database is different: the import as a whole reports failure.
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs"), 0);
    EXPECT_TRUE(outbox().empty());
}

// The account's identifier is no secret: a file that names it but that this install did
// not sign (or that was changed after it signed it) acts as nobody. Only the records its
// changes save are imported, as copies (the rest of its bundle is what the server holds
// already), after a question that counts them; none of its changes is queued, nothing here
// is deleted, and the message says truthfully why.
TEST_F(UnsentChangesTest, AFileThisInstallDidNotSignImportsOnlyWhatItsChangesSaveAsCopies)
{
    signInAs("alice");
    // This record exists here under the identifier that the delete and the share in the crafted
    // file name, so it would show if either were carried out.
    addCharacter(QStringLiteral("hero"), QStringLiteral("Hero"), QStringLiteral("{}"));
    // Two upserts name x1 and k1, so two copies are expected. x2, k2 and h1 are in the bundle but
    // no entry names them, and they are passed over. Robin belongs to k1 and comes along with it;
    // Joe belongs to k2 and does not.
    const QString crafted = QStringLiteral(R"({
        "characters": [{"uuid": "x1", "name": "Handed over", "sheet_json": "{}"},
                       {"uuid": "x2", "name": "Already on the server", "sheet_json": "{}"}],
        "campaigns": [{"uuid": "k1", "name": "Edited offline"}, {"uuid": "k2", "name": "Untouched"}],
        "campaign_members": [{"campaign_uuid": "k1", "display_name": "Robin"},
                             {"campaign_uuid": "k2", "display_name": "Joe"}],
        "homebrew_entries": [{"uuid": "h1", "name": "Never queued"}],
        "unsent_changes": {
            "account_uuid": "alice",
            "outbox": [{"entity_type": "character", "entity_uuid": "x1", "op": "upsert"},
                       {"entity_type": "campaign", "entity_uuid": "k1", "op": "upsert"},
                       {"entity_type": "character", "entity_uuid": "hero", "op": "delete"},
                       {"entity_type": "share", "entity_uuid": "share:hero:outsider:view",
                        "op": "share_sheet"}],
            "rows": {}
        }
    })");
    // The order matters: the text is signed first and the fourth entry, the share, is changed
    // afterwards. The signature is then a real one of this install, but for other content.
    Json tampered = json::parse(signedHere(crafted));
    tampered[std::string(unsent_changes::bundleKey)]["outbox"][3]["entity_uuid"] = "share:hero:mallory:edit";
    // The signature is well formed and matches the content, but is made with a key of 32 'k' bytes
    // instead of this install's key.
    Json otherInstall = json::parse(crafted);
    otherInstall[std::string(unsent_changes::signatureKey)] =
        unsent_changes::signatureOf(json::member(otherInstall, unsent_changes::bundleKey),
                                    QByteArray(32, 'k'))
            .toStdString();
    const std::vector<std::pair<const char*, QString>> cases{
        {"not signed", crafted},
        {"signed by another install", json::dumpCompactQ(otherInstall)},
        {"changed after it was signed", json::dumpCompactQ(tampered)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Reading and writing are separate steps here, so that the number of copies and the need
        // for a question can be checked before anything is stored.
        const PreparedImport prepared = json_import::prepareText(text, json_import::contextOf(store.db));
        EXPECT_TRUE(prepared.unsignedBackup);
        EXPECT_FALSE(prepared.putsBack());
        EXPECT_EQ(prepared.copies, 2);
        EXPECT_TRUE(prepared.asksFirst()) << "the copies are counted in a question first";

        // The store is not cleared between the cases, so copies pile up: after the second case
        // there are two of "Handed over". Each case therefore compares with the counts taken just
        // before its own import.
        const std::int64_t characters = count(QStringLiteral("SELECT COUNT(*) FROM characters"));
        const std::int64_t campaigns = count(QStringLiteral("SELECT COUNT(*) FROM campaigns"));
        const std::int64_t members = count(QStringLiteral("SELECT COUNT(*) FROM campaign_members"));
        // Empties the outbox, which still holds the copies queued by the case before, so that what
        // waits after apply comes from this import alone.
        Statement(store.db.ready(), "DELETE FROM sync_outbox").run();
        const ImportReport result = json_import::apply(store.db, prepared);
        ASSERT_FALSE(result.failed()) << result.error.toStdString();
        EXPECT_EQ(result.restored, 0);
        EXPECT_EQ(result.imported, 2);
        EXPECT_EQ(result.copyNames,
                  (QStringList{QStringLiteral("Handed over"), QStringLiteral("Edited offline")}));
        EXPECT_TRUE(result.unsignedBackup);
        EXPECT_EQ(result.message(),
                  QStringLiteral("This backup of unsent changes could not be verified as written by this "
                                 "install (it was changed, or comes from another install), so its changes "
                                 "were not brought back and the records they save were imported as copies. "
                                 "Imported 2 records (copies): \"Handed over\", \"Edited offline\""));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM characters")), characters + 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM campaigns")), campaigns + 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM campaign_members")), members + 1)
            << "the members of the copied campaign only";
        // The file asks for the hero to be deleted; the record is still here once the import is
        // done.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM characters WHERE uuid = 'hero'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM catalog_entries WHERE name = 'Never queued'")),
                  0);
        // The copied member adds no entry of its own, so one character and one campaign make two.
        // Both copies have new identifiers: with keys of the form type/identifier/operation,
        // "/x1/" or "/k1/" would appear only if an identifier from the file had been kept.
        const std::vector<QString> queued = outbox();
        EXPECT_EQ(queued.size(), 2u) << "only the copies are queued";
        for (const QString& key : queued)
            EXPECT_TRUE((key.startsWith(QStringLiteral("character/")) ||
                         key.startsWith(QStringLiteral("campaign/"))) &&
                        key.endsWith(QStringLiteral("/upsert")) && !key.contains(QStringLiteral("/x1/")) &&
                        !key.contains(QStringLiteral("/k1/")))
                << key.toStdString();
    }
}

// The file was read for the account signed in then: when another account signed in
// before it is written, nothing is written, whether it would put changes back or copy.
TEST_F(UnsentChangesTest, AnotherAccountSignedInSinceTheFileWasReadRefusesIt)
{
    signInAs("alice");
    const Npc npc = store.db.createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
    const QString verified = backupOfEverything();
    // The same backup without its signature. An npcs section is added by hand so that there is a
    // record to copy; otherwise this case would have nothing to write and an empty table would
    // prove nothing.
    Json unverified = json::parse(verified);
    unverified.erase(std::string(unsent_changes::signatureKey));
    unverified["npcs"] = Json::array({Json{{"uuid", npc.uuid.toStdString()}, {"name", "Made offline"}}});
    // Clearing once is enough for both cases, since a refused import leaves no npc and no outbox
    // entry behind.
    store.db.clearAccountData();
    for (const auto& [name, text] : std::vector<std::pair<const char*, QString>>{
             {"verified", verified}, {"not verified", json::dumpCompactQ(unverified)}}) {
        SCOPED_TRACE(name);
        // The case before ends with bob signed in, and the file has to be read as alice again.
        signInAs("alice");
        const PreparedImport prepared = json_import::prepareText(text, json_import::contextOf(store.db));
        // Both files must have something waiting for an answer at this point. The empty table
        // further down is then the result of the refusal and not of an empty file.
        ASSERT_TRUE(prepared.asksFirst());
        // The account changes between prepareText and apply, as it could while the question is
        // still open.
        signInAs("bob");
        const ImportReport result = json_import::apply(store.db, prepared);
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(result.message(), QStringLiteral("The account signed in is no longer the one this backup "
                                                   "was saved for, so nothing was imported."));
        EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs"), 0);
        EXPECT_TRUE(outbox().empty());
    }
}

// An operation this version never writes is refused like an unknown kind and named: it is
// never put back or queued as if it were a change that was made.
TEST_F(UnsentChangesTest, AnUnknownOperationOfAKnownKindIsRefused)
{
    signInAs("alice");
    // The name is the same as the uuid, so any row that was stored can be recognised by either.
    const auto row = [](const char* uuid) {
        return Json{{"uuid", uuid}, {"name", uuid}, {"created_at", "t"}, {"updated_at", "t"}};
    };
    const auto entry = [](const char* type, const char* key, const char* op) {
        return Json{{"entity_type", type}, {"entity_uuid", key}, {"op", op}};
    };
    // The first five entries pair a known kind with an operation it does not have: a share takes
    // "share_sheet", not "share", and a contact takes "remove", not "upsert". The row of c1 is
    // present, so only the operation can keep it out. The last entry is valid in spite of its
    // capitals.
    Json unsent{{"account_uuid", "alice"},
                {"outbox", Json::array({entry("character", "c1", "frobnicate"),
                                        entry("share", "share:c2:bob:view", "share"),
                                        entry("contact", "d", "upsert"), entry("notification", "5", "upsert"),
                                        entry("pins", "all", "delete"), entry("character", "c2", "UPSERT")})},
                {"rows", {{"characters", Json::array({row("c1"), row("c2")})}}}};
    const ImportReport result =
        json_import::importText(store.db, signedHere(json::dumpCompactQ(Json{{"unsent_changes", unsent}})));
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(result.restored, 1);
    // "UPSERT" is accepted whatever its case and is queued again as "upsert".
    EXPECT_EQ(outbox(), std::vector<QString>{QStringLiteral("character/c2/upsert")});
    EXPECT_EQ(texts("SELECT uuid FROM characters"), QStringList{QStringLiteral("c2")});
    // Positions are counted from 1 over the whole outbox. The sixth entry was put back, so it has
    // no line here.
    EXPECT_EQ(
        result.notApplied,
        (QStringList{
            QStringLiteral("entry 1 (character): \"frobnicate\" is an operation this version does not know"),
            QStringLiteral("entry 2 (share): \"share\" is an operation this version does not know"),
            QStringLiteral("entry 3 (contact): \"upsert\" is an operation this version does not know"),
            QStringLiteral("entry 4 (notification): \"upsert\" is an operation this version does not know"),
            QStringLiteral("entry 5 (pins): \"delete\" is an operation this version does not know")}));
}

// A campaign and a combatant deleted here after the backup was taken (and an encounter
// that went with its campaign) stay deleted: nothing of them comes back, nothing is queued
// for them again, and the message says they stayed deleted.
TEST_F(UnsentChangesTest, WhatWasDeletedHereAfterTheBackupStaysDeleted)
{
    signInAs("alice");
    const Campaign tomb = store.db.createCampaign(QStringLiteral("Tomb"), QString());
    const Encounter gate = store.db.createEncounter(QStringLiteral("Gate"), tomb.uuid);
    const Campaign keep = store.db.createCampaign(QStringLiteral("Keep"), QString());
    const Encounter hall = store.db.createEncounter(QStringLiteral("Hall"), keep.uuid);
    store.db.addCombatant(hall.uuid, QStringLiteral("Goblin"), QStringLiteral("monster"), 12, 13, 7, 7,
                          false);
    // What the server holds: all of the above, pushed.
    const char* tables[] = {"campaigns", "encounters", "combatants"};
    // Temporary tables keep the pushed state on this connection while clearAccountData empties the
    // real ones. They have the same columns in the same order, which is what the SELECT * that
    // copies them back relies on.
    for (const char* table : tables)
        Statement(store.db.ready(),
                  "CREATE TEMP TABLE server_" + std::string(table) + " AS SELECT * FROM " + table)
            .run();
    // An empty outbox stands for changes that were all sent, so the backup holds only what is
    // changed from here on.
    Statement(store.db.ready(), "DELETE FROM sync_outbox").run();

    // Offline: the tomb's notes, the gate's round and the goblin's hit points change.
    store.clock.advanceMillis(60'000);
    // Three records change: the tomb's notes, the gate's round, now 4, and the goblin, now at 2
    // hit points. The first two belong to the campaign that is deleted later, the third to the one
    // that stays.
    store.db.saveCampaign(tomb, QStringLiteral(R"({"sections": {"lore": "offline"}})"));
    store.db.updateEncounter(gate.uuid, std::nullopt, 4);
    AppDatabase::CombatantChanges hurt;
    hurt.hp = 2;
    const std::int64_t goblin = store.db.combatantsOf(hall.uuid).front().id;
    store.db.updateCombatant(goblin, hurt);
    const QString backup = backupOfEverything();
    store.db.clearAccountData();

    // Signed in again: the pull brings the server's state; the tomb and the goblin are
    // deleted here, and once the tomb's delete reached the server, a pull took its encounter.
    store.clock.advanceMillis(60'000);
    // The rows are copied back by plain SQL, as they were before the offline edits.
    for (const char* table : tables)
        Statement(store.db.ready(), "INSERT INTO " + std::string(table) + " SELECT * FROM server_" + table)
            .run();
    // The clock has moved 60 seconds since the backup, so both deletions are later than the
    // changes it holds.
    store.db.deleteCampaign(tomb.uuid);
    store.db.removeCombatant(store.db.combatantsOf(hall.uuid).front().id);
    // This encounter goes by plain SQL and not through a store method, because it was removed by a
    // pull and not by the user.
    Statement(store.db.ready(), "DELETE FROM encounters WHERE campaign_uuid = ?").bindAll(tomb.uuid).run();
    // Taken after the deletions, so that it holds the tomb's delete and whatever removing the
    // goblin queued.
    const std::vector<QString> queuedBefore = outbox();

    const ImportReport result = json_import::importText(store.db, backup);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM campaigns WHERE uuid = ?"), tomb.uuid), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM encounters WHERE uuid = ?"), gate.uuid), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM combatants")), 0);
    // The other campaign's encounter is still here; only its combatant stays away.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM encounters WHERE uuid = ?"), hall.uuid), 1);
    const std::vector<QString> queued = outbox();
    // Compared as sets, because only which entries wait matters, not their order.
    EXPECT_EQ(std::set<QString>(queued.begin(), queued.end()),
              std::set<QString>(queuedBefore.begin(), queuedBefore.end()))
        << "the tomb's delete still waits, and nothing more is queued for it or the goblin";
    // The gate's encounter is not counted by itself, since it went with the tomb.
    EXPECT_EQ(result.stayedDeleted, 2) << "the tomb and the goblin";
    EXPECT_EQ(result.keptNewer, 0);
    EXPECT_TRUE(result.message().contains(
        QStringLiteral("2 records stayed deleted because they were deleted after this backup was made")))
        << result.message().toStdString();
}

// Combat run and sessions edited after signing in again are newer than the backup: the
// import keeps them, brings back what only the backup holds, adds its log lines beside
// the new ones, and queues every unsent change again.
TEST_F(UnsentChangesTest, NothingAddedSinceTheBackupIsLost)
{
    signInAs("alice");
    const Campaign campaign = store.db.createCampaign(QStringLiteral("Tomb"), QString());
    const Encounter fight = store.db.createEncounter(QStringLiteral("Gate"), campaign.uuid);
    store.db.addCombatant(fight.uuid, QStringLiteral("Goblin"), QStringLiteral("monster"), 12, 13, 7, 7,
                          false);
    store.db.logCombat(fight.uuid, QStringLiteral("Round 1"));
    const CalendarSession session =
        store.db.createSession(campaign.uuid, std::nullopt, QStringLiteral("plan"), store.clock.utcNow(),
                               QStringLiteral("Session one"));
    // What the server holds: all of the above, pushed.
    for (const char* table : {"campaigns", "encounters", "combatants", "combat_logs", "calendar_sessions"})
        Statement(store.db.ready(),
                  "CREATE TEMP TABLE server_" + std::string(table) + " AS SELECT * FROM " + table)
            .run();
    // Everything up to here counts as sent, so what the backup holds as unsent is only what
    // follows.
    Statement(store.db.ready(), "DELETE FROM sync_outbox").run();

    // Offline: the fight goes on and the session's notes change; none of it is sent.
    store.clock.advanceMillis(60'000);
    // This round is set 60 seconds after the state copied for the server, so the backup's
    // encounter is newer than the one the pull brings back.
    store.db.updateEncounter(fight.uuid, std::nullopt, 3);
    store.db.addCombatant(fight.uuid, QStringLiteral("Orc"), QStringLiteral("monster"), 8, 13, 15, 15, false);
    store.db.logCombat(fight.uuid, QStringLiteral("Round 3"));
    AppDatabase::SessionChanges offlineNotes;
    offlineNotes.notes = QStringLiteral("offline notes");
    store.db.updateSession(session.id, session.uuid, std::nullopt, offlineNotes);
    const QString backup = backupOfEverything();
    store.db.clearAccountData();

    // Signed in again: the pull brings the server's state, and play goes on here.
    store.clock.advanceMillis(60'000);
    for (const char* table : {"campaigns", "encounters", "combatants", "combat_logs", "calendar_sessions"})
        Statement(store.db.ready(), "INSERT INTO " + std::string(table) + " SELECT * FROM server_" + table)
            .run();
    // A second minute passes before play goes on, so these edits are later than both the backup
    // and the pulled rows.
    store.clock.advanceMillis(60'000);
    store.db.logCombat(fight.uuid, QStringLiteral("After sign-in"));
    store.db.addCombatant(fight.uuid, QStringLiteral("Wolf"), QStringLiteral("monster"), 14, 12, 11, 11,
                          false);
    AppDatabase::SessionChanges editedHere;
    editedHere.notes = QStringLiteral("edited here");
    store.db.updateSession(session.id, session.uuid, std::nullopt, editedHere);

    const ImportReport result = json_import::importText(store.db, backup);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // With the start as zero, the three lines are written at 0, 60 and 180 seconds. The line from
    // the backup therefore sorts between the two that are already here, though it is added last.
    EXPECT_EQ(
        texts("SELECT message FROM combat_logs ORDER BY at, id"),
        (QStringList{QStringLiteral("Round 1"), QStringLiteral("Round 3"), QStringLiteral("After sign-in")}));
    // The goblin was pushed, the orc is only in the backup and the wolf was added after signing
    // in. One of each shows that the lists are joined and neither replaces the other.
    EXPECT_EQ(texts("SELECT name FROM combatants ORDER BY name"),
              (QStringList{QStringLiteral("Goblin"), QStringLiteral("Orc"), QStringLiteral("Wolf")}));
    // Logging a line and adding the wolf do not make the pulled encounter newer: round 3 still
    // comes from the backup.
    EXPECT_EQ(texts("SELECT round FROM encounters"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(texts("SELECT notes FROM calendar_sessions"), QStringList{QStringLiteral("edited here")});
    EXPECT_EQ(result.restored, 1) << "the campaign, with what came back of its fight";
    EXPECT_EQ(result.keptNewer, 1) << "the session";
    const std::vector<QString> queued = outbox();
    // The encounter, its combatants and its log lines have no entries of their own; they are sent
    // with their campaign. The session's entry is there although the notes kept are those written
    // here.
    EXPECT_EQ(
        std::set<QString>(queued.begin(), queued.end()),
        (std::set<QString>{QStringLiteral("campaign/") + campaign.uuid + QStringLiteral("/upsert"),
                           QStringLiteral("calendar_session/") + session.uuid + QStringLiteral("/upsert")}));
    EXPECT_EQ(
        result.message(),
        QStringLiteral("Brought back 1 unsent change; kept 1 record as it is because it is newer here"));
}

// Two backups of a session's notes, brought back newest first: the older one never undoes
// what the newer one put back, also where nothing else noted the session's writes here.
TEST_F(UnsentChangesTest, AnOlderBackupNeverUndoesANewerOne)
{
    signInAs("alice");
    const Campaign campaign = store.db.createCampaign(QStringLiteral("Tomb"), QString());
    const CalendarSession session =
        store.db.createSession(campaign.uuid, std::nullopt, QStringLiteral("plan"), store.clock.utcNow(),
                               QStringLiteral("Session one"));
    // Each call goes through updateSession, like an edit by the user, so the change is queued and
    // gets the time the clock shows.
    const auto writeNotes = [&](const char* notes) {
        AppDatabase::SessionChanges changes;
        changes.notes = QString::fromLatin1(notes);
        store.db.updateSession(session.id, session.uuid, std::nullopt, changes);
    };
    writeNotes("first");
    const QString older = backupOfEverything();
    // Without this minute both notes would have the same time, and neither backup would be the
    // older one.
    store.clock.advanceMillis(60'000);
    writeNotes("second");
    const QString newer = backupOfEverything();
    store.db.clearAccountData();
    // Removes the store's own notes of which rows were written here. Only what importing the newer
    // backup leaves behind can then tell that the older one is out of date.
    Statement(store.db.ready(), "DELETE FROM rows_changed_here").run();

    store.clock.advanceMillis(60'000);
    // The newer backup comes first on purpose. In the other order "second" would be the result
    // even if the import always took the file's notes.
    ASSERT_FALSE(json_import::importText(store.db, newer).failed());
    EXPECT_EQ(texts("SELECT notes FROM calendar_sessions"), QStringList{QStringLiteral("second")});
    const ImportReport result = json_import::importText(store.db, older);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(texts("SELECT notes FROM calendar_sessions"), QStringList{QStringLiteral("second")});
    EXPECT_EQ(result.keptNewer, 1) << result.message().toStdString();
}

// Entries the server would refuse, or that name nothing the backup holds, are refused one
// by one and named; the rest still come back. A key of exactly 1,024 bytes is the longest
// taken.
TEST_F(UnsentChangesTest, EntriesThatCannotBeAppliedAreRefusedAndNamed)
{
    signInAs("alice");
    Json outbox = Json::array();
    const auto entry = [](const Json& type, const Json& key) {
        return Json{{"entity_type", type}, {"entity_uuid", key}, {"op", "upsert"}};
    };
    // Two thousand bytes against a limit of 1,024. This entry and the two after it are all of a
    // known kind, so it is their keys that are refused.
    outbox.push_back(entry("character", std::string(2000, 'k')));
    outbox.push_back(entry("character", Json{{"a", 1}}));
    outbox.push_back(entry("character", true));
    outbox.push_back(entry("spell", "fireball"));
    outbox.push_back(7);
    // One byte over the limit; the share a few lines down has exactly 1,024 bytes and is accepted.
    outbox.push_back(entry("share", std::string(1025, 's')));
    // Kind, key and operation are all in order here; what is missing is a row for it under "rows".
    outbox.push_back(entry("npc", "missing"));
    // A share is put back without a row, as all it needs is in its key. It counts towards the two
    // restored changes together with c1.
    outbox.push_back(
        Json{{"entity_type", "share"}, {"entity_uuid", std::string(1024, 's')}, {"op", "share_sheet"}});
    outbox.push_back(entry("character", "c1"));
    Json unsent{{"account_uuid", "alice"},
                {"outbox", outbox},
                {"rows",
                 {{"characters",
                   Json::array({Json{
                       {"uuid", "c1"}, {"name", "Fine"}, {"created_at", "t"}, {"updated_at", "t"}}})}}}};
    const ImportReport result =
        json_import::importText(store.db, signedHere(json::dumpCompactQ(Json{{"unsent_changes", unsent}})));
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(result.restored, 2);
    // The local variable outbox hides the method of the same name, so the method has to be called
    // through this.
    EXPECT_EQ(this->outbox(),
              (std::vector<QString>{QStringLiteral("share/") + QString(1024, QLatin1Char('s')) +
                                        QStringLiteral("/share_sheet"),
                                    QStringLiteral("character/c1/upsert")}));
    // Six entries are refused for their form and named by position. The npc is found missing only
    // when its row is looked for, so it is named by its kind and key instead.
    EXPECT_EQ(result.notApplied,
              (QStringList{QStringLiteral("entry 1 (character): its key is longer than 1,024 bytes"),
                           QStringLiteral("entry 2 (character): its key is not text or a number"),
                           QStringLiteral("entry 3 (character): its key is not text or a number"),
                           QStringLiteral("entry 4 (spell): a kind of change this version does not know"),
                           QStringLiteral("entry 5: it is not an object"),
                           QStringLiteral("entry 6 (share): its key is longer than 1,024 bytes"),
                           QStringLiteral("npc \"missing\": its record is missing from the backup")}));
    // Only the start of the message is compared: the counts and the first of the seven reasons.
    EXPECT_TRUE(result.message().startsWith(QStringLiteral(
        "Brought back 2 unsent changes. 7 could not be applied: entry 1 (character): its key is "
        "longer than 1,024 bytes; entry 2")))
        << result.message().toStdString();
}

// A campaign's backup writes only that campaign's encounters and combatants: an
// identifier that belongs to another campaign here is refused, and that campaign is left
// exactly as it was.
TEST_F(UnsentChangesTest, AnIdentifierOfAnotherCampaignLeavesThatCampaignAlone)
{
    signInAs("alice");
    const Campaign other = store.db.createCampaign(QStringLiteral("Other"), QString());
    const Encounter theirs = store.db.createEncounter(QStringLiteral("Their fight"), other.uuid);
    store.db.addCombatant(theirs.uuid, QStringLiteral("Their hero"), QStringLiteral("pc"), 1, 10, 5, 5,
                          false);
    const QString theirCombatant = texts("SELECT uuid FROM combatants").front();
    // The other campaign counts as sent already, so nothing of it waits when the import starts.
    Statement(store.db.ready(), "DELETE FROM sync_outbox").run();
    // Each row becomes one string of its identifier, name, owner and round, so a change to any of
    // these shows. In SQL, joining with NULL gives NULL, and group_concat leaves such a row out;
    // the columns chosen must therefore have values.
    const QString before =
        texts("SELECT group_concat(uuid || name || campaign_uuid || round) FROM encounters").join(QString()) +
        texts("SELECT group_concat(uuid || name || encounter_uuid) FROM combatants").join(QString());

    const auto time = QStringLiteral("2020-01-01T00:00:00.000Z");
    // The first encounter and the combatant carry identifiers that exist here under the other
    // campaign. Compared as text, "9999" is later than any time written here, so the encounter
    // cannot be refused for being older. The combatant names "my-fight" as its encounter, so
    // storing it would move it out of the other campaign's fight.
    Json rows{{"campaigns", Json::array({Json{{"uuid", "mine"},
                                              {"name", "Mine"},
                                              {"created_at", time.toStdString()},
                                              {"updated_at", time.toStdString()}}})},
              {"encounters", Json::array({Json{{"uuid", theirs.uuid.toStdString()},
                                               {"name", "Hijacked"},
                                               {"campaign_uuid", "mine"},
                                               {"round", 9},
                                               {"created_at", "t"},
                                               {"updated_at", "9999"}},
                                          Json{{"uuid", "my-fight"},
                                               {"name", "My fight"},
                                               {"campaign_uuid", "mine"},
                                               {"created_at", "t"},
                                               {"updated_at", "t"}}})},
              {"combatants", Json::array({Json{{"uuid", theirCombatant.toStdString()},
                                               {"encounter_uuid", "my-fight"},
                                               {"name", "Moved"},
                                               {"source_type", "pc"},
                                               {"sort_order", 0}}})}};
    // The entry has no operation and is still put back as a saved record: an operation that is
    // left out counts as an upsert.
    Json unsent{{"account_uuid", "alice"},
                {"outbox", Json::array({Json{{"entity_type", "campaign"}, {"entity_uuid", "mine"}}})},
                {"rows", rows}};
    const ImportReport result =
        json_import::importText(store.db, signedHere(json::dumpCompactQ(Json{{"unsent_changes", unsent}})));
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // The encounters are filtered because "My fight" is rightly added under "mine". The combatants
    // are not: none may be added or moved, so the whole table must match.
    const QString after =
        texts("SELECT group_concat(uuid || name || campaign_uuid || round) FROM encounters "
              "WHERE campaign_uuid <> 'mine'")
            .join(QString()) +
        texts("SELECT group_concat(uuid || name || encounter_uuid) FROM combatants").join(QString());
    EXPECT_EQ(after, before);
    // Refusing the two records does not stop the campaign they came with; its own encounter is
    // stored.
    EXPECT_EQ(texts("SELECT name FROM encounters WHERE campaign_uuid = 'mine'"),
              QStringList{QStringLiteral("My fight")});
    // Neither record has an entry in the outbox, as they come with the campaign, so they are named
    // by kind and identifier and not by position.
    EXPECT_EQ(
        result.notApplied,
        (QStringList{
            QStringLiteral("encounter \"%1\": it belongs to another campaign here").arg(theirs.uuid),
            QStringLiteral("combatant \"%1\": it belongs to another campaign here").arg(theirCombatant)}));
}

// The question before changes are put back says how many of which kinds, and which of
// them delete or share.
TEST(UnsentChangesSummary, SaysWhatWillBeDone)
{
    // Three entries leave out the operation; the two of known kinds are counted as plain saves.
    const Json unsent = json::parse(std::string_view(R"({"outbox": [
        {"entity_type": "character", "entity_uuid": "a"},
        {"entity_type": "character", "entity_uuid": "b", "op": "delete"},
        {"entity_type": "campaign", "entity_uuid": "c"},
        {"entity_type": "share", "entity_uuid": "share:a:bob:view", "op": "share_sheet"},
        {"entity_type": "contact", "entity_uuid": "d", "op": "remove"},
        {"entity_type": "nothing", "entity_uuid": "e"}]})"));
    const unsent_changes::Prepared prepared(unsent);
    // Six entries less the unknown one make five. They are listed by kind, not in the order of the
    // file. Two delete: the character "b" by "delete" and the contact "d" by "remove". The share
    // is the one that shares a record, and the sixth entry is named as left out.
    EXPECT_EQ(
        prepared.summary().describe(),
        QStringLiteral("5 unsent changes: 1 campaign, 2 characters, 1 contact, 1 share. 2 of them delete "
                       "records. 1 shares a record or leaves a campaign. 1 entry will not be put back "
                       "(entry 6 (nothing): a kind of change this version does not know)."));
}

// A backup of 20,000 changes is read once and written once: every change comes back.
TEST_F(UnsentChangesTest, TwentyThousandChangesComeBack)
{
    signInAs("alice");
    // No time limit is checked; the test asks for every change to be there at the end.
    constexpr int changes = 20'000;
    Json outbox = Json::array();
    Json characters = Json::array();
    for (int i = 0; i < changes; ++i) {
        // The identifiers run from c0 to c19999, so no two entries or rows fall together and each
        // count below must be exactly 20,000.
        const std::string uuid = "c" + std::to_string(i);
        outbox.push_back(Json{{"entity_type", "character"}, {"entity_uuid", uuid}, {"op", "upsert"}});
        characters.push_back(Json{{"uuid", uuid},
                                  {"name", "Hero " + std::to_string(i)},
                                  {"sheet_json", "{}"},
                                  {"created_at", "2024-01-01T00:00:00.000Z"},
                                  {"updated_at", "2024-01-01T00:00:00.000Z"}});
    }
    Json unsent{{"account_uuid", "alice"}, {"outbox", outbox}, {"rows", Json{{"characters", characters}}}};
    const ImportReport result =
        json_import::importText(store.db, signedHere(json::dumpCompactQ(Json{{"unsent_changes", unsent}})));
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    EXPECT_EQ(result.restored, changes);
    // Each change must also wait to be sent again, not just be stored.
    EXPECT_EQ(store.outboxCount(), changes);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM characters")), changes);
}

// Three writes ask for the same name in the same folder. Each must get a file of its own, with a
// number from 2 upwards put before the extension.
TEST(PrivateFiles, NewFilesNeverReplaceOneAnotherAndAreOwnerOnly)
{
    QTemporaryDir root;
    // The folder does not exist yet; the first write makes it, and its permissions are checked at
    // the end.
    const QString folder = root.filePath(QStringLiteral("backups"));
    std::vector<QString> written;
    for (const char* content : {"first", "second", "third"}) {
        const std::optional<QString> path =
            private_files::writeNew(folder, QStringLiteral("same-second"), QStringLiteral(".json"), content);
        ASSERT_TRUE(path.has_value());
        written.push_back(QFileInfo(*path).fileName());
        EXPECT_TRUE(ownerOnly(*path));
    }
    EXPECT_EQ(written,
              (std::vector<QString>{QStringLiteral("same-second.json"), QStringLiteral("same-second-2.json"),
                                    QStringLiteral("same-second-3.json")}));
    // Read after all three writes, so the content shows that the later ones did not replace the
    // first file.
    QFile first(folder + QStringLiteral("/same-second.json"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first"));
    EXPECT_TRUE(ownerOnly(folder));
}

// The store's folder and file are the user's alone, whether this run made them or an
// older one left them readable by everyone.
TEST(PrivateFiles, TheStoreIsOwnerOnly)
{
    for (const bool upgrading : {false, true}) {
        SCOPED_TRACE(upgrading ? "left readable by an older version" : "new");
        TempAppSupportFolder folder;
        const QString data = QDir(folder.path()).filePath(QStringLiteral("rurevuru"));
        const QString file = data + QStringLiteral("/app.sqlite");
        FakeClock clock;
        FakeUuidSource uuids;
        // The inner block ends the first store's life before the permissions are changed, so the
        // second one opens files that nothing else holds.
        if (upgrading) {
            {
                AppDatabase first(folder, clock, uuids);
                first.ready();
            }
            // A folder needs the execute bits to be entered at all, so they are added to the read
            // bits a file gets.
            ASSERT_TRUE(QFile::setPermissions(data, wide | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                        QFileDevice::ExeOther));
            ASSERT_TRUE(QFile::setPermissions(file, wide));
            // Makes sure the wide permissions took hold. If they had not, the checks below would
            // pass without the second start having changed anything.
            ASSERT_FALSE(ownerOnly(file));
        }
        AppDatabase db(folder, clock, uuids);
        db.ready();
        // A write makes sure there is a write-ahead log next to the database, so that its
        // permissions can be checked too.
        db.setSetting(QStringLiteral("locale"), QStringLiteral("en"));
        EXPECT_TRUE(ownerOnly(data));
        EXPECT_TRUE(ownerOnly(file));
        EXPECT_TRUE(ownerOnly(file + QStringLiteral("-wal")));
        // ownerOnly looks only at the bits of others. The owner must keep the execute bit, or the
        // files inside the folder could not be opened.
        EXPECT_TRUE(QFileInfo(data).permissions() & QFileDevice::ExeOwner);
    }
}

} // namespace
} // namespace rurevuru::test
