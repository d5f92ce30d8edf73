#include "data/formats/json_io.h"

#include "data/backup/install_key.h"
#include "data/backup/unsent_changes_replay.h"
#include "data/formats/json_import_steps.h"
#include "data/json/json_input.h"
#include "data/store/app_database.h"
#include "data/store/app_database_savepoint.h"
#include "data/store/schema.h"
#include "platform/file_dialogs.h"
#include "platform/uuid_source.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace rurevuru {
namespace {

const QString importDialogTitle = QStringLiteral("Import Rurevuru JSON");

// The lists a bundle may hold, in the order they are imported.
struct SectionKeys
{
    std::string_view key;
    std::string_view alias; // read when the key is missing or null
    const char* noun;       // for messages, plural
};

constexpr SectionKeys charactersSection{"characters", {}, "characters"};
constexpr SectionKeys campaignsSection{"campaigns", {}, "campaigns"};
constexpr SectionKeys membersSection{"campaign_members", {}, "campaign members"};
constexpr SectionKeys npcsSection{"npcs", {}, "NPCs"};
constexpr SectionKeys sessionsSection{"calendar_sessions", "sessions", "sessions"};
constexpr SectionKeys homebrewSection{"homebrew_entries", "homebrew", "homebrew entries"};

// The section's list; null when the bundle has none (a value that is not a list counts as none).
const Json& sectionList(const Json& root, const SectionKeys& section)
{
    static const Json none;
    const Json* value = &json::member(root, section.key);
    if (value->is_null() && !section.alias.empty())
        value = &json::member(root, section.alias);
    return value->is_array() ? *value : none;
}

// A text field: the value's text form, or the fallback when it is missing or null.
QString textField(const Json& element, std::string_view key, const QString& fallback = QString())
{
    const Json& value = json::member(element, key);
    return value.is_null() ? fallback : json::textOf(value);
}

// A document field, under its key or its older key: a text is stored as it stands (valid
// JSON or not), any other value as its JSON text, a missing one as an empty object.
QString documentField(const Json& element, std::string_view key, std::string_view olderKey)
{
    const Json* value = &json::member(element, key);
    if (value->is_null())
        value = &json::member(element, olderKey);
    if (value->is_null())
        return QStringLiteral("{}");
    if (value->is_string())
        return json::toQString(value->get_ref<const std::string&>());
    return json::dumpCompactQ(*value);
}

bool isTrue(const Json& value)
{
    return value.is_boolean() && value.get<bool>();
}

bool isFalse(const Json& value)
{
    return value.is_boolean() && !value.get<bool>();
}

// Old identifier text to the new identifier of this import, shared by every section so
// that references follow the records they name.
class IdentifierMap
{
public:
    explicit IdentifierMap(UuidSource& uuids) : m_uuids(uuids) {}

    QString identifier(const Json& value)
    {
        const QString old = value.is_null() ? QString() : json::textOf(value);
        if (old.isEmpty())
            return m_uuids.newUuid();
        auto found = m_map.find(old);
        if (found == m_map.end())
            found = m_map.emplace(old, m_uuids.newUuid()).first;
        return found->second;
    }

    // An empty reference names nothing, so it stays empty rather than pointing nowhere.
    std::optional<QString> reference(const Json& value)
    {
        if (value.is_null() || json::textOf(value).isEmpty())
            return std::nullopt;
        return identifier(value);
    }

private:
    UuidSource& m_uuids;
    std::map<QString, QString> m_map;
};

// Two records of one list with the same identifier would become one new identifier, and
// the second would collide with the first.
std::optional<QString> duplicateIdentifier(const Json& root)
{
    for (const SectionKeys* section :
         {&charactersSection, &campaignsSection, &npcsSection, &sessionsSection, &homebrewSection}) {
        std::set<QString> seen;
        for (const Json& element : sectionList(root, *section)) {
            if (!element.is_object())
                continue;
            const Json& uuid = json::member(element, "uuid");
            const QString text = uuid.is_null() ? QString() : json::textOf(uuid);
            if (!text.isEmpty() && !seen.insert(text).second) {
                return QStringLiteral(
                           "The file holds two %1 with the identifier \"%2\". Nothing was imported.")
                    .arg(QString::fromLatin1(section->noun), text);
            }
        }
    }
    return std::nullopt;
}

QString parserMessage(const JsonParseError& error)
{
    QString text = QString::fromUtf8(error.what());
    // The parser's own prefix ("[json.exception.parse_error.101] ") means nothing to a user.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QStringLiteral("] "));
        if (end >= 0)
            text = text.mid(end + 2);
    }
    return text;
}

// Where the parser stopped, as " (line 70, column 1404)", or nothing when it did not say.
// The rest of its message quotes the file, which can run to a screenful.
QString parserPlace(const JsonParseError& error)
{
    static const QRegularExpression place(QStringLiteral("at line (\\d+), column (\\d+)"));
    const QRegularExpressionMatch match = place.match(QString::fromUtf8(error.what()));
    if (!match.hasMatch())
        return QString();
    return QStringLiteral(" (line %1, column %2)").arg(match.captured(1), match.captured(2));
}

// Imports each object of a list with `one`, which returns the name its record was saved
// under; what is not an object is passed over. Returns how many were imported.
template <typename ImportOne> int importEach(const Json& list, QStringList& names, ImportOne&& one)
{
    int count = 0;
    for (const Json& element : list) {
        if (!element.is_object())
            continue;
        names << one(element);
        ++count;
    }
    return count;
}

// A copied record's row: a new identifier, its name, and this import's time as its creation
// and last change.
RowMap copiedRow(const QString& uuid, const QString& name, const QString& stamp)
{
    RowMap row;
    row["uuid"] = uuid;
    row["name"] = name;
    row["created_at"] = stamp;
    row["updated_at"] = stamp;
    return row;
}

int importCharacters(AppDatabase& db, const Json& list, IdentifierMap& ids, const QString& stamp,
                     QStringList& names)
{
    return importEach(list, names, [&](const Json& element) {
        const QString uuid = ids.identifier(json::member(element, "uuid"));
        const QString name = textField(element, "name", QStringLiteral("Imported"));
        RowMap row = copiedRow(uuid, name, stamp);
        row["is_npc"] = std::int64_t(isTrue(json::member(element, "is_npc")));
        row["is_favorite"] = std::int64_t(isTrue(json::member(element, "is_favorite")));
        row["is_archived"] = std::int64_t(isTrue(json::member(element, "is_archived")));
        row["sheet_json"] = documentField(element, "sheet_json", "sheet");
        db.insertCharacterCopy(row);
        return name;
    });
}

int importCampaigns(AppDatabase& db, const Json& list, IdentifierMap& ids, const QString& stamp,
                    QStringList& names)
{
    return importEach(list, names, [&](const Json& element) {
        const QString uuid = ids.identifier(json::member(element, "uuid"));
        const QString name = textField(element, "name", QStringLiteral("Imported campaign"));
        RowMap row = copiedRow(uuid, name, stamp);
        row["notes"] = textField(element, "notes");
        row["data_json"] = documentField(element, "data_json", "data");
        db.insertCampaignCopy(row);
        return name;
    });
}

// Members stay on this device (the server has no member entity) and are not counted.
void importMembers(AppDatabase& db, const Json& list, IdentifierMap& ids)
{
    for (const Json& element : list) {
        if (!element.is_object())
            continue;
        const QString campaignUuid = ids.identifier(json::member(element, "campaign_uuid"));
        const std::optional<QString> characterUuid = ids.reference(json::member(element, "character_uuid"));
        db.addMember(campaignUuid, textField(element, "display_name", QStringLiteral("Player")),
                     characterUuid, textField(element, "role", QStringLiteral("player")));
    }
}

int importNpcs(AppDatabase& db, const Json& list, IdentifierMap& ids, QStringList& names)
{
    return importEach(list, names, [&](const Json& element) {
        const QString dataJson = documentField(element, "data_json", "data");
        const QString name = textField(element, "name", QStringLiteral("NPC"));
        const bool isLite = !isFalse(json::member(element, "is_lite"));
        const std::optional<QString> characterUuid = ids.reference(json::member(element, "character_uuid"));
        const QString uuid = ids.identifier(json::member(element, "uuid"));
        db.createNpc(name, dataJson, characterUuid, isLite, uuid);
        return name;
    });
}

int importSessions(AppDatabase& db, const Json& list, IdentifierMap& ids, QStringList& names)
{
    return importEach(list, names, [&](const Json& element) {
        const QString uuid = ids.identifier(json::member(element, "uuid"));
        const QString title = textField(element, "title", QStringLiteral("Session"));
        const Timestamp startsAt =
            Timestamp::parse(textField(element, "starts_at")).value_or(db.clock().localNow());
        const QString endText = textField(element, "ends_at").trimmed();
        const std::optional<Timestamp> endsAt = endText.isEmpty() ? std::nullopt : Timestamp::parse(endText);
        const std::optional<QString> campaignUuid = ids.reference(json::member(element, "campaign_uuid"));
        db.createSession(campaignUuid, endsAt, textField(element, "notes"), startsAt, title,
                         textField(element, "gm_notes"), QString(), QString(), uuid);
        return title;
    });
}

int importHomebrew(AppDatabase& db, const Json& list, IdentifierMap& ids, QStringList& names)
{
    return importEach(list, names, [&](const Json& element) {
        const QString dataJson = documentField(element, "data_json", "data");
        const QString uuid = ids.identifier(json::member(element, "uuid"));
        const QString name = textField(element, "name", QStringLiteral("Homebrew"));
        db.addHomebrew(dataJson, textField(element, "kind", QStringLiteral("item")), name,
                       textField(element, "source", QStringLiteral("Homebrew")), uuid);
        return name;
    });
}

int importBundleInto(AppDatabase& db, const Json& root, QStringList& names)
{
    const QString stamp = db.clock().localNow().toIso();
    IdentifierMap ids(db.uuids());
    // Characters and campaigns first, so that what refers to them finds their new identifiers.
    int count = importCharacters(db, sectionList(root, charactersSection), ids, stamp, names);
    count += importCampaigns(db, sectionList(root, campaignsSection), ids, stamp, names);
    importMembers(db, sectionList(root, membersSection), ids);
    count += importNpcs(db, sectionList(root, npcsSection), ids, names);
    count += importSessions(db, sectionList(root, sessionsSection), ids, names);
    count += importHomebrew(db, sectionList(root, homebrewSection), ids, names);
    return count;
}

// Of a backup of the signed-in account that could not be verified, only the records its
// changes save: the rest of the bundle is what the server already holds, and copying it
// would double the account.
Json onlySavedRecords(const Json& root, const unsent_changes::Prepared& unsent)
{
    const std::map<QString, std::set<QString>> saved = unsent.savedRecords();
    const auto kept = [&](const SectionKeys& section, const QString& type, std::string_view column) {
        Json list = Json::array();
        const auto named = saved.find(type);
        if (named == saved.end())
            return list;
        for (const Json& element : sectionList(root, section)) {
            if (element.is_object() && named->second.count(textField(element, column).trimmed()) > 0)
                list.push_back(element);
        }
        return list;
    };
    const QString campaign = QStringLiteral("campaign");
    Json only = Json::object();
    only[std::string(charactersSection.key)] = kept(charactersSection, QStringLiteral("character"), "uuid");
    only[std::string(campaignsSection.key)] = kept(campaignsSection, campaign, "uuid");
    // The members go with the campaigns they sit at.
    only[std::string(membersSection.key)] = kept(membersSection, campaign, "campaign_uuid");
    only[std::string(npcsSection.key)] = kept(npcsSection, QStringLiteral("npc"), "uuid");
    only[std::string(sessionsSection.key)] =
        kept(sessionsSection, QStringLiteral("calendar_session"), "uuid");
    return only;
}

// How many records importing the bundle as copies makes.
int copiesIn(const Json& root)
{
    int count = 0;
    for (const SectionKeys* section :
         {&charactersSection, &campaignsSection, &npcsSection, &sessionsSection, &homebrewSection}) {
        for (const Json& element : sectionList(root, *section))
            count += element.is_object() ? 1 : 0;
    }
    return count;
}

} // namespace

ImportResult JsonIo::importFromFile()
{
    const std::optional<QString> path =
        m_dialogs.openFile(importDialogTitle, QStringList{QStringLiteral("json"), QStringLiteral("xml")});
    if (!path) {
        ImportResult result;
        result.cancelled = true;
        return result;
    }
    return importFile(*path);
}

ImportResult JsonIo::importFile(const QString& path)
{
    return json_import::apply(m_db, json_import::prepareFile(path, json_import::contextOf(m_db)));
}

ImportResult JsonIo::importText(const QString& text)
{
    return json_import::importText(m_db, text);
}

int JsonIo::importBundle(const Json& root)
{
    QStringList names;
    return importBundleInto(m_db, root, names);
}

namespace json_import {
namespace {

PreparedImport refusedPrepared(const QString& error)
{
    PreparedImport prepared;
    prepared.outcome = ImportReport();
    prepared.outcome->error = error;
    return prepared;
}

PreparedImport prepareUtf8(const QByteArray& utf8, const ImportContext& context)
{
    if (QByteArrayView(utf8).trimmed().isEmpty())
        return refusedPrepared(QStringLiteral("The file is empty."));
    if (JsonIo::nestedDeeperThan(utf8, JsonIo::maxImportNesting))
        return refusedPrepared(QStringLiteral("The file is nested too deeply to be a Rurevuru backup."));
    PreparedImport prepared;
    try {
        prepared.root = json::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                    json::inputLimits(std::size_t(utf8.size())));
    } catch (const JsonLimitError& error) {
        return refusedPrepared(QStringLiteral("The file holds more than a Rurevuru backup could: %1.")
                                   .arg(QString::fromUtf8(error.what())));
    } catch (const JsonParseError& error) {
        // One line for the user; the parser's own words, which quote the file, below it.
        return refusedPrepared(QStringLiteral("The file is not valid JSON%1.\n%2")
                                   .arg(parserPlace(error), parserMessage(error)));
    }
    // JSON of another shape holds no records: nothing is imported, which is not a failure.
    if (!prepared.root.is_object()) {
        prepared.outcome = ImportReport();
        return prepared;
    }
    const Json& unsent = json::member(prepared.root, unsent_changes::bundleKey);
    const bool ours = unsent.is_object() && !context.account.isEmpty() &&
                      unsent_changes::accountOf(unsent) == context.account;
    if (ours) {
        prepared.account = context.account;
        // The account's identifier is no secret: only a file this install signed acts as it.
        if (unsent_changes::signatureHolds(unsent, context.installKeys,
                                           json::member(prepared.root, unsent_changes::signatureKey))) {
            prepared.unsent.emplace(unsent);
            // Copies of what the server already holds would only double the account.
            prepared.root = Json::object();
            return prepared;
        }
        prepared.unsignedBackup = true;
        prepared.root = onlySavedRecords(prepared.root, unsent_changes::Prepared(unsent));
    }
    if (const std::optional<QString> duplicate = duplicateIdentifier(prepared.root))
        return refusedPrepared(*duplicate);
    prepared.copies = copiesIn(prepared.root);
    return prepared;
}

} // namespace

ImportContext contextOf(AppDatabase& db)
{
    return ImportContext{unsent_changes::signedInAccount(db), install_key::allOf(db)};
}

PreparedImport prepareFile(const QString& path, const ImportContext& context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusedPrepared(QStringLiteral("The file could not be read: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refusedPrepared(QStringLiteral("The file could not be read: %1").arg(file.errorString()));
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString decoded = decoder(bytes); // the decoder reads when its result is taken
    if (decoder.hasError())
        return refusedPrepared(QStringLiteral("The file is not UTF-8 text."));
    return prepareUtf8(bytes, context);
}

PreparedImport prepareText(const QString& text, const ImportContext& context)
{
    return prepareUtf8(text.toUtf8(), context);
}

ImportReport apply(AppDatabase& store, const PreparedImport& prepared)
{
    if (prepared.outcome)
        return *prepared.outcome;
    ImportReport report;
    report.unsignedBackup = prepared.unsignedBackup;
    // The outbox hook restarts the flush wait and reads the pending count again: once per
    // queued row, that is a count per change, which made a large import quadratic. It is
    // told once, after the import.
    struct HeldHook
    {
        AppDatabase& store;
        std::function<void()> hook = std::exchange(store.onOutboxChanged, nullptr);
        ~HeldHook() { store.onOutboxChanged = hook; }
    } held{store};
    try {
        // The file was read for the account signed in then; another may have signed in since.
        if ((prepared.putsBack() || prepared.unsignedBackup) &&
            unsent_changes::signedInAccount(store) != prepared.account) {
            ImportReport refused;
            refused.error = QStringLiteral("The account signed in is no longer the one this backup was saved "
                                           "for, so nothing was imported.");
            return refused;
        }
        // All or nothing: a failure part way leaves no half-imported backup behind.
        sqlite3* db = store.ready();
        const int changesBefore = sqlite3_total_changes(db);
        Savepoint savepoint(db, "json_import");
        if (prepared.unsent) {
            unsent_changes::Outcome outcome = unsent_changes::replay(store, *prepared.unsent);
            report.restored = outcome.restored;
            report.keptNewer = outcome.keptNewer;
            report.stayedDeleted = outcome.stayedDeleted;
            report.notApplied = std::move(outcome.notApplied);
        } else {
            report.imported = importBundleInto(store, prepared.root, report.copyNames);
        }
        // A backup may hold anything; announced once, when the import commits.
        if (sqlite3_total_changes(db) != changesBefore) {
            // Nothing a pull applied before is known to hold after it.
            schema::forgetPullMemory(db);
            store.notify();
        }
        savepoint.release();
        if (held.hook && (report.restored > 0 || report.imported > 0))
            held.hook();
    } catch (const std::exception& error) {
        ImportReport failed;
        failed.error = QStringLiteral("The import failed and was undone, so nothing was imported: %1")
                           .arg(QString::fromUtf8(error.what()));
        return failed;
    }
    return report;
}

ImportReport importText(AppDatabase& db, const QString& text)
{
    return apply(db, prepareText(text, contextOf(db)));
}

} // namespace json_import

QString ImportReport::message() const
{
    QString text = ImportResult::message();
    if (cancelled || failed())
        return text;
    QStringList kept;
    if (keptNewer > 0)
        kept << (keptNewer == 1 ? QStringLiteral("kept 1 record as it is because it is newer here")
                                : QStringLiteral("kept %1 records as they are because they are newer here")
                                      .arg(keptNewer));
    if (stayedDeleted > 0)
        kept << (stayedDeleted == 1
                     ? QStringLiteral(
                           "1 record stayed deleted because it was deleted after this backup was made")
                     : QStringLiteral("%1 records stayed deleted because they were deleted after this backup "
                                      "was made")
                           .arg(stayedDeleted));
    if (!kept.isEmpty()) {
        const QString said = kept.join(QStringLiteral("; "));
        text = restored > 0 ? text + QStringLiteral("; ") + said
                            : said.left(1).toUpper() + said.mid(1) + QLatin1Char('.');
    }
    if (unsignedBackup)
        text =
            QStringLiteral("This backup of unsent changes could not be verified as written by this install "
                           "(it was changed, or comes from another install), so its changes were not "
                           "brought back and the records they save were imported as copies. ") +
            text;
    if (!notApplied.isEmpty()) {
        constexpr qsizetype named = 3;
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        text += notApplied.size() == 1
                    ? QStringLiteral(" 1 could not be applied: %1.").arg(notApplied.front())
                    : QStringLiteral(" %1 could not be applied: %2%3.")
                          .arg(notApplied.size())
                          .arg(notApplied.mid(0, named).join(QStringLiteral("; ")),
                               notApplied.size() > named ? QStringLiteral("; \u2026") : QString());
    }
    return text;
}

} // namespace rurevuru
