/*
 * Turns untyped database rows, and one JSON object, into typed records and refuses those of the
 * wrong shape. Each `fromMap` wraps its row in a RowReader labelled with the record's name and
 * fills a fresh struct; the first column of the wrong kind throws RecordTypeError, so no
 * half-filled record gets out. The `takeWritten` methods instead patch an existing record with
 * columns just saved and report refusal as false. Where some records lack a readable time, a Clock
 * supplies the current one.
 */
#include "data/store/models.h"

#include "data/json/json_util.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace rurevuru {
namespace {

const char* kindName(const SqlValue& value)
{
    if (value.isInt())
        return "an integer";
    if (value.isDouble())
        return "a real";
    if (value.isText())
        return "text";
    if (value.isBlob())
        return "a blob";
    return "absent";
}

// Reads the columns of one row for one record type; every accessor checks the stored
// kind before it touches the value, so a bad row ends as a RecordTypeError and nothing else.
class RowReader
{
public:
    // Holds the map by reference and the name by pointer, so both must outlive the reader; it is
    // meant as a local.
    RowReader(const RowMap& row, const char* record) : m_row(row), m_record(record) {}

    std::int64_t requiredInt(std::string_view column) const
    {
        const SqlValue& v = columnOf(m_row, column);
        if (!v.isInt())
            fail(column, "must be an integer", v);
        return v.toInt();
    }

    std::int64_t intOr(std::string_view column, std::int64_t fallback) const
    {
        // Only null takes the fallback. The text "5" still fails, so a damaged column is not
        // mistaken for an empty one.
        const SqlValue& v = columnOf(m_row, column);
        if (v.isNull())
            return fallback;
        if (!v.isInt())
            fail(column, "must be an integer or absent", v);
        return v.toInt();
    }

    QString requiredText(std::string_view column) const
    {
        const SqlValue& v = columnOf(m_row, column);
        if (!v.isText())
            fail(column, "must be text", v);
        return v.toText();
    }

    QString textOr(std::string_view column, const QString& fallback) const
    {
        return optionalText(column).value_or(fallback);
    }

    std::optional<QString> optionalText(std::string_view column) const
    {
        const SqlValue& v = columnOf(m_row, column);
        if (v.isNull())
            return std::nullopt;
        if (!v.isText())
            fail(column, "must be text or absent", v);
        return v.toText();
    }

    // Any other integer, such as 2, reads as false. A null throws here, while `flagOrFalse` lets
    // it pass as false.
    bool requiredFlag(std::string_view column) const { return requiredInt(column) == 1; }
    bool flagOrFalse(std::string_view column) const { return intOr(column, 0) == 1; }

    // A stored time that must be there as text. Text that does not parse (the account
    // pull keeps the server's text as it came) reads as the epoch and comes back beside
    // it, so that writers can hand it on unchanged.
    std::pair<Timestamp, std::optional<QString>> requiredTime(std::string_view column) const
    {
        QString text = requiredText(column);
        // Only the parse may fail quietly; a null or non-text value has already thrown above.
        // Callers unpack the pair with std::tie into a time and its unparsed text.
        if (const std::optional<Timestamp> time = Timestamp::parse(text))
            return {*time, std::nullopt};
        return {Timestamp::fromUtcMicros(0), std::move(text)};
    }

    // Whatever is stored, read through its text form; nothing when it does not parse.
    std::optional<Timestamp> lenientTime(std::string_view column, bool trim) const
    {
        // There is no kind check, so a value that is no time yields nothing instead of a
        // RecordTypeError, and the caller picks the substitute.
        const QString text = columnOf(m_row, column).textForm();
        return Timestamp::parse(trim ? text.trimmed() : text);
    }

private:
    // The accessors go straight on to `toInt` or `toText` after their check, so this must not
    // return to them.
    [[noreturn]] void fail(std::string_view column, const char* rule, const SqlValue& found) const
    {
        throw RecordTypeError(m_record, std::string(column),
                              std::string(rule) + ", found " + kindName(found));
    }

    const RowMap& m_row;
    const char* m_record;
};

// A JSON number as a whole number: a fraction is cut toward zero and values out of
// range saturate rather than overflow.
std::int64_t jsonWholeNumber(const Json& value)
{
    constexpr auto maxInt = std::numeric_limits<std::int64_t>::max();
    constexpr auto minInt = std::numeric_limits<std::int64_t>::min();
    // Unsigned comes first because `is_number_integer` is true for unsigned numbers too; read as
    // signed there, a value above the signed maximum would turn negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > std::uint64_t(maxInt) ? maxInt : std::int64_t(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // 12.9 becomes 12 and -2.7 becomes -2. NaN would slip past both range comparisons below into
    // an undefined cast, so it is caught first.
    const double d = std::trunc(value.get<double>());
    if (std::isnan(d))
        return 0;
    // The bound is 2^63, one above maxInt, because maxInt has no exact double. -2^63 is exact and
    // fits, so the lower test leaves its bound to the cast.
    if (d >= 9223372036854775808.0)
        return maxInt;
    if (d < -9223372036854775808.0)
        return minInt;
    return std::int64_t(d);
}

const char* jsonKindName(const Json& value)
{
    return value.type_name();
}

} // namespace

// The base is built before the members, so the message reads `record` and `column` while they
// still hold their text; only then are they moved from.
RecordTypeError::RecordTypeError(std::string record, std::string column, const std::string& problem)
    : std::runtime_error(record + ": column \"" + column + "\" " + problem), m_record(std::move(record)),
      m_column(std::move(column))
{}

// Built on the first call and shared afterwards; the language makes that first call sound even
// when threads race for it.
const Clock& defaultRecordClock()
{
    static const SystemClock clock;
    return clock;
}

// Columns are checked in the order they are read, so when several are bad the error names the
// first one.
Character Character::fromMap(const RowMap& row)
{
    const RowReader r(row, "Character");
    Character c;
    c.id = r.requiredInt("id");
    c.uuid = r.requiredText("uuid");
    c.name = r.requiredText("name");
    c.isNpc = r.requiredFlag("is_npc");
    c.isFavorite = r.requiredFlag("is_favorite");
    c.isArchived = r.requiredFlag("is_archived");
    c.sheetJson = r.requiredText("sheet_json");
    std::tie(c.createdAt, c.createdAtUnparsed) = r.requiredTime("created_at");
    std::tie(c.updatedAt, c.updatedAtUnparsed) = r.requiredTime("updated_at");
    return c;
}

// Rejects unexpected columns, reads into a copy, then moves the copy over this record. A good name
// followed by a null sheet_json therefore changes nothing. Columns absent from the map keep their
// current values.
bool Character::takeWritten(const RowMap& written)
{
    if (written.empty())
        return false;
    for (const auto& [column, value] : written) {
        if (column != "name" && column != "sheet_json" && column != "updated_at")
            return false;
    }
    const RowReader r(written, "Character");
    Character next = *this;
    try {
        if (written.contains("name"))
            next.name = r.requiredText("name");
        if (written.contains("sheet_json"))
            next.sheetJson = r.requiredText("sheet_json");
        // Both fields change together, so a time that parses also clears unparsed text kept from
        // before.
        if (written.contains("updated_at"))
            std::tie(next.updatedAt, next.updatedAtUnparsed) = r.requiredTime("updated_at");
    } catch (const RecordTypeError&) {
        return false;
    }
    *this = std::move(next);
    return true;
}

EntityPin EntityPin::fromMap(const RowMap& row)
{
    const RowReader r(row, "EntityPin");
    EntityPin p;
    p.id = r.requiredInt("id");
    p.entityType = r.requiredText("entity_type");
    p.entityId = r.requiredText("entity_id");
    p.sortOrder = r.requiredInt("sort_order");
    return p;
}

Campaign Campaign::fromMap(const RowMap& row)
{
    const RowReader r(row, "Campaign");
    // The id is checked and then dropped, as the record has no field for it; a row without an
    // integer id still throws.
    r.requiredInt("id");
    Campaign c;
    c.uuid = r.requiredText("uuid");
    c.name = r.requiredText("name");
    c.notes = r.textOr("notes", QString());
    c.dataJson = r.textOr("data_json", QStringLiteral("{}"));
    std::tie(c.createdAt, c.createdAtUnparsed) = r.requiredTime("created_at");
    std::tie(c.updatedAt, c.updatedAtUnparsed) = r.requiredTime("updated_at");
    return c;
}

bool Campaign::takeWritten(const RowMap& written)
{
    if (written.empty())
        return false;
    for (const auto& [column, value] : written) {
        if (column != "data_json" && column != "updated_at")
            return false;
    }
    const RowReader r(written, "Campaign");
    Campaign next = *this;
    try {
        // A null here becomes "{}", as in `fromMap`, but a null updated_at is refused, and any
        // data_json read before it is discarded with the copy.
        if (written.contains("data_json"))
            next.dataJson = r.textOr("data_json", QStringLiteral("{}"));
        if (written.contains("updated_at"))
            std::tie(next.updatedAt, next.updatedAtUnparsed) = r.requiredTime("updated_at");
    } catch (const RecordTypeError&) {
        return false;
    }
    *this = std::move(next);
    return true;
}

CampaignMember CampaignMember::fromMap(const RowMap& row)
{
    const RowReader r(row, "CampaignMember");
    r.requiredInt("id");
    CampaignMember m;
    m.campaignUuid = r.requiredText("campaign_uuid");
    m.characterUuid = r.optionalText("character_uuid");
    m.displayName = r.requiredText("display_name");
    m.role = r.requiredText("role");
    return m;
}

Npc Npc::fromMap(const RowMap& row)
{
    const RowReader r(row, "Npc");
    r.requiredInt("id");
    // Archived and active NPCs come from different queries; the flag is only checked.
    r.intOr("is_archived", 0);
    Npc n;
    n.uuid = r.requiredText("uuid");
    n.name = r.requiredText("name");
    n.isLite = r.requiredFlag("is_lite");
    n.characterUuid = r.optionalText("character_uuid");
    n.dataJson = r.textOr("data_json", QStringLiteral("{}"));
    std::tie(n.createdAt, n.createdAtUnparsed) = r.requiredTime("created_at");
    std::tie(n.updatedAt, n.updatedAtUnparsed) = r.requiredTime("updated_at");
    return n;
}

CalendarSession CalendarSession::fromMap(const RowMap& row)
{
    const RowReader r(row, "CalendarSession");
    CalendarSession s;
    s.id = r.requiredInt("id");
    s.uuid = r.requiredText("uuid");
    s.title = r.requiredText("title");
    std::tie(s.startsAt, s.startsAtUnparsed) = r.requiredTime("starts_at");
    // An end that does not parse leaves the field empty and its text is not kept, whereas an
    // unreadable start becomes the epoch with its text beside it.
    s.endsAt = r.lenientTime("ends_at", true);
    s.campaignUuid = r.optionalText("campaign_uuid");
    s.notes = r.textOr("notes", QString());
    s.gmNotes = r.textOr("gm_notes", QString());
    s.summary = r.textOr("summary", QString());
    s.recap = r.textOr("recap", QString());
    s.location = r.textOr("location", QString());
    s.linksJson = r.textOr("links_json", QStringLiteral("[]"));
    s.linkCount = r.intOr("link_count", 0);
    s.starsWishesPrompted = r.flagOrFalse("stars_wishes_prompted");
    s.starsWishesCount = r.intOr("stars_wishes_count", 0);
    return s;
}

QString CalendarSession::displaySummary() const
{
    // Up to 80 UTF-16 units pass whole; longer text keeps at most 77 plus the ellipsis. So 80
    // units stay 80, but 81 become 78 or fewer.
    constexpr qsizetype maxLength = 80;
    constexpr qsizetype keptLength = 77;
    for (const QString* candidate : {&summary, &recap, &notes}) {
        const QString text = candidate->trimmed();
        if (text.isEmpty())
            continue;
        if (text.size() <= maxLength)
            return text;
        // A pair sitting at indexes 76 and 77 would be split by this cut; in that case only 76
        // units are kept.
        qsizetype cut = keptLength;
        // Half a surrogate pair would show as a broken glyph.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        QString head = text.left(cut);
        while (!head.isEmpty() && head.back().isSpace())
            head.chop(1);
        return head + QChar(0x2026);
    }
    return QString();
}

CatalogEntry CatalogEntry::fromMap(const RowMap& row)
{
    const RowReader r(row, "CatalogEntry");
    r.requiredInt("id");
    CatalogEntry e;
    e.uuid = r.requiredText("uuid");
    e.kind = r.requiredText("kind");
    e.name = r.requiredText("name");
    e.source = r.requiredText("source");
    e.dataJson = r.textOr("data_json", QStringLiteral("{}"));
    e.isHomebrew = r.requiredFlag("is_homebrew");
    return e;
}

CatalogFavorite CatalogFavorite::fromMap(const RowMap& row)
{
    const RowReader r(row, "CatalogFavorite");
    r.requiredInt("id");
    CatalogFavorite f;
    f.catalogUuid = r.requiredText("catalog_uuid");
    return f;
}

Encounter Encounter::fromMap(const RowMap& row)
{
    const RowReader r(row, "Encounter");
    r.requiredInt("id");
    // Must be text, but is not kept. Text that is no valid time passes, since `requiredTime`
    // throws only on the kind.
    r.requiredTime("created_at");
    Encounter e;
    e.uuid = r.requiredText("uuid");
    e.name = r.requiredText("name");
    e.campaignUuid = r.optionalText("campaign_uuid");
    e.isActive = r.requiredFlag("is_active");
    e.round = r.requiredInt("round");
    e.turnIndex = r.requiredInt("turn_index");
    std::tie(e.updatedAt, e.updatedAtUnparsed) = r.requiredTime("updated_at");
    return e;
}

Combatant Combatant::fromMap(const RowMap& row)
{
    const RowReader r(row, "Combatant");
    // Both are required of the row but not kept, so the record alone cannot tell its encounter or
    // its place in the order.
    r.requiredText("encounter_uuid");
    r.requiredInt("sort_order");
    Combatant c;
    c.id = r.requiredInt("id");
    c.uuid = r.requiredText("uuid");
    c.name = r.requiredText("name");
    c.sourceType = r.requiredText("source_type");
    c.sourceUuid = r.optionalText("source_uuid");
    c.initiative = r.intOr("initiative", 0);
    // A null ac reads as 10, matching the field's initial value, while a null hp or max_hp fails
    // the record.
    c.ac = r.intOr("ac", 10);
    c.hp = r.requiredInt("hp");
    c.maxHp = r.requiredInt("max_hp");
    c.conditions = r.textOr("conditions", QStringLiteral("[]"));
    c.deathSavesSuccess = r.requiredInt("death_saves_success");
    c.deathSavesFail = r.requiredInt("death_saves_fail");
    c.isHidden = r.requiredFlag("is_hidden");
    return c;
}

CombatLog CombatLog::fromMap(const RowMap& row)
{
    const RowReader r(row, "CombatLog");
    r.requiredText("encounter_uuid");
    r.requiredTime("at");
    CombatLog l;
    l.id = r.requiredInt("id");
    l.message = r.requiredText("message");
    return l;
}

LocalUser LocalUser::fromJson(const Json& object, const Clock& clock)
{
    const auto text = [&](std::string_view key) {
        const Json& v = json::member(object, key);
        return v.is_null() ? QString() : json::textOf(v);
    };
    LocalUser u;
    const Json& id = json::member(object, "id");
    // A null leaves the id at 0. A number need not be whole: 12.9 gives 12.
    if (id.is_number())
        u.id = jsonWholeNumber(id);
    else if (!id.is_null())
        throw RecordTypeError("LocalUser", "id",
                              std::string("must be a number or null, found ") + jsonKindName(id));
    u.uuid = text("uuid");
    u.email = text("email");
    u.username = text("username");
    const Json& created = json::member(object, "created_at");
    std::optional<Timestamp> createdAt;
    if (!created.is_null())
        createdAt = Timestamp::parse(json::textOf(created));
    // A missing or unreadable time becomes the current one, so reading the same object twice can
    // give different times, and `toJson` writes the substitute out like a real one.
    u.createdAt = createdAt ? *createdAt : clock.localNow();
    return u;
}

Json LocalUser::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["uuid"] = uuid.toStdString();
    out["email"] = email.toStdString();
    out["username"] = username.toStdString();
    out["created_at"] = createdAt.toIso().toStdString();
    return out;
}

QString LocalUser::displayName() const
{
    if (!username.trimmed().isEmpty())
        return username;
    // The index is -1 without an "@" and 0 for a leading one; both return the whole text rather
    // than an empty name. At index 3, the first three characters are returned.
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at > 0 ? email.left(at) : email;
}

Contact Contact::fromMap(const RowMap& row)
{
    const RowReader r(row, "Contact");
    r.requiredInt("id");
    Contact c;
    c.uuid = r.requiredText("uuid");
    c.username = r.requiredText("username");
    c.isFavorite = r.flagOrFalse("is_favorite");
    c.isSaved = r.flagOrFalse("is_saved");
    c.dataJson = r.textOr("data_json", QStringLiteral("{}"));
    return c;
}

SharedItem SharedItem::fromMap(const RowMap& row, const Clock& clock)
{
    const RowReader r(row, "SharedItem");
    r.requiredInt("id");
    SharedItem s;
    s.kind = r.requiredText("kind");
    s.uuid = r.requiredText("uuid");
    s.name = r.requiredText("name");
    s.metaJson = r.textOr("meta_json", QStringLiteral("{}"));
    const auto updatedAt = r.lenientTime("updated_at", false);
    // The substitute time is not marked as such, and the text that failed to parse is dropped.
    s.updatedAt = updatedAt ? *updatedAt : clock.localNow();
    return s;
}

// The four kinds split two ways, by content and by direction: "sheet_in" is a sheet and incoming,
// "campaign_owned" a campaign and outgoing. A kind outside the four answers false to all these
// tests.
bool SharedItem::isSheet() const
{
    return kind == QLatin1String("sheet_in") || kind == QLatin1String("sheet_out");
}

bool SharedItem::isCampaign() const
{
    return kind == QLatin1String("campaign_joined") || kind == QLatin1String("campaign_owned");
}

bool SharedItem::isIncoming() const
{
    return kind == QLatin1String("sheet_in") || kind == QLatin1String("campaign_joined");
}

bool SharedItem::isOutgoing() const
{
    return kind == QLatin1String("sheet_out") || kind == QLatin1String("campaign_owned");
}

AppNotification AppNotification::fromMap(const RowMap& row, const Clock& clock)
{
    const RowReader r(row, "AppNotification");
    // Checked but not kept: a null link passes, while a number there fails the record.
    r.optionalText("link_url");
    AppNotification n;
    n.id = r.requiredInt("id");
    n.remoteId = r.intOr("remote_id", 0);
    n.type = r.textOr("type", QString());
    n.title = r.textOr("title", QString());
    n.body = r.textOr("body", QString());
    n.isRead = r.flagOrFalse("is_read");
    const auto createdAt = r.lenientTime("created_at", false);
    n.createdAt = createdAt ? *createdAt : clock.localNow();
    return n;
}

} // namespace rurevuru
