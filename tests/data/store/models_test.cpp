/*
 * Checks how stored rows turn into records through fromMap(), and what some records work out from
 * their fields. The row tests start from a small row that reads and change one column at a time
 * with withColumn(), so an error can be put down to that column. Columns differ in strictness:
 * some must be present and of the right kind, some have a default but still refuse a wrong kind,
 * and lenient times accept anything and fall back. The later tests cover display texts, the JSON
 * form of the local user, the kinds of shared item and the text of an exception.
 */
#include "data/json/json_util.h"
#include "data/store/models.h"

#include "support/fake_seams.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace rurevuru;

namespace {

// The zone is part of the text: a trailing Z reads as UTC, no suffix as local time. Both have the
// three decimals that toIso() writes, so a value read from them can be compared with the same
// text.
const QString kUtc = QStringLiteral("2025-03-01T18:04:05.123Z");
const QString kLocal = QStringLiteral("2025-03-01T19:04:05.123");

RowMap characterRow()
{
    return {{"id", 7},
            {"uuid", "c-1"},
            {"name", "Ilsa"},
            {"is_npc", 0},
            {"is_favorite", 1},
            {"is_archived", 0},
            {"sheet_json", "{\"a\":1}"},
            {"created_at", kUtc},
            {"updated_at", kUtc}};
}

// Has no ends_at, notes, links or flags, so tests can see their defaults or add one of them.
RowMap sessionRow()
{
    return {{"id", 3}, {"uuid", "s-1"}, {"title", "Session 1"}, {"starts_at", kLocal}};
}

// ac, initiative, conditions and source_uuid are left out on purpose: FieldsAndDefaults reads
// their defaults from this row.
RowMap combatantRow()
{
    return {{"id", 4},
            {"uuid", "cb-1"},
            {"encounter_uuid", "e-1"},
            {"sort_order", 0},
            {"name", "Goblin"},
            {"source_type", "custom"},
            {"hp", 7},
            {"max_hp", 7},
            {"death_saves_success", 0},
            {"death_saves_fail", 0},
            {"is_hidden", 0}};
}

// Works on its own copy of the row, so the caller's sample stays as it was. An empty value takes
// the column out altogether; it does not store a NULL.
RowMap withColumn(RowMap row, const char* column, std::optional<SqlValue> value)
{
    if (value)
        row[column] = *value;
    else
        row.erase(column);
    return row;
}

using Reader = std::function<void(const RowMap&)>;

// Hides the record type behind one signature so that all records fit in one table. The record
// itself is thrown away, since these tests only ask whether reading throws.
template <typename Record> Reader readerOf()
{
    return [](const RowMap& row) { (void)Record::fromMap(row); };
}

struct Sample
{
    const char* record;
    Reader read;
    RowMap row;
};

// Each name must be spelled as RecordTypeError::record() gives it, because ColumnKindRules
// compares the two. A column added here no longer shows that the record reads without it.
std::vector<Sample> samples()
{
    return {
        {"Character", readerOf<Character>(), characterRow()},
        {"EntityPin",
         readerOf<EntityPin>(),
         {{"id", 1}, {"entity_type", "character"}, {"entity_id", "c-1"}, {"sort_order", 2}}},
        {"Campaign",
         readerOf<Campaign>(),
         {{"id", 1}, {"uuid", "k-1"}, {"name", "Reach"}, {"created_at", kUtc}, {"updated_at", kUtc}}},
        {"CampaignMember",
         readerOf<CampaignMember>(),
         {{"id", 1}, {"campaign_uuid", "k-1"}, {"display_name", "Ann"}, {"role", "player"}}},
        {"Npc",
         readerOf<Npc>(),
         {{"id", 1},
          {"uuid", "n-1"},
          {"name", "Bram"},
          {"is_lite", 1},
          {"created_at", kUtc},
          {"updated_at", kUtc}}},
        {"CalendarSession", readerOf<CalendarSession>(), sessionRow()},
        {"CatalogEntry",
         readerOf<CatalogEntry>(),
         {{"id", 1},
          {"uuid", "x-1"},
          {"kind", "spell"},
          {"name", "Light"},
          {"source", "SRD"},
          {"is_homebrew", 0}}},
        {"CatalogFavorite", readerOf<CatalogFavorite>(), {{"id", 1}, {"catalog_uuid", "x-1"}}},
        {"Encounter",
         readerOf<Encounter>(),
         {{"id", 1},
          {"uuid", "e-1"},
          {"name", "Ambush"},
          {"is_active", 1},
          {"round", 2},
          {"turn_index", 0},
          {"created_at", kLocal},
          {"updated_at", kLocal}}},
        {"Combatant", readerOf<Combatant>(), combatantRow()},
        {"CombatLog",
         readerOf<CombatLog>(),
         {{"id", 1}, {"encounter_uuid", "e-1"}, {"at", kLocal}, {"message", "Round 2"}}},
        {"Contact", readerOf<Contact>(), {{"id", 1}, {"uuid", "p-1"}, {"username", "ann"}}},
        {"SharedItem",
         readerOf<SharedItem>(),
         {{"id", 1}, {"kind", "sheet_in"}, {"uuid", "c-9"}, {"name", "Pip"}}},
        {"AppNotification", readerOf<AppNotification>(), {{"id", 1}}},
    };
}

// Returns a reference into the caller's vector, so that vector must outlive it. An unknown name
// throws, which makes a misspelt case fail loudly.
const Sample& sample(const std::vector<Sample>& all, const std::string& record)
{
    for (const Sample& s : all)
        if (s.record == record)
            return s;
    throw std::logic_error("no sample for " + record);
}

} // namespace

// The ground for the next test: if a sample did not read unchanged, its failing cases would prove
// nothing about the altered column.
TEST(Records, MinimalRowsOfEveryRecordRead)
{
    for (const Sample& s : samples())
        EXPECT_NO_THROW(s.read(s.row)) << s.record;
}

// A value is never converted to the wanted kind: an id of "7" or 7.0 fails just as a missing one
// does, though either could become 7 without loss. The error must name the record and the column
// that were altered.
TEST(Records, ColumnKindRules)
{
    struct Case
    {
        const char* record;
        const char* column;
        std::optional<SqlValue> value; // nothing removes the column
        bool fails;
    };
    // Absent and wrong are separate questions. Npc.is_archived may be missing, yet the text "0" in
    // it fails; AppNotification.link_url is missing from the sample, accepts text and refuses 1.
    const Case cases[] = {
        // Required columns: absent, NULL-like or of another kind fail.
        {"Character", "id", std::nullopt, true},
        {"Character", "id", SqlValue("7"), true},
        {"Character", "id", SqlValue(7.0), true},
        {"Character", "name", SqlValue(5), true},
        {"Character", "sheet_json", SqlValue(QByteArray("{}")), true},
        {"Character", "is_npc", std::nullopt, true},
        {"Character", "created_at", std::nullopt, true},
        {"Character", "updated_at", SqlValue(1700000000), true},
        {"EntityPin", "sort_order", SqlValue("1"), true},
        {"CampaignMember", "role", std::nullopt, true},
        {"CatalogEntry", "source", std::nullopt, true},
        {"CatalogEntry", "is_homebrew", std::nullopt, true},
        {"Encounter", "round", SqlValue(1.5), true},
        {"Combatant", "hp", std::nullopt, true},
        {"CombatLog", "message", std::nullopt, true},
        {"Contact", "username", SqlValue(3), true},
        {"SharedItem", "kind", std::nullopt, true},
        {"AppNotification", "id", std::nullopt, true},
        {"CalendarSession", "starts_at", std::nullopt, true},
        {"CalendarSession", "starts_at", SqlValue(1700000000), true},
        // Validated but not kept.
        {"Campaign", "id", std::nullopt, true},
        {"Campaign", "id", SqlValue("1"), true},
        {"Npc", "is_archived", SqlValue("0"), true},
        {"Npc", "is_archived", std::nullopt, false},
        {"Encounter", "created_at", std::nullopt, true},
        {"Encounter", "created_at", SqlValue(0), true},
        {"Combatant", "encounter_uuid", std::nullopt, true},
        {"Combatant", "sort_order", SqlValue("0"), true},
        {"CombatLog", "at", std::nullopt, true},
        {"AppNotification", "link_url", SqlValue(1), true},
        {"AppNotification", "link_url", SqlValue("https://example.org"), false},
        // Or-default columns still check the kind of a present value.
        {"Campaign", "notes", SqlValue(1), true},
        {"CampaignMember", "character_uuid", SqlValue(1), true},
        {"Combatant", "ac", SqlValue("12"), true},
        {"CalendarSession", "link_count", SqlValue(2.0), true},
        {"AppNotification", "remote_id", SqlValue("9"), true},
        // Flags that read absent as 0 still need an integer when present.
        {"Contact", "is_favorite", SqlValue("1"), true},
        {"CalendarSession", "stars_wishes_prompted", SqlValue("1"), true},
        // Lenient times take any kind.
        {"CalendarSession", "ends_at", SqlValue(5), false},
        {"SharedItem", "updated_at", SqlValue(QByteArray("x")), false},
        {"AppNotification", "created_at", SqlValue(2.5), false},
    };
    // Kept in a variable because sample() returns references into it.
    const auto all = samples();
    for (const Case& c : cases) {
        const Sample& s = sample(all, c.record);
        const RowMap row = withColumn(s.row, c.column, c.value);
        const std::string label = std::string(c.record) + "." + c.column;
        if (!c.fails) {
            EXPECT_NO_THROW(s.read(row)) << label;
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW, because the record and column carried by
        // the exception are checked as well. An exception of another type is not caught here and
        // fails the whole test.
        try {
            s.read(row);
            ADD_FAILURE() << label << " read without error";
        } catch (const RecordTypeError& e) {
            EXPECT_EQ(e.record(), c.record) << label;
            EXPECT_EQ(e.column(), c.column) << label;
            const std::string what = e.what();
            EXPECT_NE(what.find(c.record), std::string::npos) << what;
            EXPECT_NE(what.find(c.column), std::string::npos) << what;
        }
    }
}

// Not the usual rule that anything but zero is true: 2 and -1 read as false.
TEST(Records, FlagsAreTrueOnlyForOne)
{
    struct Case
    {
        std::optional<SqlValue> stored;
        bool expected;
    };
    const Case cases[] = {{SqlValue(1), true},
                          {SqlValue(0), false},
                          {SqlValue(2), false},
                          {SqlValue(-1), false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        // The absent case is tried only on the two flags below, which read a missing column as
        // false.
        if (c.stored) {
            const auto ch = Character::fromMap(withColumn(characterRow(), "is_favorite", c.stored));
            EXPECT_EQ(ch.isFavorite, c.expected) << c.stored->textForm().toStdString();
        }
        const RowMap contact =
            withColumn({{"id", 1}, {"uuid", "p"}, {"username", "u"}}, "is_saved", c.stored);
        EXPECT_EQ(Contact::fromMap(contact).isSaved, c.expected);
        const RowMap session = withColumn(sessionRow(), "stars_wishes_prompted", c.stored);
        EXPECT_EQ(CalendarSession::fromMap(session).starsWishesPrompted, c.expected);
    }
}

TEST(Records, FieldsAndDefaults)
{
    const Character ch = Character::fromMap(characterRow());
    EXPECT_EQ(ch.id, 7);
    EXPECT_EQ(ch.uuid, "c-1");
    EXPECT_EQ(ch.sheetJson, "{\"a\":1}");
    EXPECT_TRUE(ch.createdAt.isUtc());
    EXPECT_EQ(ch.createdAt.toIso(), kUtc);

    const CalendarSession s = CalendarSession::fromMap(sessionRow());
    EXPECT_EQ(s.linksJson, "[]");
    EXPECT_EQ(s.notes, "");
    EXPECT_FALSE(s.campaignUuid.has_value());
    EXPECT_FALSE(s.endsAt.has_value());
    EXPECT_EQ(s.linkCount, 0);
    EXPECT_FALSE(s.startsAt.isUtc());
    EXPECT_EQ(s.startsAt.toIso(), kLocal);

    const Combatant cb = Combatant::fromMap(combatantRow());
    // An absent armour column reads as 10, not as 0 like the initiative below it.
    EXPECT_EQ(cb.ac, 10);
    EXPECT_EQ(cb.initiative, 0);
    EXPECT_EQ(cb.conditions, "[]");
    EXPECT_FALSE(cb.sourceUuid.has_value());

    const Npc n = Npc::fromMap({{"id", 1},
                                {"uuid", "n"},
                                {"name", "B"},
                                {"is_lite", 1},
                                {"character_uuid", "c-2"},
                                {"created_at", kUtc},
                                {"updated_at", kUtc}});
    EXPECT_EQ(n.dataJson, "{}");
    // With value_or() a missing value fails the comparison instead of being dereferenced.
    EXPECT_EQ(n.characterUuid.value_or(""), "c-2");

    const AppNotification an = AppNotification::fromMap({{"id", 5}, {"created_at", kUtc}});
    EXPECT_EQ(an.remoteId, 0);
    EXPECT_EQ(an.type, "");
    EXPECT_EQ(an.createdAt.toIso(), kUtc);
}

TEST(Records, StoredTimes)
{
    const Timestamp epoch = Timestamp::fromUtcMicros(0);
    // Text that is not a date does not take the row down: it reads as the epoch, and the
    // text is kept for whatever writes the stored value out again.
    const auto ch = Character::fromMap(withColumn(characterRow(), "created_at", SqlValue("yesterday")));
    EXPECT_EQ(ch.createdAt, epoch);
    EXPECT_TRUE(ch.createdAt.isUtc());
    EXPECT_EQ(ch.createdAtUnparsed, QStringLiteral("yesterday"));
    // Each time has its own kept text: the updated_at of this row did parse, so it has none.
    EXPECT_EQ(ch.updatedAtUnparsed, std::nullopt);
    const auto s = CalendarSession::fromMap(withColumn(sessionRow(), "starts_at", SqlValue("")));
    EXPECT_EQ(s.startsAt, epoch);
    // An empty stored text counts as unparsed and is kept as a set but empty string. That differs
    // from std::nullopt, which means the stored text was read as a date.
    EXPECT_EQ(s.startsAtUnparsed, QString());
    const auto stored = CalendarSession::fromMap(withColumn(sessionRow(), "starts_at", SqlValue(kUtc)));
    EXPECT_EQ(stored.startsAtUnparsed, std::nullopt);
    const auto log =
        CombatLog::fromMap({{"id", 1}, {"encounter_uuid", "e"}, {"at", "soon"}, {"message", "m"}});
    // A log line with an unreadable time still gives its message; only a missing or wrongly typed
    // "at" column fails the row.
    EXPECT_EQ(log.message, "m");

    struct EndCase
    {
        std::optional<SqlValue> stored;
        std::optional<QString> expected;
    };
    // Unlike starts_at, an end time that cannot be read becomes no value, not the epoch. Text is
    // trimmed first, so blanks alone mean none. A number is taken by its digits: 20250301 is the
    // compact form of 2025-03-01 and gives midnight without a zone, while 5 is no date.
    const EndCase ends[] = {
        {std::nullopt, std::nullopt},
        {SqlValue("   "), std::nullopt},
        {SqlValue("next week"), std::nullopt},
        {SqlValue(5), std::nullopt},
        {SqlValue(20250301), QStringLiteral("2025-03-01T00:00:00.000")},
        {SqlValue("  2025-03-01T21:00:00Z "), QStringLiteral("2025-03-01T21:00:00.000Z")},
        {SqlValue("2025-03-01 21:00"), QStringLiteral("2025-03-01T21:00:00.000")},
    };
    for (const EndCase& c : ends) {
        const auto row = CalendarSession::fromMap(withColumn(sessionRow(), "ends_at", c.stored));
        // Must be an ASSERT: the value is dereferenced below on the strength of this check.
        ASSERT_EQ(row.endsAt.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(row.endsAt->toIso(), *c.expected);
        }
    }
}

// These times are never refused: whatever does not read as a date is replaced by the current local
// time. The clock is passed in so that the replacement can be compared exactly, which works
// because this one does not move between the read and the check.
TEST(Records, LenientTimesFallBackToTheClock)
{
    const test::FakeClock clock(1'700'000'000'123'000);
    const RowMap shared = {{"id", 1}, {"kind", "sheet_in"}, {"uuid", "c"}, {"name", "n"}};
    struct Case
    {
        std::optional<SqlValue> stored;
        std::optional<QString> expected; // nothing: the clock's local time
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {SqlValue("not a date"), std::nullopt},
        {SqlValue(" 2025-03-01T18:04:05Z"), std::nullopt}, // not trimmed
        {SqlValue(kUtc), kUtc},
        {SqlValue(kLocal), kLocal},
    };
    for (const Case& c : cases) {
        const auto item = SharedItem::fromMap(withColumn(shared, "updated_at", c.stored), clock);
        const auto note = AppNotification::fromMap(withColumn({{"id", 1}}, "created_at", c.stored), clock);
        // Both records follow the same rule, so one table of cases serves for the two.
        for (const Timestamp& t : {item.updatedAt, note.createdAt}) {
            if (c.expected) {
                EXPECT_EQ(t.toIso(), *c.expected);
            } else {
                EXPECT_EQ(t, clock.localNow());
                // The replacement is marked as local, so writing it out gives no Z.
                EXPECT_FALSE(t.isUtc());
            }
        }
    }
}

// The text shown is the summary or, when that is blank, the recap ahead of the notes, trimmed. Up
// to 80 code units stay whole; a longer text is cut to 77 and gets an ellipsis, so 81 units become
// 78.
TEST(Records, DisplaySummary)
{
    const auto rep = [](qsizetype n, char c) { return QString(n, QLatin1Char(c)); };
    const QString eighty = rep(80, 'a');
    const QString pair = QString::fromUtf8("\xF0\x9F\x90\x89"); // one character, two code units
    struct Case
    {
        QString summary, recap, notes, expected;
    };
    // The last three cases look at the cut itself. 72 letters and 10 spaces cut at 77 end in 5
    // spaces, which are dropped before the ellipsis. After 76 letters the cut would fall inside
    // the pair, so the whole pair goes and 76 letters remain. After 75 letters the pair fills
    // units 76 and 77 and is kept.
    const Case cases[] = {
        {eighty, "r", "n", eighty},
        {eighty + "b", "", "", rep(77, 'a') + QChar(0x2026)},
        {"  ", "  the recap  ", "n", "the recap"},
        {" ", "\t", "\n", ""},
        {rep(72, 'a') + rep(10, ' ') + rep(10, 'b'), "", "", rep(72, 'a') + QChar(0x2026)},
        {rep(76, 'a') + pair + rep(10, 'b'), "", "", rep(76, 'a') + QChar(0x2026)},
        {rep(75, 'a') + pair + rep(10, 'b'), "", "", rep(75, 'a') + pair + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        CalendarSession s;
        s.summary = c.summary;
        s.recap = c.recap;
        s.notes = c.notes;
        EXPECT_EQ(s.displaySummary(), c.expected) << c.summary.toStdString();
    }
}

// A blank username gives way to the part of the email before the @. Without an @, or with nothing
// before it, the whole email is shown, so the name is empty only when both are. A username that is
// not blank comes back with its spaces, as " Ann " does.
TEST(Records, LocalUserDisplayName)
{
    struct Case
    {
        QString username, email, expected;
    };
    const Case cases[] = {
        {"  ", "ann@example.org", "ann"},
        {"", "annexample.org", "annexample.org"},
        {"", "@example.org", "@example.org"},
        {" Ann ", "ann@example.org", " Ann "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        LocalUser u;
        u.username = c.username;
        u.email = c.email;
        EXPECT_EQ(u.displayName(), c.expected) << c.email.toStdString();
    }
}

// Reading is forgiving except for the id, which must be a number, null or absent; text such as
// "12" is refused even though it holds digits.
TEST(Records, LocalUserFromJson)
{
    const test::FakeClock clock;
    constexpr auto maxInt = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        const char* json;
        std::int64_t id;
        const char* uuid;
        const char* createdAt; // nullptr: the clock's local time
    };
    // Fractions are cut towards zero, so -3.9 gives -3 and not -4. Numbers beyond the 64-bit
    // signed range stop at its limit: 18446744073709551615 is 2^64 - 1 and reads as maxInt. A uuid
    // of another kind becomes its text, null becomes empty, and a document that is not an object
    // gives a user with every default.
    const Case cases[] = {
        {R"({"id":12,"uuid":"u","email":"e","username":"n","created_at":"2025-03-01T18:04:05Z"})", 12, "u",
         "2025-03-01T18:04:05.000Z"},
        {R"({"id":-3.9,"uuid":42})", -3, "42", nullptr},
        {R"({"id":null,"uuid":null,"created_at":"soon"})", 0, "", nullptr},
        {R"({"id":1e300,"uuid":true})", maxInt, "true", nullptr},
        {R"({"id":18446744073709551615,"created_at":null})", maxInt, "", nullptr},
        {R"({"created_at":"2025-03-01T19:04:05.123"})", 0, "", "2025-03-01T19:04:05.123"},
        {"[]", 0, "", nullptr},
    };
    for (const Case& c : cases) {
        const LocalUser u = LocalUser::fromJson(json::parse(std::string_view(c.json)), clock);
        EXPECT_EQ(u.id, c.id) << c.json;
        EXPECT_EQ(u.uuid, QString::fromUtf8(c.uuid)) << c.json;
        if (c.createdAt) {
            EXPECT_EQ(u.createdAt.toIso(), QString::fromUtf8(c.createdAt)) << c.json;
        } else {
            EXPECT_EQ(u.createdAt, clock.localNow()) << c.json;
        }
    }
    // Besides text, a boolean or an array as the id throws too, although true is accepted as a
    // uuid above.
    for (const char* bad : {R"({"id":"12"})", R"({"id":true})", R"({"id":[1]})"})
        EXPECT_THROW(LocalUser::fromJson(json::parse(std::string_view(bad)), clock), RecordTypeError) << bad;
}

// The input has its keys in another order, one unknown key and a single decimal in the time.
// Writing puts the keys in a fixed order, drops "extra" and turns .5 into .500.
TEST(Records, LocalUserToJsonKeepsKeyOrderAndZone)
{
    const auto in = json::parse(std::string_view(
        R"({"created_at":"2025-03-01T19:04:05.5","username":"n","extra":1,"email":"e","uuid":"u","id":9})"));
    const LocalUser u = LocalUser::fromJson(in);
    EXPECT_EQ(json::dumpCompact(u.toJson()),
              R"({"id":9,"uuid":"u","email":"e","username":"n","created_at":"2025-03-01T19:04:05.500"})");
    // Without a Z in the written text the time reads back as local, so a round trip moves neither
    // the instant nor the zone.
    const LocalUser back = LocalUser::fromJson(u.toJson());
    EXPECT_EQ(back.createdAt, u.createdAt);
    EXPECT_FALSE(back.createdAt.isUtc());
}

// The kind answers two separate questions, what is shared and in which direction; a joined
// campaign counts as incoming and an owned one as outgoing. The match is exact and case-sensitive:
// "Sheet_in" or an empty kind answers no to all four, so callers cannot take "not a sheet" to mean
// a campaign.
TEST(Records, SharedItemKinds)
{
    struct Case
    {
        const char* kind;
        bool sheet, campaign, incoming, outgoing;
    };
    const Case cases[] = {
        {"sheet_in", true, false, true, false},        {"sheet_out", true, false, false, true},
        {"campaign_joined", false, true, true, false}, {"campaign_owned", false, true, false, true},
        {"Sheet_in", false, false, false, false},      {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SharedItem s;
        s.kind = QString::fromUtf8(c.kind);
        EXPECT_EQ(s.isSheet(), c.sheet) << c.kind;
        EXPECT_EQ(s.isCampaign(), c.campaign) << c.kind;
        EXPECT_EQ(s.isIncoming(), c.incoming) << c.kind;
        EXPECT_EQ(s.isOutgoing(), c.outgoing) << c.kind;
    }
}

// Callers that catch only std::exception can show what() as it is, since it has no prefix. The
// dash in the message is not ASCII, so the test also shows that what() is UTF-8.
TEST(Records, AuthExceptionTextIsTheMessageAlone)
{
    try {
        throw AuthException(QStringLiteral("Wrong password — try again."));
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Wrong password — try again."));
        const auto* auth = dynamic_cast<const AuthException*>(&e);
        ASSERT_NE(auth, nullptr);
        EXPECT_EQ(auth->message, QStringLiteral("Wrong password — try again."));
    }
}
