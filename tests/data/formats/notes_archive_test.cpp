/*
 * Checks the export of characters, NPCs and campaigns as a ZIP of Markdown notes. The first tests
 * cover how a name becomes a file name and how clashing paths are numbered. The fixture tests then
 * run the path from stored rows through archiveEntries and zipBytes, or through exportObsidianZip
 * with its save dialog, and read the archive back with libzip. Names, order and texts are compared
 * exactly, so a change of wording in the notes has to be made here too.
 */
#include "data/formats/json_io.h"
#include "data/sheet/sheet_data.h"
#include "data/formats/json_io_test_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

namespace rurevuru::test {
namespace {

// The defaulted comparison covers name and text, which lets a test compare a whole archive with
// one EXPECT_EQ.
struct ZipEntry
{
    QString name;
    QString text;
    bool operator==(const ZipEntry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ZipEntry. Without it a failed comparison would print raw bytes instead of the note.
void PrintTo(const ZipEntry& entry, std::ostream* out)
{
    *out << entry.name.toStdString() << ":\n" << entry.text.toStdString();
}

// Every entry of a ZIP, in archive order, read with libzip. Names are read strictly by
// the format's rules, so a non-ASCII name only reads back when it is flagged as UTF-8.
std::vector<ZipEntry> readZip(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: the bytes stay the caller's and must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    // ZIP_CHECKCONS adds stricter consistency checks on opening, so an archive whose headers
    // disagree fails here.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // An opened archive takes over the source. When opening fails the source still belongs to
        // this function and must be freed here.
        if (source)
            zip_source_free(source);
        // ADD_FAILURE is used because an ASSERT cannot leave a function that returns a value.
        ADD_FAILURE() << "not a ZIP archive";
        return {};
    }
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_STRICT);
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // The size is that of the uncompressed data, so one read should fill the buffer, which is
        // why it starts uninitialised.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // An entry that cannot be opened gives -1, as a failed read does, so the size check below
        // reports both.
        const zip_int64_t read = file ? zip_fread(file, data.data(), stat.size) : -1;
        if (file)
            zip_fclose(file);
        EXPECT_EQ(read, zip_int64_t(stat.size));
        entries.push_back({QString::fromUtf8(name), QString::fromUtf8(data)});
    }
    // Closes the archive without writing and releases the source with it.
    zip_discard(archive);
    return entries;
}

// Keeps the archive's order, since the tests compare the names as an ordered list.
QStringList namesOf(const std::vector<ZipEntry>& entries)
{
    QStringList names;
    for (const ZipEntry& entry : entries)
        names << entry.name;
    return names;
}

// The first entry of each archive must equal this text exactly, including the arrow and the
// dashes, which also shows that they are written as UTF-8.
const QString readme = QStringLiteral("# Rurevuru → Obsidian\n"
                                      "\n"
                                      "Unzip this folder into your vault (or open it as a vault).\n"
                                      "\n"
                                      "- `Characters/` — player character sheets as Markdown\n"
                                      "- `NPCs/` — lite NPC cards\n"
                                      "- `Campaigns/` — campaign overview notes\n"
                                      "\n"
                                      "Start here, then follow links between notes.\n");

// The rows fix the order of the steps. Outer whitespace goes first, then an inner run of it
// becomes one hyphen and forbidden characters drop out: "Robin ?" leaves "Robin-", because the
// space was not at the end when trimming took place. The checks for an empty result, "." and ".."
// look at what is left, so " ../ " turns into ".." and then into "item". In the control character
// row U+0085 counts as whitespace and gives the hyphen, while NUL, escape and delete vanish.
TEST(NotesArchiveSlug, KeepsNamesFileSafe)
{
    const struct
    {
        QString name;
        QString slug;
    } cases[] = {
        {QStringLiteral("Sir Robin: the Brave?"), QStringLiteral("Sir-Robin-the-Brave")},
        {QStringLiteral(":?"), QStringLiteral("item")},
        {QString(), QStringLiteral("item")},
        {QStringLiteral("  \t "), QStringLiteral("item")},
        {QStringLiteral("Robin ?"), QStringLiteral("Robin-")},
        {QStringLiteral("  a \t\n b  "), QStringLiteral("a-b")},
        {QStringLiteral("<A|B>*\"C\"/D\\E"), QStringLiteral("ABCDE")},
        {QStringLiteral("Dr. Who.v2"), QStringLiteral("Dr.-Who.v2")},
        {QStringLiteral("Élodie Ängström"), QStringLiteral("Élodie-Ängström")},
        // Names that would point at the folder itself or its parent.
        {QStringLiteral("."), QStringLiteral("item")},
        {QStringLiteral(".."), QStringLiteral("item")},
        {QStringLiteral(" ../ "), QStringLiteral("item")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("....etcpasswd")},
        {QStringLiteral("..."), QStringLiteral("...")},
        // Control characters are dropped, so a name cannot end early or hide characters.
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0x1b) + QChar(0x7f) + QChar(0x85) +
             QStringLiteral("c"),
         QStringLiteral("ab-c")},
        {QStringLiteral(".") + QChar(0x01) + QStringLiteral("."), QStringLiteral("item")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonIo::slug(c.name), c.slug) << c.name.toStdString();
}

TEST(NotesArchiveSlug, UniquePathNumbersRepeats)
{
    // The set is assigned anew before each later case, so nothing an earlier call may have left in
    // it matters.
    std::set<QString> used;
    EXPECT_EQ(JsonIo::uniquePath(used, QStringLiteral("Characters/Robin.md")),
              QStringLiteral("Characters/Robin.md"));
    // The number starts at 2 and rises until the path is free: Robin.md and Robin-2.md are taken,
    // so Robin-3.md comes back.
    used = {QStringLiteral("Characters/Robin.md"), QStringLiteral("Characters/Robin-2.md")};
    EXPECT_EQ(JsonIo::uniquePath(used, QStringLiteral("Characters/Robin.md")),
              QStringLiteral("Characters/Robin-3.md"));
    // Without an extension the number goes at the end.
    used = {QStringLiteral("Notes")};
    EXPECT_EQ(JsonIo::uniquePath(used, QStringLiteral("Notes")), QStringLiteral("Notes-2"));
    // With several dots the number goes before the last one, so "a.b.md" becomes "a.b-2.md".
    used = {QStringLiteral("a.b.md")};
    EXPECT_EQ(JsonIo::uniquePath(used, QStringLiteral("a.b.md")), QStringLiteral("a.b-2.md"));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NotesArchiveTest : public JsonIoTest
{
};

TEST_F(NotesArchiveTest, ArchiveHoldsTheNotesInOrderWithExactTexts)
{
    // The levels 3 and 1 must add up to the 4 of the note's Level line, and the blanks and line
    // break around the notes must be gone there.
    const QString wizardSheet = QStringLiteral(
        R"({"overview":{"race":"Elf","subrace":"High","background":"Sage",)"
        R"("classes":[{"name":"Wizard","level":3},{"name":"Cleric","level":1}]},"notes":{"text":"  Reads a lot.\n"}})");
    // Six rows lead to three notes. The NPC row c2 and the archived c3 are left out, and c6, whose
    // sheet is cut short, becomes the one reported problem. An empty sheet (c4) and a sheet that
    // is a list (c5) count as blank ones and give "Fighter 1" without a problem. The nameless c5
    // is called "Character", and the second Robin gets the path Robin-2.md.
    const std::vector<Character> characters = {
        addCharacter(QStringLiteral("c1"), QStringLiteral("Robin"), wizardSheet),
        addCharacter(QStringLiteral("c2"), QStringLiteral("Sheet NPC"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-01T10:00:00.000Z"),
                     true),
        addCharacter(QStringLiteral("c3"), QStringLiteral("Retired"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-01T10:00:00.000Z"),
                     false, false, true),
        addCharacter(QStringLiteral("c4"), QStringLiteral("Robin"), QString()),
        addCharacter(QStringLiteral("c5"), QString(), QStringLiteral("[1, 2]")),
        addCharacter(QStringLiteral("c6"), QStringLiteral("Broken"), QStringLiteral("{\"overview\"")),
    };
    // These cover the fallbacks of the card fields. A missing or null "ac" gives way to
    // "armor_class", and "hp" wins over "hit_points", so the Ogre shows 59 and not 1. Data that is
    // not JSON leaves dashes and adds no problem. The second Élodie shows that 4.5 stays as it is
    // and that numbering works on non-ASCII names.
    const std::vector<Npc> npcs = {
        addNpc(QStringLiteral("n1"), QStringLiteral("Élodie"), QStringLiteral(R"({"armor_class": 15})")),
        addNpc(QStringLiteral("n2"), QStringLiteral("Ogre"),
               QStringLiteral(R"j({"ac": null, "armor_class": "13 (hide)", "hp": 59, "hit_points": 1,)j"
                              R"( "notes": "  Hungry.  "})"),
               false),
        addNpc(QStringLiteral("n3"), QString(), QStringLiteral("not json")),
        addNpc(QStringLiteral("n4"), QStringLiteral("Élodie"), QStringLiteral(R"({"hp": 4.5})")),
    };
    // Two campaigns are named "Tomb" and share one path. The expected archive has a single entry
    // for it, in the first one's place and with the text of the last. Notes of whitespace alone
    // count as none.
    const std::vector<Campaign> campaigns = {
        addCampaign(QStringLiteral("k1"), QStringLiteral("Tomb"), QStringLiteral("first")),
        addCampaign(QStringLiteral("k2"), QStringLiteral("Keep"), QStringLiteral("  \n ")),
        addCampaign(QStringLiteral("k3"), QStringLiteral("Tomb"), QStringLiteral("  Second tomb\n")),
    };

    // The answer has no extension, so the result's path must show the added ".zip".
    dialogs.saveAnswer = outPath(QStringLiteral("vault"));
    const ExportResult result = io.exportObsidianZip(campaigns, characters, npcs);
    // The assertions on path and size come first because the code below dereferences the path and
    // takes the first problem.
    ASSERT_EQ(result.path, outPath(QStringLiteral("vault.zip")));
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_TRUE(result.problems[0].contains(QStringLiteral("\"Broken\"")))
        << result.problems[0].toStdString();

    // Character and NPC notes are trimmed, but campaign notes are not: "  Second tomb\n" keeps its
    // leading blanks and its line break, so the note ends in two.
    const std::vector<ZipEntry> expected = {
        {QStringLiteral("README.md"), readme},
        {QStringLiteral("Characters/Robin.md"),
         QStringLiteral("# Robin\n\n"
                        "- **Class:** Wizard 3 / Cleric 1\n"
                        "- **Level:** 4\n"
                        "- **Race:** Elf (High) Wizard 3 / Cleric 1 - Sage\n"
                        "\n## Notes\n\nReads a lot.\n")},
        {QStringLiteral("Characters/Robin-2.md"), QStringLiteral("# Robin\n\n"
                                                                 "- **Class:** Fighter 1\n"
                                                                 "- **Level:** 1\n"
                                                                 "- **Race:** Fighter 1\n"
                                                                 "\n## Notes\n\n_No notes._\n")},
        {QStringLiteral("Characters/Character.md"), QStringLiteral("# Character\n\n"
                                                                   "- **Class:** Fighter 1\n"
                                                                   "- **Level:** 1\n"
                                                                   "- **Race:** Fighter 1\n"
                                                                   "\n## Notes\n\n_No notes._\n")},
        {QStringLiteral("NPCs/Élodie.md"), QStringLiteral("# Élodie\n\n- **Type:** Lite NPC\n- **AC:** 15\n"
                                                          "- **HP:** —\n\n## Notes\n\n_No notes._\n")},
        {QStringLiteral("NPCs/Ogre.md"),
         QStringLiteral("# Ogre\n\n- **Type:** NPC sheet\n- **AC:** 13 (hide)\n"
                        "- **HP:** 59\n\n## Notes\n\nHungry.\n")},
        {QStringLiteral("NPCs/NPC.md"), QStringLiteral("# NPC\n\n- **Type:** Lite NPC\n- **AC:** —\n"
                                                       "- **HP:** —\n\n## Notes\n\n_No notes._\n")},
        {QStringLiteral("NPCs/Élodie-2.md"), QStringLiteral("# Élodie\n\n- **Type:** Lite NPC\n- **AC:** —\n"
                                                            "- **HP:** 4.5\n\n## Notes\n\n_No notes._\n")},
        {QStringLiteral("Campaigns/Tomb/Overview.md"),
         QStringLiteral("# Tomb\n\n## Notes\n\n  Second tomb\n\n")},
        {QStringLiteral("Campaigns/Keep/Overview.md"), QStringLiteral("# Keep\n\n## Notes\n\n_No notes._\n")},
    };
    // Reads the file back from disk, so the writing is checked along with the contents.
    EXPECT_EQ(readZip(readFile(*result.path)), expected);
}

// The stamp in the name is UTC. At 19:04 UTC the pinned zone already has 00:34 on 2 March, so a
// local stamp would differ in both day and hour.
TEST_F(NotesArchiveTest, DialogAsksWithTheStampedNameAndCancelWritesNothing)
{
    store.clock.setMicros(1'740'855'845'123'000); // 2025-03-01T19:04:05.123Z
    // No answer stands for a cancelled dialog; the export must then return no path.
    dialogs.saveAnswer.reset();
    const ExportResult result = io.exportObsidianZip({}, {}, {});
    EXPECT_FALSE(result.path);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Export Obsidian vault ZIP"));
    EXPECT_EQ(dialogs.last().suggestedName, QStringLiteral("rurevuru-obsidian-2025-03-01T1904.zip"));
    EXPECT_EQ(dialogs.last().extensions, QStringList{QStringLiteral("zip")});
    // The listing takes in files and folders of every name but the two dot entries, so a leftover
    // partial file would show.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The extension check is case-sensitive: "NOTES.ZIP" does not count as having one and gets ".zip"
// added. The first two cases write the same notes.zip, so the second also replaces an existing
// file.
TEST_F(NotesArchiveTest, EmptyExportHoldsTheReadmeAndPathsGetTheExtension)
{
    const struct
    {
        QString chosen;
        QString written;
    } cases[] = {
        {QStringLiteral("notes"), QStringLiteral("notes.zip")},
        {QStringLiteral("notes.zip"), QStringLiteral("notes.zip")},
        {QStringLiteral("NOTES.ZIP"), QStringLiteral("NOTES.ZIP.zip")},
    };
    for (const auto& c : cases) {
        dialogs.saveAnswer = outPath(c.chosen);
        const ExportResult result = io.exportObsidianZip({}, {}, {});
        ASSERT_EQ(result.path, outPath(c.written));
        EXPECT_EQ(readZip(readFile(*result.path)),
                  (std::vector<ZipEntry>{{QStringLiteral("README.md"), readme}}));
    }
}

// Each row has a name that would lead out of its folder if used as it stands. Separators and
// colons are dropped, so "../../evil" becomes "....evil" and "C:\Windows" becomes "CWindows".
// "item" turns up in three folders without a number because whole paths are compared for
// uniqueness.
TEST_F(NotesArchiveTest, HostileNamesStayInsideTheirFolders)
{
    const std::vector<Character> characters = {
        addCharacter(QStringLiteral("c1"), QStringLiteral(".."), QStringLiteral("{}")),
        addCharacter(QStringLiteral("c2"), QStringLiteral("../../evil"), QStringLiteral("{}")),
    };
    const std::vector<Npc> npcs = {addNpc(QStringLiteral("n1"), QStringLiteral("."), QStringLiteral("{}"))};
    const std::vector<Campaign> campaigns = {
        addCampaign(QStringLiteral("k1"), QStringLiteral(".."), QString()),
        addCampaign(QStringLiteral("k2"), QStringLiteral("C:\\Windows"), QString()),
    };
    // This stage gives path and text pairs before any ZIP exists, so the names can be checked
    // apart from the packing.
    const auto entries = io.archiveEntries(campaigns, characters, npcs);
    QStringList names;
    for (const auto& entry : entries)
        names << entry.first;
    EXPECT_EQ(names, (QStringList{QStringLiteral("README.md"), QStringLiteral("Characters/item.md"),
                                  QStringLiteral("Characters/....evil.md"), QStringLiteral("NPCs/item.md"),
                                  QStringLiteral("Campaigns/item/Overview.md"),
                                  QStringLiteral("Campaigns/CWindows/Overview.md")}));
    // Packing must keep both the names and their order.
    EXPECT_EQ(namesOf(readZip(io.zipBytes(entries))), names);
}

TEST_F(NotesArchiveTest, CharacterNoteReadsNotesAsText)
{
    // Built in memory without a stored row: the note takes its name from the character and the
    // rest from the sheet passed beside it.
    Character character;
    character.name = QStringLiteral("Count");
    // The notes text is the number 42 and must come out as "42" instead of being taken for
    // missing. With neither race nor background, the Race line holds just the class summary.
    SheetData sheet(
        Json::parse(R"({"notes": {"text": 42}, "overview": {"classes": [{"name": "Rogue", "level": 5}]}})"));
    EXPECT_EQ(
        JsonIo::characterMarkdown(character, sheet),
        QStringLiteral(
            "# Count\n\n- **Class:** Rogue 5\n- **Level:** 5\n- **Race:** Rogue 5\n\n## Notes\n\n42\n"));
}

} // namespace
} // namespace rurevuru::test
