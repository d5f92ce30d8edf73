/*
 * Writes characters, campaigns or NPCs to a JSON bundle that the import reads back, and words an
 * import's result for the user. Each export call gathers its records, bundle() turns them into one
 * root object through the per-record helpers, and exportBundle() passes that to saveJson(), which
 * asks for a place and writes the file. A problem list goes down the same path by pointer:
 * embeddedDocument() adds to it, and it reaches the caller only together with a saved path. A
 * cancelled dialog gives a result without a path, while a failed write throws JsonIoError.
 */
#include "data/formats/json_io.h"

#include "data/files/disk_sync.h"
#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "platform/file_dialogs.h"

#include <set>
#include <string_view>

namespace rurevuru {
namespace {

const QString jsonDialogTitle = QStringLiteral("Export Rurevuru JSON");
const QString jsonExtension = QStringLiteral(".json");
// Names the program that wrote a bundle; readers ignore it.
constexpr const char* bundleSource = "rurevuru-desktop";

Json textValue(const QString& text)
{
    return Json(text.toStdString());
}

// An absent value becomes null, not an empty text; the import reads null as a reference to nothing
// and leaves it unset.
Json optionalText(const std::optional<QString>& text)
{
    return text ? textValue(*text) : Json(nullptr);
}

// A stored document goes into the bundle as JSON. One that is not JSON (or is nested too
// deeply to write back) goes in as its stored text, so that one damaged row does not cost
// the whole backup; the import stores such a text unchanged.
Json embeddedDocument(const QString& stored, const QString& problem, QStringList* problems)
{
    const QByteArray utf8 = stored.toUtf8();
    // The nesting is measured on the raw bytes before parsing, so a text that is too deep never
    // reaches the parser. The view passed to the parser borrows these bytes, so utf8 has to stay
    // alive until it returns.
    if (!JsonIo::nestedDeeperThan(utf8, JsonIo::maxEmbeddedNesting)) {
        if (std::optional<Json> value =
                json::tryParse(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
            return std::move(*value);
    }
    // The list may be null when the caller does not want the problems; the text is embedded the
    // same way.
    if (problems)
        problems->append(problem);
    return Json(utf8.toStdString());
}

QString notJsonProblem(const QString& kind, const QString& name, const QString& document)
{
    // The three values go in with one arg() call, so a record name that itself contains "%3" is
    // not taken for a placeholder, as it would be with chained calls.
    return QStringLiteral("%1 \"%2\": the stored %3 is not valid JSON and was exported as its stored text.")
        .arg(kind, name, document);
}

Json characterObject(const Character& character, QStringList* problems)
{
    Json object = Json::object();
    object["uuid"] = textValue(character.uuid);
    object["name"] = textValue(character.name);
    // The flags must reach the bundle as JSON booleans: the import counts only a literal true as
    // set, so a 1 here would be read back as false.
    object["is_npc"] = character.isNpc;
    object["is_favorite"] = character.isFavorite;
    object["is_archived"] = character.isArchived;
    object["sheet_json"] = embeddedDocument(
        character.sheetJson,
        notJsonProblem(QStringLiteral("Character"), character.name, QStringLiteral("sheet")), problems);
    // When the record carries an unparsed time text, that text wins over the Timestamp, so it
    // leaves exactly as it is held instead of being replaced by the parsed field's value.
    object["created_at"] = textValue(character.createdAtUnparsed.value_or(character.createdAt.toIso()));
    object["updated_at"] = textValue(character.updatedAtUnparsed.value_or(character.updatedAt.toIso()));
    return object;
}

Json campaignObject(const Campaign& campaign, QStringList* problems)
{
    Json object = Json::object();
    object["uuid"] = textValue(campaign.uuid);
    object["name"] = textValue(campaign.name);
    object["notes"] = textValue(campaign.notes);
    object["data_json"] = embeddedDocument(
        campaign.dataJson,
        notJsonProblem(QStringLiteral("Campaign"), campaign.name, QStringLiteral("hub document")), problems);
    object["created_at"] = textValue(campaign.createdAtUnparsed.value_or(campaign.createdAt.toIso()));
    object["updated_at"] = textValue(campaign.updatedAtUnparsed.value_or(campaign.updatedAt.toIso()));
    return object;
}

Json memberObject(const CampaignMember& member)
{
    Json object = Json::object();
    // A member has no identifier of its own in the bundle. The import maps campaign_uuid through
    // the same table as the campaigns' uuid, so both must be written in the same form for the
    // member to follow its campaign.
    object["campaign_uuid"] = textValue(member.campaignUuid);
    object["character_uuid"] = optionalText(member.characterUuid);
    object["display_name"] = textValue(member.displayName);
    object["role"] = textValue(member.role);
    return object;
}

Json npcObject(const Npc& npc, QStringList* problems)
{
    Json object = Json::object();
    object["uuid"] = textValue(npc.uuid);
    object["name"] = textValue(npc.name);
    // The default is the reverse of the character flags: the import treats an NPC as lite unless
    // it finds a literal false, so a missing key would turn a full NPC into a lite one.
    object["is_lite"] = npc.isLite;
    object["character_uuid"] = optionalText(npc.characterUuid);
    object["data_json"] = embeddedDocument(
        npc.dataJson, notJsonProblem(QStringLiteral("NPC"), npc.name, QStringLiteral("card")), problems);
    object["created_at"] = textValue(npc.createdAtUnparsed.value_or(npc.createdAt.toIso()));
    object["updated_at"] = textValue(npc.updatedAtUnparsed.value_or(npc.updatedAt.toIso()));
    return object;
}

// A single record gives the file its own name; several records, or none, take the fixed name in
// `many`. The size test also keeps front() from being called on an empty list.
template <typename Record> QString suggestedName(const std::vector<Record>& items, const QString& many)
{
    return items.size() == 1 ? JsonIo::slug(items.front().name) + jsonExtension : many;
}

} // namespace

JsonIo::JsonIo(AppDatabase& db, FileDialogs& dialogs) : m_db(db), m_dialogs(dialogs) {}

QString ImportResult::message() const
{
    if (cancelled)
        return QString();
    // An error's first line is for the user; what follows it is detail for the developer log.
    if (failed())
        return error.section(QLatin1Char('\n'), 0, 0);
    QStringList parts;
    if (restored > 0)
        parts << (restored == 1 ? QStringLiteral("Brought back 1 unsent change")
                                : QStringLiteral("Brought back %1 unsent changes").arg(restored));
    if (imported > 0) {
        QString copies = imported == 1 ? QStringLiteral("Imported 1 record (copy)")
                                       : QStringLiteral("Imported %1 records (copies)").arg(imported);
        // The first few by name, since nothing else tells a copy from its original.
        constexpr qsizetype named = 3;
        constexpr qsizetype longest = 40;
        QStringList shown;
        // mid() stops at the end of a shorter list. A name of 40 UTF-16 units is shown whole,
        // while one of 41 is cut to 40 plus an ellipsis.
        for (const QString& name : copyNames.mid(0, named))
            shown << QLatin1Char('"') + (name.size() <= longest ? name : name.left(longest) + QChar(0x2026)) +
                         QLatin1Char('"');
        if (!shown.isEmpty()) {
            copies += QStringLiteral(": ") + shown.join(QStringLiteral(", "));
            // The rest is counted from imported, not from copyNames: 5 imported with three names
            // shown ends in "and 2 more", and 3 imported adds nothing.
            if (imported > shown.size())
                copies += QStringLiteral(" and %1 more").arg(imported - shown.size());
        }
        parts << copies;
    }
    if (parts.isEmpty())
        return QStringLiteral("Nothing was imported.");
    return parts.join(QStringLiteral("; "));
}

bool JsonIo::nestedDeeperThan(const QByteArray& utf8, int limit)
{
    return json::nestedDeeperThan(std::string_view(utf8.constData(), std::size_t(utf8.size())), limit);
}

// The records are written in the order given, and the problems of all lists are appended to the
// one list passed in.
Json JsonIo::bundle(const std::vector<Character>& characters, const std::vector<Campaign>& campaigns,
                    const std::vector<CampaignMember>& members, const std::vector<Npc>& npcs,
                    QStringList* problems) const
{
    Json characterList = Json::array();
    for (const Character& character : characters)
        characterList.push_back(characterObject(character, problems));
    Json campaignList = Json::array();
    for (const Campaign& campaign : campaigns)
        campaignList.push_back(campaignObject(campaign, problems));
    Json memberList = Json::array();
    for (const CampaignMember& member : members)
        memberList.push_back(memberObject(member));
    Json npcList = Json::array();
    for (const Npc& npc : npcs)
        npcList.push_back(npcObject(npc, problems));

    Json root = Json::object();
    root["exported_at"] = textValue(m_db.clock().localNow().toIso());
    root["version"] = 1;
    root["source"] = bundleSource;
    root["characters"] = std::move(characterList);
    root["campaigns"] = std::move(campaignList);
    root["campaign_members"] = std::move(memberList);
    root["npcs"] = std::move(npcList);
    // No such records are passed in, so these lists are always empty; an empty list imports as no
    // records.
    root["calendar_sessions"] = Json::array();
    root["homebrew_entries"] = Json::array();
    root["entity_pins"] = Json::array();
    return root;
}

ExportResult JsonIo::exportCharactersJson(const std::vector<Character>& characters)
{
    QStringList problems;
    const Json document = bundle(characters, {}, {}, {}, &problems);
    return exportBundle(document, problems,
                        suggestedName(characters, QStringLiteral("rurevuru-characters.json")));
}

ExportResult JsonIo::exportCampaignsJson(const std::vector<Campaign>& campaigns)
{
    // Members are fetched together and filtered against this set, so those of campaigns outside
    // the export stay out. An empty selection therefore exports no members.
    std::set<QString> exported;
    for (const Campaign& campaign : campaigns)
        exported.insert(campaign.uuid);
    std::vector<CampaignMember> members;
    for (CampaignMember& member : m_db.allMembers()) {
        if (exported.count(member.campaignUuid))
            members.push_back(std::move(member));
    }
    QStringList problems;
    const Json document = bundle({}, campaigns, members, {}, &problems);
    return exportBundle(document, problems,
                        suggestedName(campaigns, QStringLiteral("rurevuru-campaigns.json")));
}

ExportResult JsonIo::exportNpcsJson(const std::vector<Npc>& npcs)
{
    QStringList problems;
    const Json document = bundle({}, {}, {}, npcs, &problems);
    return exportBundle(document, problems, suggestedName(npcs, QStringLiteral("rurevuru-npcs.json")));
}

ExportResult JsonIo::exportBundle(const Json& bundle, const QStringList& problems,
                                  const QString& suggestedName)
{
    ExportResult result;
    result.path = saveJson(bundle, suggestedName);
    // Without a path nothing was written, so the problems are dropped rather than reported for a
    // file that does not exist.
    if (result.path)
        result.problems = problems;
    return result;
}

std::optional<QString> JsonIo::saveJson(const Json& bundle, const QString& suggestedName)
{
    // Built before the dialog opens, so a bundle that cannot be written fails before the
    // user picks a place for it.
    const std::string text = json::dumpPretty(bundle);
    std::optional<QString> path =
        m_dialogs.saveFile(jsonDialogTitle, suggestedName, QStringList{QStringLiteral("json")});
    if (!path)
        return std::nullopt;
    // "party" becomes "party.json". The path is changed in place, so the caller is given the name
    // the file was really written under.
    if (!path->endsWith(jsonExtension))
        *path += jsonExtension;
    writeFileSafely(*path, QByteArray::fromStdString(text));
    return path;
}

void JsonIo::writeFileSafely(const QString& path, const QByteArray& bytes)
{
    // An export is often written just before the user deletes what it holds: it is on the
    // disk, whole, before success is reported.
    QString reason;
    // Throwing here keeps saveJson() from returning a path, so a failed write can't be mistaken
    // for a finished export or a cancelled dialog.
    if (!disk_sync::replaceFile(path, bytes, std::nullopt, &reason))
        throw JsonIoError(QStringLiteral("Could not write %1: %2").arg(path, reason).toStdString());
}

} // namespace rurevuru
