/*
 * Turns characters, NPCs and campaigns into Markdown notes and packs them into a ZIP for a notes
 * vault. exportObsidianZip drives it: archiveEntries pairs a path with a text for each note,
 * zipBytes packs the pairs in memory, and only then is the user asked where to save. slug and
 * uniquePath keep entry names usable and apart, except that campaigns with the same folder name
 * share a note. A character whose sheet cannot be parsed is named in a problems list, while libzip
 * failures are thrown as JsonIoError.
 */
#include "data/formats/json_io.h"

#include "data/sheet/sheet_data.h"
#include "data/store/connection.h"
#include "platform/file_dialogs.h"

#include <QChar>
#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <zip.h>

namespace rurevuru {
namespace {

const QString zipDialogTitle = QStringLiteral("Export Obsidian vault ZIP");
const QString zipExtension = QStringLiteral(".zip");
const QString noNotes = QStringLiteral("_No notes._");
// Stands in for an AC or HP that the card lacks or holds as null.
const QString none = QStringLiteral("\u2014");

// Only an empty name gets the fallback. A name of spaces counts as given, and slug later turns it
// into "item" for the path.
QString orDefault(const QString& name, const QString& fallback)
{
    return name.isEmpty() ? fallback : name;
}

// The value's text form, or nothing for a missing or null value.
std::optional<QString> presentText(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// A card member that may be written under either of two keys.
std::optional<QString> cardValue(const Json& card, std::string_view key, std::string_view olderKey)
{
    // A null under the first key counts as absent, so {"ac": null, "armor_class": 15} gives 15.
    // Any other value under the first key wins.
    if (std::optional<QString> value = presentText(json::member(card, key)))
        return value;
    return presentText(json::member(card, olderKey));
}

// A card nested deeper than maxEmbeddedNesting is not parsed at all: it yields an empty object, so
// its note still appears, with dashes for AC and HP and the no-notes line.
Json npcCard(const QString& stored)
{
    const QByteArray utf8 = stored.toUtf8();
    if (JsonIo::nestedDeeperThan(utf8, JsonIo::maxEmbeddedNesting))
        return Json::object();
    return json::readObject(stored);
}

// One overload per place libzip keeps its errors: a zip_error_t of its own, or the one inside an
// archive. The text is copied into the exception, so the caller may release the libzip object
// afterwards.
struct ZipArchiveError
{
    static JsonIoError from(zip_error_t* error)
    {
        return JsonIoError(std::string("Could not build the ZIP archive: ") + zip_error_strerror(error));
    }
    static JsonIoError from(zip_t* archive) { return from(zip_get_error(archive)); }
};

// Reads back what libzip wrote into an in-memory source.
QByteArray sourceBytes(zip_source_t* source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0)
        throw ZipArchiveError::from(zip_source_error(source));
    // The size may be used only when libzip marks it as filled in. From here on the source is
    // open, so each way out closes it.
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_source_close(source);
        throw ZipArchiveError::from(zip_source_error(source));
    }
    // Left uninitialized because the read below must fill all of it: a short read is treated as a
    // failure, so no unset bytes are returned.
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        throw ZipArchiveError::from(zip_source_error(source));
    return bytes;
}

} // namespace

// Each run of whitespace becomes one hyphen and characters that file systems reject are dropped,
// so " Red  Fox? " gives "Red-Fox".
QString JsonIo::slug(const QString& text)
{
    static const QString deleted = QStringLiteral("<>:\"/\\|?*");
    QString kept;
    const QString trimmed = text.trimmed();
    kept.reserve(trimmed.size());
    bool inSpace = false;
    for (const QChar c : trimmed) {
        // Tested before the control characters below, so a tab or line break becomes a hyphen
        // instead of vanishing.
        if (c.isSpace()) {
            if (!inSpace)
                kept += QLatin1Char('-');
            inSpace = true;
            continue;
        }
        // Control characters would make names that cannot be typed or that end early.
        if (deleted.contains(c) || c.category() == QChar::Other_Control)
            continue;
        // Only a kept character ends a whitespace run. In "a / b" the dropped slash does not, so
        // the result is "a-b" and not "a--b".
        kept += c;
        inSpace = false;
    }
    // "." and ".." would name the folder itself or its parent once unzipped.
    if (kept.isEmpty() || kept == QStringLiteral(".") || kept == QStringLiteral(".."))
        return QStringLiteral("item");
    return kept;
}

// With "NPCs/Bob.md" taken it tries "NPCs/Bob-2.md", then "NPCs/Bob-3.md". The set is only read:
// the caller must insert the returned path before asking for the next one.
QString JsonIo::uniquePath(const std::set<QString>& used, const QString& path)
{
    if (!used.count(path))
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? path : path.left(dot);
    const QString extension = dot < 0 ? QString() : path.mid(dot);
    for (qint64 n = 2;; ++n) {
        QString candidate = stem + QLatin1Char('-') + QString::number(n) + extension;
        if (!used.count(candidate))
            return candidate;
    }
}

// The folder names listed here repeat those that archiveEntries puts in its paths, so a change to
// one needs the other.
QString JsonIo::readmeMarkdown()
{
    return QStringLiteral("# Rurevuru \u2192 Obsidian\n"
                          "\n"
                          "Unzip this folder into your vault (or open it as a vault).\n"
                          "\n"
                          "- `Characters/` \u2014 player character sheets as Markdown\n"
                          "- `NPCs/` \u2014 lite NPC cards\n"
                          "- `Campaigns/` \u2014 campaign overview notes\n"
                          "\n"
                          "Start here, then follow links between notes.\n");
}

QString JsonIo::characterMarkdown(const Character& character, const SheetData& sheet)
{
    // The accessors below are called on a copy, not on the caller's const sheet.
    SheetData copy = sheet;
    const QString notes = sheet::readText(json::member(copy.notes(), "text")).trimmed();
    QString text;
    text += QStringLiteral("# ") + orDefault(character.name, QStringLiteral("Character")) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("- **Class:** ") + copy.classLine() + QLatin1Char('\n');
    text += QStringLiteral("- **Level:** ") + QString::number(copy.level()) + QLatin1Char('\n');
    text += QStringLiteral("- **Race:** ") + copy.raceLine() + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("## Notes\n");
    text += QLatin1Char('\n');
    text += (notes.isEmpty() ? noNotes : notes) + QLatin1Char('\n');
    return text;
}

QString JsonIo::npcMarkdown(const Npc& npc)
{
    const Json card = npcCard(npc.dataJson);
    const std::optional<QString> ac = cardValue(card, "ac", "armor_class");
    const std::optional<QString> hp = cardValue(card, "hp", "hit_points");
    const QString notes = presentText(json::member(card, "notes")).value_or(QString()).trimmed();
    QString text;
    text += QStringLiteral("# ") + orDefault(npc.name, QStringLiteral("NPC")) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("- **Type:** ") +
            (npc.isLite ? QStringLiteral("Lite NPC") : QStringLiteral("NPC sheet")) + QLatin1Char('\n');
    text += QStringLiteral("- **AC:** ") + ac.value_or(none) + QLatin1Char('\n');
    text += QStringLiteral("- **HP:** ") + hp.value_or(none) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("## Notes\n");
    text += QLatin1Char('\n');
    text += (notes.isEmpty() ? noNotes : notes) + QLatin1Char('\n');
    return text;
}

QString JsonIo::campaignMarkdown(const Campaign& campaign)
{
    QString text;
    text += QStringLiteral("# ") + orDefault(campaign.name, QStringLiteral("Campaign")) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("## Notes\n");
    text += QLatin1Char('\n');
    // Trimming only decides whether there are notes. Those of a campaign are written as stored,
    // unlike the trimmed ones of characters and NPCs.
    text += (campaign.notes.trimmed().isEmpty() ? noNotes : campaign.notes) + QLatin1Char('\n');
    return text;
}

std::vector<std::pair<QString, QString>> JsonIo::archiveEntries(const std::vector<Campaign>& campaigns,
                                                                const std::vector<Character>& characters,
                                                                const std::vector<Npc>& npcs,
                                                                QStringList* problems) const
{
    std::vector<std::pair<QString, QString>> entries;
    // Paths taken so far by the README, characters and NPCs. Campaigns are matched against the
    // entries themselves instead.
    std::set<QString> used;
    entries.emplace_back(QStringLiteral("README.md"), readmeMarkdown());
    used.insert(entries.back().first);

    for (const Character& character : characters) {
        // NPCs and archived characters are left out by choice, so they are not reported as
        // problems.
        if (character.isNpc || character.isArchived)
            continue;
        std::optional<SheetData> sheet;
        try {
            sheet = SheetData::decode(character.sheetJson);
        } catch (const JsonParseError&) {
            // Made-up class and level lines would be worse than no note.
            if (problems) {
                problems->append(
                    QStringLiteral("Character \"%1\": the stored sheet is not valid JSON, so its "
                                   "note was left out.")
                        .arg(character.name));
            }
            continue;
        }
        // The fallback is applied before slug, so a nameless character becomes "Character.md" and
        // not "item.md".
        const QString name = slug(orDefault(character.name, QStringLiteral("Character")));
        const QString path = uniquePath(used, QStringLiteral("Characters/") + name + QStringLiteral(".md"));
        used.insert(path);
        entries.emplace_back(path, characterMarkdown(character, *sheet));
    }

    for (const Npc& npc : npcs) {
        const QString name = slug(orDefault(npc.name, QStringLiteral("NPC")));
        const QString path = uniquePath(used, QStringLiteral("NPCs/") + name + QStringLiteral(".md"));
        used.insert(path);
        entries.emplace_back(path, npcMarkdown(npc));
    }

    for (const Campaign& campaign : campaigns) {
        const QString name = slug(orDefault(campaign.name, QStringLiteral("Campaign")));
        // Names that differ only in what slug evens out meet here: "Red Fox" and "Red  Fox" both
        // give "Campaigns/Red-Fox/Overview.md".
        const QString path = QStringLiteral("Campaigns/") + name + QStringLiteral("/Overview.md");
        // Campaigns sharing a folder name share one note: the later one's text, in the
        // earlier one's place.
        auto existing = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& entry) { return entry.first == path; });
        if (existing != entries.end())
            existing->second = campaignMarkdown(campaign);
        else
            entries.emplace_back(path, campaignMarkdown(campaign));
    }
    return entries;
}

QByteArray JsonIo::zipBytes(const std::vector<std::pair<QString, QString>>& entries) const
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty source in memory that libzip can write the archive into, so no file is involved
    // yet.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        // The message is taken before zip_error_fini, which releases what it is read from.
        const JsonIoError failure = ZipArchiveError::from(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        // libzip takes over the source only when opening succeeds, so after a failure it is still
        // ours to free.
        zip_source_free(buffer);
        const JsonIoError failure = ZipArchiveError::from(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    // The buffer outlives the archive so that the finished bytes can be read from it.
    zip_source_keep(buffer);
    // Owns the extra reference just taken and drops it on each way out, thrown errors included.
    // The archive's own reference goes with zip_close or zip_discard.
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);

    // libzip reads entry data only when the archive is closed: it must stay alive till then.
    std::vector<QByteArray> names;
    std::vector<QByteArray> texts;
    names.reserve(entries.size());
    texts.reserve(entries.size());
    // libzip wants whole seconds, and one stamp is shared by all entries.
    const std::time_t stamp = std::time_t(store::clock(m_db).utcNow().millisSinceEpoch() / 1000);
    for (const auto& [path, text] : entries) {
        names.push_back(path.toUtf8());
        texts.push_back(text.toUtf8());
        // The last argument, 0, tells libzip not to free the bytes: they stay owned by texts.
        zip_source_t* data =
            zip_source_buffer(archive, texts.back().constData(), zip_uint64_t(texts.back().size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, names.back().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                 : -1;
        // Covers both a source that could not be made and an entry that could not be added. In the
        // second case the source was not taken over and must be freed here.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            // Read before zip_discard, which frees the archive together with its error.
            const JsonIoError failure = ZipArchiveError::from(archive);
            zip_discard(archive);
            throw failure;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), stamp, 0);
    }
    // The entries are read, compressed and written here, so their errors can surface this late. A
    // failed close leaves the archive open, hence the discard.
    if (zip_close(archive) < 0) {
        const JsonIoError failure = ZipArchiveError::from(archive);
        zip_discard(archive);
        throw failure;
    }
    return sourceBytes(buffer);
}

ExportResult JsonIo::exportObsidianZip(const std::vector<Campaign>& campaigns,
                                       const std::vector<Character>& characters, const std::vector<Npc>& npcs)
{
    ExportResult result;
    QStringList problems;
    // Built before the dialog opens, so a failure to pack is thrown before the user is asked for a
    // name.
    const QByteArray bytes = zipBytes(archiveEntries(campaigns, characters, npcs, &problems));
    QString stamp = store::clock(m_db).utcNow().toIso();
    // Colons are not allowed in file names everywhere. From a stamp like yyyy-MM-ddTHH:mm:ss the
    // first 15 characters left are the date, the T, the hours and the minutes.
    stamp.remove(QLatin1Char(':'));
    stamp.remove(QLatin1Char('.'));
    const QString suggested = QStringLiteral("rurevuru-obsidian-") + stamp.left(15) + zipExtension;
    result.path = m_dialogs.saveFile(zipDialogTitle, suggested, QStringList{QStringLiteral("zip")});
    if (!result.path)
        return result;
    // The dialog's answer may lack the ending. The completed path is also the one reported back in
    // the result.
    if (!result.path->endsWith(zipExtension))
        *result.path += zipExtension;
    writeFileSafely(*result.path, bytes);
    result.problems = problems;
    return result;
}

} // namespace rurevuru
