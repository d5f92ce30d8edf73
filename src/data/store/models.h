#pragma once

#include "data/json/json_fwd.h"
#include "data/store/sqlite_statement.h"
#include "platform/clock.h"
#include "platform/timestamp.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace rurevuru {

// A stored row or user object that does not have the shape its record needs. The
// message names the record, the column (or JSON key) and what was wrong with it.
class RecordTypeError : public std::runtime_error
{
public:
    RecordTypeError(std::string record, std::string column, const std::string& problem);

    const std::string& record() const { return m_record; }
    const std::string& column() const { return m_column; }

private:
    std::string m_record;
    std::string m_column;
};

// The clock records fall back on when a stored time is missing or unreadable; one
// SystemClock for the whole process. Tests pass their own clock instead.
const Clock& defaultRecordClock();

// Records are plain values built once from a row map; a change goes through the
// database, after which fresh records are read. Flags are true only for a stored 1.
//
// A time that must be stored but does not parse reads as the epoch, so that one odd row
// does not take its list down; its stored text is kept beside it in the matching
// `...Unparsed` field (nothing when the text parsed). Screens and orderings see the
// epoch; whatever writes the stored value out again writes that text unchanged instead.

struct Character
{
    std::int64_t id = 0;
    QString uuid;
    QString name;
    bool isNpc = false;
    bool isFavorite = false;
    bool isArchived = false;
    QString sheetJson;
    Timestamp createdAt;
    std::optional<QString> createdAtUnparsed;
    Timestamp updatedAt;
    std::optional<QString> updatedAtUnparsed;

    static Character fromMap(const RowMap& row);
    // Takes the values a sheet save wrote to this row, read as `fromMap` would read them;
    // false (and unchanged) when they are none or name a column other than name,
    // sheet_json and updated_at.
    bool takeWritten(const RowMap& written);
};

struct EntityPin
{
    std::int64_t id = 0;
    QString entityType;
    QString entityId;
    std::int64_t sortOrder = 0;

    static EntityPin fromMap(const RowMap& row);
};

struct Campaign
{
    QString uuid;
    QString name;
    QString notes;
    QString dataJson;
    Timestamp createdAt;
    std::optional<QString> createdAtUnparsed;
    Timestamp updatedAt;
    std::optional<QString> updatedAtUnparsed;

    static Campaign fromMap(const RowMap& row);
    // Takes the values a save wrote to this row, read as `fromMap` would read them; false
    // (and unchanged) when they name a column other than data_json and updated_at.
    bool takeWritten(const RowMap& written);
};

struct CampaignMember
{
    QString campaignUuid;
    std::optional<QString> characterUuid;
    QString displayName;
    QString role;

    static CampaignMember fromMap(const RowMap& row);
};

struct Npc
{
    QString uuid;
    QString name;
    bool isLite = false;
    std::optional<QString> characterUuid;
    QString dataJson;
    Timestamp createdAt;
    std::optional<QString> createdAtUnparsed;
    Timestamp updatedAt;
    std::optional<QString> updatedAtUnparsed;

    static Npc fromMap(const RowMap& row);
};

struct CalendarSession
{
    std::int64_t id = 0;
    QString uuid;
    QString title;
    Timestamp startsAt;
    std::optional<QString> startsAtUnparsed;
    std::optional<Timestamp> endsAt;
    std::optional<QString> campaignUuid;
    QString notes;
    QString gmNotes;
    QString summary;
    QString recap;
    QString location;
    QString linksJson;
    std::int64_t linkCount = 0;
    bool starsWishesPrompted = false;
    std::int64_t starsWishesCount = 0;

    static CalendarSession fromMap(const RowMap& row);

    // The first non-blank of summary, recap and notes, trimmed and shortened to fit a
    // one-line preview; "" when all three are blank.
    QString displaySummary() const;
};

struct CatalogEntry
{
    QString uuid;
    QString kind;
    QString name;
    QString source;
    QString dataJson;
    bool isHomebrew = false;

    static CatalogEntry fromMap(const RowMap& row);
};

struct CatalogFavorite
{
    QString catalogUuid;

    static CatalogFavorite fromMap(const RowMap& row);
};

struct Encounter
{
    QString uuid;
    QString name;
    std::optional<QString> campaignUuid;
    bool isActive = false;
    std::int64_t round = 0;
    std::int64_t turnIndex = 0;
    Timestamp updatedAt;
    std::optional<QString> updatedAtUnparsed;

    static Encounter fromMap(const RowMap& row);
};

struct Combatant
{
    std::int64_t id = 0;
    QString uuid;
    QString name;
    QString sourceType;
    std::optional<QString> sourceUuid;
    std::int64_t initiative = 0;
    std::int64_t ac = 10;
    std::int64_t hp = 0;
    std::int64_t maxHp = 0;
    QString conditions;
    std::int64_t deathSavesSuccess = 0;
    std::int64_t deathSavesFail = 0;
    bool isHidden = false;

    static Combatant fromMap(const RowMap& row);
};

struct CombatLog
{
    std::int64_t id = 0; // the row id: lines are kept apart by it, their texts may repeat
    QString message;

    static CombatLog fromMap(const RowMap& row);
};

// The signed-in account as the server describes it, also cached as JSON in the settings.
struct LocalUser
{
    std::int64_t id = 0;
    QString uuid;
    QString email;
    QString username;
    Timestamp createdAt;

    // Throws RecordTypeError only when "id" is present and not a number.
    static LocalUser fromJson(const Json& object, const Clock& clock = defaultRecordClock());
    Json toJson() const;

    // The username unless it is blank, else the e-mail's local part.
    QString displayName() const;
};

// The one failure of the server client; what() is the message shown to the user, with
// no type name in front of it.
class AuthException : public std::runtime_error
{
public:
    explicit AuthException(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}

    QString message;
};

struct Contact
{
    QString uuid;
    QString username;
    bool isFavorite = false;
    bool isSaved = false;
    QString dataJson;

    static Contact fromMap(const RowMap& row);
};

struct SharedItem
{
    QString kind;
    QString uuid;
    QString name;
    QString metaJson;
    Timestamp updatedAt;

    static SharedItem fromMap(const RowMap& row, const Clock& clock = defaultRecordClock());

    bool isSheet() const;
    bool isCampaign() const;
    bool isIncoming() const;
    bool isOutgoing() const;
};

struct AppNotification
{
    std::int64_t id = 0;
    std::int64_t remoteId = 0;
    QString type;
    QString title;
    QString body;
    bool isRead = false;
    Timestamp createdAt;

    static AppNotification fromMap(const RowMap& row, const Clock& clock = defaultRecordClock());
};

} // namespace rurevuru
