/*
 * Ranks version texts against the running version and checks which server replies become an update
 * offer. Both parts are tables: a row holds the input and the expected outcome, and one test body
 * runs per row. The expected signs and offers hold while the running version is 1.0.2, which a
 * separate test pins, so raising that version means reworking the rows.
 */
#include "data/remote/app_update.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

struct VersionCase
{
    const char* offered;
    int sign; // of the comparison against the running version
};

class VersionAgainstRunning : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionAgainstRunning, Compares)
{
    const VersionCase& c = GetParam();
    const long long result = AppVersion::compare(QString::fromUtf8(c.offered));
    // Reduces the difference to -1, 0 or 1, so a row needs no exact distance: "1.0.10" compares as
    // 10 - 2 = 8 and becomes 1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.offered;
    EXPECT_EQ(AppVersion::isNewer(QString::fromUtf8(c.offered)), c.sign > 0) << c.offered;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionAgainstRunning,
    ::testing::Values(VersionCase{"1.0.3", 1}, VersionCase{"1.1", 1}, VersionCase{"2", 1},
                      VersionCase{"1.0.2", 0}, VersionCase{"1.0.2.0", 0}, VersionCase{"1.0.2-beta", 0},
                      VersionCase{"1.0.2+7", 0}, VersionCase{" 1.0.2 ", 0}, VersionCase{"1. 0 .2", 0},
                      VersionCase{"1.0", -1}, VersionCase{"0.9.9", -1}, VersionCase{"1.0.x", -1},
                      VersionCase{"", -1}, VersionCase{"1.0.10", 1}, VersionCase{"1.0.2.1", 1}));

TEST(AppVersion, TheResultIsTheDifferenceOfTheFirstDifferingParts)
{
    EXPECT_EQ(AppVersion::current, QStringLiteral("1.0.2"));
    EXPECT_EQ(AppVersion::compare(QStringLiteral("1.0.9")), 7);
    EXPECT_EQ(AppVersion::compare(QStringLiteral("0.5")), -1);
    // The first parts decide, 3 - 1 = 2; the later 0 and 9 have no say.
    EXPECT_EQ(AppVersion::compare(QStringLiteral("3.0.0"), QStringLiteral("1.9")), 2);
    // The suffix goes from the dash to the end, dot included, or the "1" of "rc.1" would add a
    // fourth part.
    EXPECT_EQ(AppVersion::parts(QStringLiteral("2.x.7-rc.1")), (std::vector<long long>{2, 0, 7}));
}

const QString kSite = QStringLiteral("https://site.example/root/");

Json newer(Json extra = Json::object())
{
    // The spaces around the version make the offers built from this reply check trimming too.
    // Members in `extra` replace those of the same name.
    Json reply = Json{{"ok", true}, {"version", " 1.2.0 "}};
    for (auto& [key, value] : extra.items())
        reply[key] = value;
    return reply;
}

struct OfferCase
{
    const char* name;
    Json reply;
    QString dismissed;
    std::optional<AppUpdateInfo> expected;
};

class Offer : public ::testing::TestWithParam<OfferCase>
{
};

TEST_P(Offer, FromTheVersionReply)
{
    const OfferCase& c = GetParam();
    EXPECT_EQ(AppUpdateInfo::fromReply(c.reply, kSite, c.dismissed), c.expected);
}

const QString kApps = QStringLiteral("https://site.example/root/apps.php");

// A missing apps_path gives apps.php below the site root, while an empty one gives the root
// itself. A download needs both a url and `available` as the JSON boolean true.
INSTANTIATE_TEST_SUITE_P(
    Table, Offer,
    ::testing::Values(
        OfferCase{"NoVersion", Json{{"ok", true}}, {}, std::nullopt},
        OfferCase{"SameVersion", Json{{"version", "1.0.2"}}, {}, std::nullopt},
        OfferCase{"OlderVersion", Json{{"version", "0.9"}}, {}, std::nullopt},
        OfferCase{"NewerWithoutAppsPath", newer(), {}, AppUpdateInfo{"1.2.0", kApps, ""}},
        OfferCase{"DismissedVersion", newer(), QStringLiteral("1.2.0"), std::nullopt},
        OfferCase{"AnotherVersionWasDismissed", newer(), QStringLiteral("1.1.0"),
                  AppUpdateInfo{"1.2.0", kApps, ""}},
        OfferCase{"PathWithLeadingSlashes",
                  newer(Json{{"apps_path", "//downloads/apps"}}),
                  {},
                  AppUpdateInfo{"1.2.0", "https://site.example/root/downloads/apps", ""}},
        OfferCase{"AbsolutePath",
                  newer(Json{{"apps_path", " https://cdn.example/apps "}}),
                  {},
                  AppUpdateInfo{"1.2.0", "https://cdn.example/apps", ""}},
        OfferCase{"EmptyPath",
                  newer(Json{{"apps_path", ""}}),
                  {},
                  AppUpdateInfo{"1.2.0", "https://site.example/root/", ""}},
        OfferCase{"DownloadAvailable",
                  newer(Json{{"downloads",
                              Json{{"windows", Json{{"available", true}, {"url", " https://dl/x.exe "}}}}}}),
                  {},
                  AppUpdateInfo{"1.2.0", kApps, "https://dl/x.exe"}},
        OfferCase{"AvailableAsTextIsNoDownload",
                  newer(Json{{"downloads",
                              Json{{"windows", Json{{"available", "true"}, {"url", "https://dl/x.exe"}}}}}}),
                  {},
                  AppUpdateInfo{"1.2.0", kApps, ""}},
        OfferCase{"AvailableWithoutUrl",
                  newer(Json{{"downloads", Json{{"windows", Json{{"available", true}}}}}}),
                  {},
                  AppUpdateInfo{"1.2.0", kApps, ""}},
        OfferCase{"VersionAsNumber", Json{{"version", 2}}, {}, AppUpdateInfo{"2", kApps, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppUpdateInfo, HasDownloadFollowsTheAddress)
{
    // The outer parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_FALSE((AppUpdateInfo{"1.2", kApps, ""}.hasDownload()));
    EXPECT_TRUE((AppUpdateInfo{"1.2", kApps, "https://dl"}.hasDownload()));
}

} // namespace
} // namespace rurevuru
