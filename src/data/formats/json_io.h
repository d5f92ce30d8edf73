#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace rurevuru {

class AppDatabase;
class FileDialogs;
class SheetData;

// Writing a chosen file failed; the message names the file and the cause. The target is
// written through a temporary file, so a failure never leaves it half written.
class JsonIoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The outcome of an export.
struct ExportResult
{
    // The file written; nothing when the save dialog was cancelled.
    std::optional<QString> path;
    // One sentence per item that could not be exported as it should be (a stored document
    // that is not JSON, a sheet whose note could not be written), to show with the outcome.
    QStringList problems;
};

// The outcome of an import. An import is all or nothing: when it fails, nothing was written.
struct ImportResult
{
    // Characters, campaigns, NPCs, sessions and homebrew entries written (members not counted).
    int imported = 0;
    // Their names, in the order written: a copy looks like its original in every list, so
    // the message names what was made.
    QStringList copyNames;
    // Changes of a backup of unsent changes put back and queued again.
    int restored = 0;
    bool cancelled = false;
    // Why the file was refused or the import undone; empty when it went through.
    QString error;

    bool failed() const { return !error.isEmpty(); }
    // "Imported N records (copies)" with the first names, "Brought back N unsent changes",
    // "Nothing was imported." or the error; empty when cancelled.
    QString message() const;
};

// Backups of characters, campaigns and NPCs as JSON bundles, their import as copies, and
// a ZIP of Markdown notes for a notes vault.
class JsonIo
{
public:
    JsonIo(AppDatabase& db, FileDialogs& dialogs);

    // --- JSON bundles ---

    ExportResult exportCharactersJson(const std::vector<Character>& characters);
    // Takes along the member rows of the exported campaigns.
    ExportResult exportCampaignsJson(const std::vector<Campaign>& campaigns);
    ExportResult exportNpcsJson(const std::vector<Npc>& npcs);

    // The bundle object. A stored document that is not JSON is embedded as its stored text
    // (a JSON string) and named in `problems`.
    Json bundle(const std::vector<Character>& characters = {}, const std::vector<Campaign>& campaigns = {},
                const std::vector<CampaignMember>& members = {}, const std::vector<Npc>& npcs = {},
                QStringList* problems = nullptr) const;
    // Asks where to save, then writes the bundle with two-space indentation.
    std::optional<QString> saveJson(const Json& bundle, const QString& suggestedName);

    // --- Markdown notes archive ---

    ExportResult exportObsidianZip(const std::vector<Campaign>& campaigns,
                                   const std::vector<Character>& characters, const std::vector<Npc>& npcs);
    // The archive's entries, in order: entry name to note text.
    std::vector<std::pair<QString, QString>> archiveEntries(const std::vector<Campaign>& campaigns,
                                                            const std::vector<Character>& characters,
                                                            const std::vector<Npc>& npcs,
                                                            QStringList* problems = nullptr) const;
    // The ZIP file holding the entries, built in memory. Entry names are marked as UTF-8.
    QByteArray zipBytes(const std::vector<std::pair<QString, QString>>& entries) const;

    // A file-name-safe form of a name; never empty, never "." or "..", no path separators.
    static QString slug(const QString& text);
    // The path itself when unused, else the first free "stem-2.ext", "stem-3.ext", ...
    static QString uniquePath(const std::set<QString>& used, const QString& path);
    static QString characterMarkdown(const Character& character, const SheetData& sheet);
    static QString npcMarkdown(const Npc& npc);
    static QString campaignMarkdown(const Campaign& campaign);
    static QString readmeMarkdown();

    // --- Import ---

    // Asks for a file, then imports it; cancelled when the dialog was.
    ImportResult importFromFile();
    // Reads the file as UTF-8 text and imports it.
    ImportResult importFile(const QString& path);
    // Imports every record of a bundle as a new copy with new identifiers. JSON of another
    // shape (not an object, or an object without lists of records) imports nothing. A
    // backup of unsent changes (see unsent_changes.h) taken from the account signed in now
    // is put back instead: its changes return under their own identifiers and are queued
    // again, and its other records, which the server already holds, are not copied.
    ImportResult importText(const QString& text);

    // Deeper documents are refused on import and embedded as text on export: writing JSON
    // recurses once per level.
    static constexpr int maxImportNesting = 512;
    static constexpr int maxEmbeddedNesting = 500;
    // True when brackets nest deeper than `limit` outside strings.
    static bool nestedDeeperThan(const QByteArray& utf8, int limit);

private:
    ExportResult exportBundle(const Json& bundle, const QStringList& problems, const QString& suggestedName);
    // Writes through a temporary file that replaces the target only when complete and on
    // the disk (disk_sync::replaceFile).
    static void writeFileSafely(const QString& path, const QByteArray& bytes);
    int importBundle(const Json& root);

    AppDatabase& m_db;
    FileDialogs& m_dialogs;
};

} // namespace rurevuru
