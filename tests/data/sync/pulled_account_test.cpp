/*
 * Checks how PulledAccount::decode reads the parts of a pulled snapshot that are not rows: the
 * appearance preferences, the table timer and the user. Two parameterised suites feed it JSON
 * texts from tables of cases; the first compares the typed appearance as a whole, the second asks
 * which parts were found and where. A last test expects the decode to throw. The cases are
 * independent, since each decodes a snapshot of its own.
 */
#include "data/sync/pulled_account.h"

#include "data/store/models.h"

#include <gtest/gtest.h>

using namespace rurevuru;
using pull::PulledAccount;
using pull::PulledAppearance;

namespace {

Json parsed(const char* text)
{
    return json::parse(std::string_view(text));
}

// A readable user, so that the appearance cases differ in nothing but the member userWith adds.
const Json kUser = parsed(R"({"id":7,"uuid":"u-1","email":"a@example.com","username":"alice"})");

Json userWith(const Json& appearance)
{
    Json user = kUser;
    user["appearance"] = appearance;
    return user;
}

// The name becomes the suffix of the generated test, so it must be unique in its suite and hold no
// blanks or punctuation.
struct AppearanceCase
{
    const char* name;
    const char* appearance;
    PulledAppearance expected;
};

// Leaving out mobile means that no mobile object was read, which differs from a MobilePrefs
// holding its default values.
PulledAppearance appearance(PulledAppearance::Theme theme, const char* color, const char* locale,
                            bool playMode, bool sidebarCollapsed,
                            std::optional<MobilePrefs> mobile = std::nullopt)
{
    return PulledAppearance{theme,    QString::fromUtf8(color), QString::fromUtf8(locale),
                            playMode, sidebarCollapsed,         std::move(mobile)};
}

class PulledAppearanceRead : public ::testing::TestWithParam<AppearanceCase>
{
};

TEST_P(PulledAppearanceRead, GivesTheTypedPreferences)
{
    const AppearanceCase& c = GetParam();
    const PulledAccount account = PulledAccount::decode(Json{{"user", userWith(parsed(c.appearance))}});
    // Ends the case here when nothing was read, because dereferencing an empty optional below
    // would be undefined.
    ASSERT_TRUE(account.appearance.has_value());
    EXPECT_EQ(*account.appearance, c.expected);
}

using Theme = PulledAppearance::Theme;

// DARK and FR match whatever their letter case, while " #AA00cc " loses its blanks but keeps its
// capitals. An unknown theme such as sepia gives system. The member theme_color goes before color,
// yet a null theme_color counts as missing, so #010203 is then taken from color.
INSTANTIATE_TEST_SUITE_P(
    Members, PulledAppearanceRead,
    ::testing::Values(
        AppearanceCase{"EmptyGivesTheDefaults", "{}", appearance(Theme::system, "", "en", false, false)},
        AppearanceCase{"CaseIsIgnoredAndTheColourTrimmed",
                       R"({"theme":"DARK","color":" #AA00cc ","locale":"FR","sheet_mode":"Mobile",)"
                       R"("sidebar":"COLLAPSED"})",
                       appearance(Theme::dark, "#AA00cc", "fr", true, true)},
        AppearanceCase{"TheCurrentColourNameWinsAndAnUnknownThemeIsTheSystems",
                       R"({"theme":"sepia","theme_color":"#112233","color":"#ffffff","sidebar":"wide"})",
                       appearance(Theme::system, "#112233", "en", false, false)},
        AppearanceCase{"NullsReadAsMissing",
                       R"({"theme":null,"theme_color":null,"color":"#010203","locale":null})",
                       appearance(Theme::system, "#010203", "en", false, false)},
        AppearanceCase{"AMobileObjectGivesThePreferencesFieldByField",
                       R"({"theme":"light","mobile":{"swipe_left":false,"sheet_orientation":"landscape"}})",
                       appearance(Theme::light, "", "en", false, false,
                                  MobilePrefs{}.copyWith(std::nullopt, false, std::nullopt, std::nullopt,
                                                         std::nullopt, QStringLiteral("landscape")))},
        AppearanceCase{"AMobileValueThatIsNoObjectKeepsThemAsTheyAre", R"({"mobile":[1,2]})",
                       appearance(Theme::system, "", "en", false, false)}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartsCase
{
    const char* name;
    const char* snapshot;
    bool appearance;
    const char* timer; // the table timer's object as dumped, "" for none
    bool user;
};

class PulledAccountParts : public ::testing::TestWithParam<PartsCase>
{
};

TEST_P(PulledAccountParts, AreFoundWhereTheSnapshotHoldsThem)
{
    const PartsCase& c = GetParam();
    const PulledAccount account = PulledAccount::decode(parsed(c.snapshot));
    EXPECT_EQ(account.appearance.has_value(), c.appearance);
    // An absent timer is turned into the empty text, so one comparison covers both presence and
    // content. The two cannot be confused, as even an empty object dumps as {}.
    EXPECT_EQ(account.tableTimer ? json::dumpCompact(*account.tableTimer) : std::string(),
              std::string(c.timer));
    ASSERT_EQ(account.user.has_value(), c.user);
    if (c.user) {
        EXPECT_EQ(account.user->uuid, QStringLiteral("u-1"));
        EXPECT_EQ(account.user->username, QStringLiteral("alice"));
    }
}

// The snapshot's own pins_timer goes before the one in the appearance: "up" beats "down", and null
// lets "down" through. Parts fail separately: a user given as the text "alice" reads as absent
// while the timer beside it is still found, and an appearance given as "dark" leaves the user
// readable.
INSTANTIATE_TEST_SUITE_P(
    Snapshots, PulledAccountParts,
    ::testing::Values(
        PartsCase{"RowsOnly", R"({"ok":true,"npcs":[]})", false, "", false},
        PartsCase{"AUserWithoutAppearance", R"({"user":{"uuid":"u-1","username":"alice"}})", false, "", true},
        PartsCase{"AUserThatIsNoObject", R"({"user":"alice","pins_timer":{"running":true}})", false,
                  R"({"running":true})", false},
        PartsCase{"AnAppearanceThatIsNoObject",
                  R"({"user":{"uuid":"u-1","username":"alice","appearance":"dark"}})", false, "", true},
        PartsCase{"TheSnapshotsOwnTimerWins",
                  R"({"pins_timer":{"mode":"up"},"user":{"uuid":"u-1","username":"alice",)"
                  R"("appearance":{"pins_timer":{"mode":"down"}}}})",
                  true, R"({"mode":"up"})", true},
        PartsCase{"ElseTheAppearancesTimer",
                  R"({"pins_timer":null,"user":{"uuid":"u-1","username":"alice",)"
                  R"("appearance":{"pins_timer":{"mode":"down"}}}})",
                  true, R"({"mode":"down"})", true},
        PartsCase{
            "ATimerThatIsNoObjectIsNone",
            R"({"pins_timer":[1],"user":{"uuid":"u-1","username":"alice","appearance":{"pins_timer":5}}})",
            true, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A user that is no object merely reads as absent, but an object that cannot be read as an account
// throws, so the caller gets no part of that snapshot.
TEST(PulledAccountUser, AnAccountThatCannotBeReadFailsTheWholeDecode)
{
    EXPECT_THROW(PulledAccount::decode(parsed(R"({"user":{"id":"seven","uuid":"u-1"}})")), RecordTypeError);
}

} // namespace
