#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"
#include "data/store/sqlite_statement.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rurevuru {

class AppDatabase;
class AppSupportFolder;

// Turns the waiting outbox rows into the one object a push sends. The outbox holds only
// keys, so every entity is read again here and the server gets its newest local state.
// Made for one push and dropped.
class PushSync
{
public:
    // Map images larger than this are sent without their picture.
    static constexpr std::int64_t maxInlineImageBytes = 15 * 1024 * 1024;

    // `attachmentsFolder` is where the campaign hub keeps the map images picked on this
    // device; only files inside it are ever read and uploaded. Empty: none are.
    PushSync(AppDatabase& db, QString attachmentsFolder);
    PushSync(AppDatabase& db, const AppSupportFolder& folder);

    // <application-support folder>/rurevuru/attachments; empty when there is no folder.
    static QString attachmentsFolderOf(const AppSupportFolder& folder);

    // Rows oldest first, as pendingOutbox gives them. Throws on a failed database or file
    // read; an entity that no longer exists is not a failure (its row gets no entry).
    // The push's body: the payload's compact text ("{}" when nothing is left to send). The
    // stored documents (sheets, NPC data, session links) are copied into it as they are
    // stored whenever that is what a parse and a dump would give (json::appendCompactCopy),
    // and are parsed and dumped otherwise. `entries`, when given, is set to the number of
    // entries of its lists (the pins among them), which a push may carry only so many of.
    std::string encodePayload(const std::vector<RowMap>& rows, const std::optional<Json>& appearance,
                              int* entries = nullptr);
    // The same payload as a value.
    Json buildPayload(const std::vector<RowMap>& rows, const std::optional<Json>& appearance);

    // The stored hub document with local map images inlined and the campaign's encounters
    // under "encounters"; the stored text itself is left alone.
    Json campaignHubForPush(const QString& hubText, const QString& campaignUuid);
    Json encountersForCampaign(const QString& campaignUuid);
    Json mapWithImageBytes(Json map) const;
    // The file an image reference names, when it is a file inside the attachments folder
    // (links resolved); nothing for addresses and for every path outside it.
    std::optional<QString> localMapPath(const QString& reference) const;
    // The same for any attachments folder; network paths are refused before any look.
    static std::optional<QString> localMapPathIn(const QString& reference, const QString& attachmentsFolder);

    // The decoded value; an empty object for text that is not JSON and for JSON null.
    static Json decodeJson(const QString& text);

    // The key a push reply refuses a row by: "appearance:account", "pins:all" and
    // "pins_timer:account" for those types, the identifier alone for the others.
    static QString rowKey(const RowMap& row);
    static std::int64_t rowId(const RowMap& row);

    std::optional<Campaign> campaignByUuid(const QString& uuid);
    // The record, and the row's archived flag, which the record does not carry.
    std::optional<std::pair<Npc, bool>> npcByUuid(const QString& uuid);
    std::optional<CalendarSession> sessionByUuid(const QString& uuid);
    std::optional<Contact> contactByUuid(const QString& uuid);

private:
    struct Lists;
    class EntryWriter;

    void addEntityRow(Lists& lists, const QString& type, const QString& key, const QString& op);
    bool characterEntry(std::string& out, const QString& uuid);
    bool campaignEntry(std::string& out, const QString& uuid);
    bool npcEntry(std::string& out, const QString& uuid);
    bool sessionEntry(std::string& out, const QString& uuid);
    // Reads the encounters of these campaigns, with their combatants and logs, in three
    // queries instead of two per encounter.
    void prefetchEncounters(const std::vector<QString>& campaignUuids);
    static Json encounterOf(const RowMap& row);
    static Json combatantOf(const RowMap& row);
    Json contactEntry(const QString& key, const QString& op);
    static std::optional<Json> shareEntry(const QString& key, const QString& op);
    static Json notificationEntry(const QString& key, const QString& op);
    Json pinList();
    std::optional<Json> pinsTimer();

    AppDatabase& m_db;
    QString m_attachmentsFolder;
    // The encounters of the campaigns read so far, by campaign (none: the campaign has none).
    std::map<QString, Json> m_encounters;
    std::set<QString> m_prefetched;
};

} // namespace rurevuru
