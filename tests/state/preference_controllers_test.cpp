/*
 * Runs the preference controllers against a real store file and checks what they load, hold, write
 * and queue. Large tables cover the cases: one gives a stored text and the value held after a
 * start, the other a setter call and its effects on the held value, the setting, the outbox and
 * the next start. Each start is a new container on the same file, so the store carries state from
 * one to the next and each case must clear what it depends on. The last two tests cover colour
 * texts and lenient field reading without a store.
 */
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "i18n/auth_l10n.h"
#include "state/preference_providers.h"
#include "state/sheet_layout_order.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/theme_hex.h"
#include "support/fake_seams.h"
#include "support/fake_system_locale.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The same two words the flag settings store, so one expected text serves for both the held value
// and the setting.
QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// The held value of each controller as text, to compare in one table.
QString heldText(ThemeMode mode)
{
    return themeModeName(mode);
}
QString heldText(const QString& text)
{
    return text;
}
QString heldText(bool flag)
{
    return flagText(flag);
}
QString heldText(ApiEnv env)
{
    return ApiConfig::nameOf(env);
}
QString heldText(const QStringList& list)
{
    // Compact JSON is also the form the order setting is written in, so the held list and the
    // stored text can be compared with the same expected value.
    Json array = Json::array();
    for (const QString& text : list)
        array.push_back(text.toStdString());
    return json::dumpCompactQ(array);
}
QString heldText(const MobilePrefs& prefs)
{
    return json::dumpCompactQ(prefs.toJson());
}
QString heldText(const SidebarLayout& layout)
{
    return json::dumpCompactQ(layout.toJson());
}

// Runs the expected names through the controller's own normalization, so a table row lists just
// the names that should count.
QString orderText(const QStringList& wanted)
{
    return heldText(normalizeSheetLayoutOrder(wanted));
}

// Every test starts the program afresh on one store file, as a new run would.
class PreferenceControllersTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so objects waiting for a deferred delete go
    // while the folder and the fakes still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<StateContainer> startProgram()
    {
        auto container = std::make_unique<StateContainer>();
        // Every container gets the fixture's own folder and fakes. A new container therefore finds
        // the store file left by the last one, while its controllers have yet to load.
        container->override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, systemLocale);
        });
        return container;
    }

    static AppDatabase& dbOf(StateContainer& c) { return c.read(databaseProvider).get(); }

    // Writes the setting, or removes its row for nothing, and empties the outbox.
    static void prepare(StateContainer& c, const QString& key, const std::optional<QString>& stored)
    {
        // Call this before the controller under test is first read: a controller takes its setting
        // at that moment and would miss a later write made straight to the store.
        AppDatabase& db = dbOf(c);
        // The file is shared by all the rows of a table, so entries queued by an earlier row would
        // be counted for this one.
        execSql(db.ready(), "DELETE FROM sync_outbox");
        if (stored)
            db.setSetting(key, *stored);
        else
            Statement(db.ready(), "DELETE FROM app_settings WHERE key = ?").bindAll(key).run();
    }

    // The value a controller holds after loading the stored text at start.
    template <typename C>
    QString loaded(const Provider<C>& provider, const QString& key, const std::optional<QString>& stored)
    {
        // A fresh container for each call, since a controller that is already loaded would not
        // read the setting again.
        auto container = startProgram();
        prepare(*container, key, stored);
        return heldText(container->read(provider).get());
    }

    // The outbox rows: "type/key/op" each.
    static QStringList outboxOf(StateContainer& c)
    {
        // An appearance change, for example, reads "appearance/account/upsert".
        QStringList rows;
        for (const RowMap& row : dbOf(c).pendingOutbox())
            rows << columnOf(row, "entity_type").toText() + '/' + columnOf(row, "entity_uuid").toText() +
                        '/' + columnOf(row, "op").toText();
        return rows;
    }

    test::TempAppSupportFolder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    test::FakeRandomSource random;
    // The system language that the "auto" locale resolves against.
    test::FakeSystemLocale systemLocale{QStringLiteral("es-MX")};
};

TEST_F(PreferenceControllersTest, LoadsTheStoredTextWithExactComparisons)
{
    struct Row
    {
        const char* setting;
        std::optional<QString> stored;
        QString held;
    };
    // A missing row is a case of its own, apart from a row that holds an empty text.
    const std::optional<QString> noRow;
    const QString order = orderText({});
    // Theme, locale and flags match exactly: "Light" and " light" give dark, "FR" gives en, "1"
    // gives false. The colour is trimmed and lowercased first, so " A1B2C3 " gives "#a1b2c3". For
    // api_env a missing or empty text means production, but an unknown one, even "Production",
    // means local. An order list loses its unknown, repeated and non-text items, and anything that
    // is not a list gives the default order.
    const std::vector<Row> rows = {
        {"theme_mode", noRow, "dark"},
        {"theme_mode", "light", "light"},
        {"theme_mode", "system", "system"},
        {"theme_mode", "dark", "dark"},
        {"theme_mode", "Light", "dark"},
        {"theme_mode", "DARK", "dark"},
        {"theme_mode", " light", "dark"},
        {"theme_mode", "", "dark"},
        {"theme_color", noRow, ""},
        {"theme_color", "#a1b2c3", "#a1b2c3"},
        {"theme_color", " A1B2C3 ", "#a1b2c3"},
        {"theme_color", "#abc", ""},
        {"theme_color", "#a1b2c3ff", ""},
        {"theme_color", "red", ""},
        {"locale", noRow, "en"},
        {"locale", "fr", "fr"},
        {"locale", "auto", "auto"},
        {"locale", "th", "th"},
        {"locale", "FR", "en"},
        {"locale", "de", "en"},
        {"locale", "", "en"},
        {"play_mode", noRow, "false"},
        {"play_mode", "true", "true"},
        {"play_mode", "True", "false"},
        {"play_mode", "1", "false"},
        {"sidebar_collapsed", noRow, "false"},
        {"sidebar_collapsed", "true", "true"},
        {"sidebar_collapsed", "TRUE", "false"},
        {"api_env", noRow, "production"},
        {"api_env", "", "production"},
        {"api_env", "production", "production"},
        {"api_env", "Production", "local"},
        {"api_env", "local", "local"},
        {"api_env", "staging", "local"},
        {"sheet_layout_order", noRow, order},
        {"sheet_layout_order", "  ", order},
        {"sheet_layout_order", "not json", order},
        {"sheet_layout_order", R"({"combat":1})", order},
        {"sheet_layout_order", R"(["combat","bogus","combat","notes"])", orderText({"combat", "notes"})},
        {"sheet_layout_order", R"([1,"changelog",null])", orderText({"changelog"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.setting) + " = " +
                     (row.stored ? row.stored->toStdString() : "(no row)"));
        const QString key = QString::fromUtf8(row.setting);
        QString held;
        // The providers have different types, so the key must pick one by hand. The last branch
        // takes any key not named above it; a row for a new setting needs its own branch.
        if (key == u"theme_mode")
            held = loaded(themeModeProvider, key, row.stored);
        else if (key == u"theme_color")
            held = loaded(themeColorProvider, key, row.stored);
        else if (key == u"locale")
            held = loaded(localeProvider, key, row.stored);
        else if (key == u"play_mode")
            held = loaded(playModeProvider, key, row.stored);
        else if (key == u"sidebar_collapsed")
            held = loaded(sidebarCollapsedProvider, key, row.stored);
        else if (key == u"api_env")
            held = loaded(apiEnvProvider, key, row.stored);
        else
            held = loaded(sheetLayoutOrderProvider, key, row.stored);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(held.toStdString(), row.held.toStdString());
    }
}

TEST_F(PreferenceControllersTest, LoadsDocumentsFieldByField)
{
    const QString key = QStringLiteral("mobile_prefs");
    const QString defaults = heldText(MobilePrefs());
    EXPECT_EQ(loaded(mobilePrefsProvider, key, std::nullopt), defaults);
    // Valid JSON of the wrong shape is treated like text that is not JSON.
    EXPECT_EQ(loaded(mobilePrefsProvider, key, QStringLiteral("[1,2]")), defaults);
    EXPECT_EQ(loaded(mobilePrefsProvider, key, QStringLiteral("not json")), defaults);
    // "0" reads as false and "  Horizontal " as landscape; the fields not in the document keep
    // their defaults. An empty argument to copyWith leaves that field alone.
    EXPECT_EQ(loaded(mobilePrefsProvider, key,
                     QStringLiteral(R"({"swipe_left":"0","sheet_orientation":"  Horizontal "})")),
              heldText(MobilePrefs().copyWith({}, false, {}, {}, {}, QStringLiteral("landscape"))));

    const QString layoutKey = QStringLiteral("sidebar_layout");
    EXPECT_EQ(loaded(sidebarLayoutProvider, layoutKey, std::nullopt), heldText(SidebarLayout::defaults()));
    EXPECT_EQ(loaded(sidebarLayoutProvider, layoutKey, QStringLiteral("[]")),
              heldText(SidebarLayout::defaults()));
    // Of the four names only campaigns stays hidden: dashboard may not be hidden, the second
    // campaigns is a repeat and nope is unknown.
    const QString stored = QStringLiteral(R"({"hidden":["dashboard","campaigns","campaigns","nope"]})");
    EXPECT_EQ(loaded(sidebarLayoutProvider, layoutKey, stored), heldText(SidebarLayout::fromSetting(stored)));
    // The check above only shows that the controller agrees with fromSetting; this one spells out
    // the result.
    EXPECT_EQ(loaded(sidebarLayoutProvider, layoutKey, stored),
              heldText(SidebarLayout::defaults().copyWith(std::nullopt, QStringList{"campaigns"})));
}

TEST_F(PreferenceControllersTest, SettersStoreAndQueueTheAppearanceUnlessRemote)
{
    // One setter call and its effects. The stored text is expected twice, as the value held right
    // after act and as the text of the setting; queued says whether an appearance row must be in
    // the outbox.
    struct Row
    {
        const char* name;
        QString key;
        std::function<void(StateContainer&)> act;
        std::function<QString(StateContainer&)> held;
        QString stored;
        bool queued;
        std::optional<QString> reloaded = std::nullopt; // at the next start; the stored text unless given
    };
    // These take the container as an argument instead of capturing it, so the same function can
    // read the value again after the next start.
    auto theme = [](StateContainer& c) { return heldText(c.read(themeModeProvider).get()); };
    auto color = [](StateContainer& c) { return heldText(c.read(themeColorProvider).get()); };
    auto locale = [](StateContainer& c) { return heldText(c.read(localeProvider).get()); };
    auto play = [](StateContainer& c) { return heldText(c.read(playModeProvider).get()); };
    auto collapsed = [](StateContainer& c) { return heldText(c.read(sidebarCollapsedProvider).get()); };
    auto mobile = [](StateContainer& c) { return heldText(c.read(mobilePrefsProvider).get()); };
    auto order = [](StateContainer& c) { return heldText(c.read(sheetLayoutOrderProvider).get()); };
    auto env = [](StateContainer& c) { return heldText(c.read(apiEnvProvider).get()); };
    auto layout = [](StateContainer& c) { return heldText(c.read(sidebarLayoutProvider).get()); };

    const MobilePrefs reversed = MobilePrefs().copyWith({}, {}, {}, true);
    // An orientation that is not known, to show that the setter keeps it and the next load does
    // not.
    const MobilePrefs sideways = MobilePrefs().copyWith({}, {}, {}, {}, {}, QStringLiteral("Sideways"));
    // Hiding dashboard is dropped on loading, which makes this layout differ between the setter
    // and the next start.
    const SidebarLayout hiding = SidebarLayout::defaults().copyWith(std::nullopt, QStringList{"dashboard"});
    const QStringList notesFirst = normalizeSheetLayoutOrder({"notes"});

    // The second argument true marks a change as remote: it is held and stored like a local one
    // but not queued, so it does not go back out. Sheet order, API environment and sidebar layout
    // are stored without queueing even when changed locally. A colour that cannot be read, such as
    // "#abc", clears the accent and still queues.
    const std::vector<Row> rows = {
        {"setMode", "theme_mode",
         [](StateContainer& c) { c.read(themeModeProvider).setMode(ThemeMode::light); }, theme, "light",
         true},
        {"setMode remote", "theme_mode",
         [](StateContainer& c) { c.read(themeModeProvider).setMode(ThemeMode::system, true); }, theme,
         "system", false},
        {"setHex blanks and capitals", "theme_color",
         [](StateContainer& c) { c.read(themeColorProvider).setHex(" A1B2C3  "); }, color, "#a1b2c3", true},
        {"setHex three digits", "theme_color",
         [](StateContainer& c) { c.read(themeColorProvider).setHex("#abc"); }, color, "", true},
        {"setHex remote", "theme_color",
         [](StateContainer& c) { c.read(themeColorProvider).setHex("#0A0B0C", true); }, color, "#0a0b0c",
         false},
        {"reset accent", "theme_color",
         [](StateContainer& c) {
             // Set as remote, so it queues nothing and the one row expected can only come from the
             // reset.
             c.read(themeColorProvider).setHex("#0a0b0c", true);
             c.read(themeColorProvider).reset();
         },
         color, "", true},
        {"setLocale capitals", "locale", [](StateContainer& c) { c.read(localeProvider).setLocale("FR"); },
         locale, "en", true},
        {"setLocale auto", "locale", [](StateContainer& c) { c.read(localeProvider).setLocale("auto"); },
         locale, "auto", true},
        {"setLocale remote", "locale",
         [](StateContainer& c) { c.read(localeProvider).setLocale("zh", true); }, locale, "zh", false},
        {"play toggle", "play_mode", [](StateContainer& c) { c.read(playModeProvider).toggle(); }, play,
         "true", true},
        {"play remote", "play_mode",
         [](StateContainer& c) { c.read(playModeProvider).setEnabled(true, true); }, play, "true", false},
        {"collapsed toggle", "sidebar_collapsed",
         [](StateContainer& c) { c.read(sidebarCollapsedProvider).toggle(); }, collapsed, "true", true},
        {"collapsed remote", "sidebar_collapsed",
         [](StateContainer& c) { c.read(sidebarCollapsedProvider).setCollapsed(true, true); }, collapsed,
         "true", false},
        {"mobile update", "mobile_prefs",
         [](StateContainer& c) {
             // The function gets the current preferences and returns the new ones, so fields it
             // does not touch are carried over.
             c.read(mobilePrefsProvider).update([](const MobilePrefs& p) {
                 return p.copyWith({}, {}, {}, true);
             });
         },
         mobile, heldText(reversed), true},
        {"mobile update keeps the orientation as given", "mobile_prefs",
         [](StateContainer& c) {
             c.read(mobilePrefsProvider).update([](const MobilePrefs& p) {
                 return p.copyWith({}, {}, {}, {}, {}, QStringLiteral("Sideways"));
             });
         },
         mobile, heldText(sideways), true, heldText(MobilePrefs())},
        {"mobile remote", "mobile_prefs",
         [reversed](StateContainer& c) { c.read(mobilePrefsProvider).applyRemote(reversed); }, mobile,
         heldText(reversed), false},
        {"setOrder", "sheet_layout_order",
         [](StateContainer& c) {
             // Unlike the mobile preferences and the sidebar layout, the order is normalized in
             // the setter: the unknown name and the repeat are gone before it is held or stored.
             c.read(sheetLayoutOrderProvider).setOrder({"notes", "bogus", "notes"});
         },
         order, heldText(notesFirst), false},
        {"reset order", "sheet_layout_order",
         [](StateContainer& c) {
             // Moves away from the default first, or the reset would have nothing to undo.
             c.read(sheetLayoutOrderProvider).setOrder({"notes"});
             c.read(sheetLayoutOrderProvider).reset();
         },
         order, heldText(defaultSheetLayoutOrder()), false},
        {"setEnv local", "api_env", [](StateContainer& c) { c.read(apiEnvProvider).setEnv(ApiEnv::local); },
         env, "local", false},
        {"setEnv production", "api_env",
         [](StateContainer& c) { c.read(apiEnvProvider).setEnv(ApiEnv::production); }, env, "production",
         false},
        {"setLayout as given", "sidebar_layout",
         [hiding](StateContainer& c) { c.read(sidebarLayoutProvider).setLayout(hiding); }, layout,
         heldText(hiding), false, heldText(SidebarLayout::defaults())},
        {"reset layout", "sidebar_layout",
         [hiding](StateContainer& c) {
             c.read(sidebarLayoutProvider).setLayout(hiding);
             c.read(sidebarLayoutProvider).reset();
         },
         layout, heldText(SidebarLayout::defaults()), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto container = startProgram();
        // Each row begins with no setting and an empty outbox, whatever the row before it left in
        // the file.
        prepare(*container, row.key, std::nullopt);
        row.act(*container);
        EXPECT_EQ(row.held(*container).toStdString(), row.stored.toStdString());
        // The fallback tells a missing row from an empty text; a cleared colour stores the empty
        // text and must not return "(no row)".
        EXPECT_EQ(dbOf(*container).getSetting(row.key, "(no row)").toStdString(), row.stored.toStdString());
        EXPECT_EQ(outboxOf(*container),
                  row.queued ? QStringList{"appearance/account/upsert"} : QStringList());

        // The next start loads what was stored.
        container = startProgram();
        // Two rows expect a different text here, because loading normalizes what their setters
        // stored as given: "Sideways" becomes the default orientation and the hidden dashboard is
        // dropped.
        EXPECT_EQ(row.held(*container).toStdString(), row.reloaded.value_or(row.stored).toStdString());
    }
}

TEST_F(PreferenceControllersTest, TheValueChangesBeforeTheSettingIsWritten)
{
    auto container = startProgram();
    prepare(*container, "theme_mode", std::nullopt);
    auto& mode = container->read(themeModeProvider);
    QString storedWhenSignalled;
    // The slot reads the store while the signal is being sent, which fixes the order of the two
    // steps. A listener must take the new value from the controller, as the setting still has the
    // old text.
    QObject::connect(&mode, &StateValue::changed,
                     [&] { storedWhenSignalled = dbOf(*container).getSetting("theme_mode", "(no row)"); });
    mode.setMode(ThemeMode::light);
    EXPECT_EQ(storedWhenSignalled, "(no row)");
    EXPECT_EQ(dbOf(*container).getSetting("theme_mode"), "light");
}

TEST_F(PreferenceControllersTest, AFailedWriteKeepsTheNewValueAndQueuesNothing)
{
    auto container = startProgram();
    prepare(*container, "theme_mode", std::nullopt);
    auto& mode = container->read(themeModeProvider);
    // Without its table the setting cannot be written, while the outbox table stays and can still
    // be checked.
    execSql(dbOf(*container).ready(), "DROP TABLE app_settings");
    EXPECT_THROW(mode.setMode(ThemeMode::light), DatabaseError);
    // The value is not rolled back when the write throws; it was changed first and stays.
    EXPECT_EQ(mode.get(), ThemeMode::light);
    // Queueing comes after the write, so a change that was not stored is never announced.
    EXPECT_TRUE(outboxOf(*container).isEmpty());
}

TEST_F(PreferenceControllersTest, AStoreThatCannotOpenLeavesEveryDefault)
{
    // Declared before the container, so it outlives the Platform that is built on it.
    test::MissingAppSupportFolder missing;
    StateContainer container;
    container.override(platformProvider, [&](StateContainer&) {
        return std::make_unique<Platform>(missing, clock, uuids, random, systemLocale);
    });
    // Reading a controller does not throw when the store cannot open; it starts from its default,
    // the same as with no stored row.
    EXPECT_EQ(container.read(themeModeProvider).get(), ThemeMode::dark);
    EXPECT_EQ(container.read(themeColorProvider).get(), "");
    EXPECT_EQ(container.read(localeProvider).get(), "en");
    EXPECT_FALSE(container.read(playModeProvider).get());
    EXPECT_FALSE(container.read(sidebarCollapsedProvider).get());
    EXPECT_EQ(container.read(mobilePrefsProvider).get(), MobilePrefs());
    EXPECT_EQ(container.read(sheetLayoutOrderProvider).get(), defaultSheetLayoutOrder());
    EXPECT_EQ(container.read(apiEnvProvider).get(), ApiEnv::production);
    EXPECT_EQ(container.read(sidebarLayoutProvider).get(), SidebarLayout::defaults());
    // A setter reports the failure; the value has changed all the same.
    EXPECT_THROW(container.read(playModeProvider).toggle(), DatabaseError);
    EXPECT_TRUE(container.read(playModeProvider).get());
}

TEST_F(PreferenceControllersTest, SignInTextsFollowTheLocalePreference)
{
    auto container = startProgram();
    prepare(*container, "locale", QStringLiteral("fr"));
    // The reference is taken once and read after each change, so these checks also show that the
    // texts are updated in place.
    auto& texts = container->read(authL10nProvider);
    EXPECT_EQ(texts.get().welcomeTitle, AuthL10n::of("fr").welcomeTitle);

    container->read(localeProvider).setLocale("auto"); // the system prefers es-MX
    // The region is dropped: es-MX selects the es texts.
    EXPECT_EQ(texts.get().welcomeTitle, AuthL10n::of("es").welcomeTitle);
    // A remote locale changes the texts as a local one does; the flag matters only for queueing.
    container->read(localeProvider).setLocale("th", true);
    EXPECT_EQ(texts.get().welcomeTitle, AuthL10n::of("th").welcomeTitle);
    // Guards the checks above: if the two languages had the same title, they could not show a
    // change.
    EXPECT_NE(AuthL10n::of("th").welcomeTitle, AuthL10n::of("es").welcomeTitle);
}

TEST(ThemeHexTest, NormalisesParsesAndWrites)
{
    // Blank text is valid and means no colour, while nullopt marks text that cannot be read.
    // Blanks around the text are removed and one leading # is optional, then exactly six hex
    // digits must remain. So "##a1b2c3", "# a1b2c3" and the eight-digit form are refused.
    const std::vector<std::pair<QString, std::optional<QString>>> normalized = {
        {"", QString()},          {"   ", QString()},
        {"#A1B2C3", "#a1b2c3"},   {" a1b2c3 ", "#a1b2c3"},
        {"#abc", std::nullopt},   {"#a1b2c3d4", std::nullopt},
        {"a1b2cg", std::nullopt}, {"##a1b2c3", std::nullopt},
        {"#a1b2c", std::nullopt}, {"# a1b2c3", std::nullopt},
    };
    for (const auto& [text, expected] : normalized)
        EXPECT_EQ(normalizeThemeHex(text), expected) << text.toStdString();

    // The colour gets a full alpha byte in front: a1b2c3 becomes 0xffa1b2c3. Here blank and
    // unreadable text both give nothing, so a caller that must tell them apart needs
    // normalizeThemeHex.
    EXPECT_EQ(parseThemeHex(" #A1B2C3"), 0xffa1b2c3u);
    EXPECT_EQ(parseThemeHex("000000"), 0xff000000u);
    EXPECT_EQ(parseThemeHex(""), std::nullopt);
    EXPECT_EQ(parseThemeHex("#abc"), std::nullopt);

    // The alpha byte is left out, so 0x80a1b2c3 loses its 80, and the digits are padded to six:
    // 0x000a01 keeps its leading zeros.
    EXPECT_EQ(themeHexOf(0x80a1b2c3u), "#a1b2c3");
    EXPECT_EQ(themeHexOf(0xff000a01u), "#000a01");
}

TEST(MobilePrefsTest, ReadsFlagsAndOrientationsLeniently)
{
    // nullopt stands for a value that is not understood, where readBool must return the fallback
    // it was given. Text is matched exactly, so "True" and " true" are among these, and so is the
    // number 2.
    const std::vector<std::pair<Json, std::optional<bool>>> flags = {
        {true, true},
        {1, true},
        {1.0, true},
        {"1", true},
        {"true", true},
        {false, false},
        {0, false},
        {"0", false},
        {"false", false},
        {"True", std::nullopt},
        {" true", std::nullopt},
        {2, std::nullopt},
        {nullptr, std::nullopt},
        {Json::array(), std::nullopt},
    };
    for (const auto& [value, expected] : flags) {
        SCOPED_TRACE(json::dumpCompact(value));
        // Both fallbacks are needed to tell the cases apart: 2 gives true and then false,
        // following the fallback, while "0" gives false both times.
        EXPECT_EQ(MobilePrefs::readBool(value, true), expected.value_or(true));
        EXPECT_EQ(MobilePrefs::readBool(value, false), expected.value_or(false));
    }

    // Orientations are read more freely than flags: blanks and case are ignored and several words
    // lead to the same result. Anything else, the empty text included, becomes auto.
    const std::vector<std::pair<QString, QString>> orientations = {
        {"portrait", "portrait"},
        {" Vertical ", "portrait"},
        {"LANDSCAPE", "landscape"},
        {"horizontal", "landscape"},
        {"horizon", "landscape"},
        {"sideways", "auto"},
        {"", "auto"},
    };
    for (const auto& [text, expected] : orientations)
        EXPECT_EQ(MobilePrefs::normalizeOrientation(text), expected) << text.toStdString();

    // A number is no orientation and gives the default; a key that is not known is ignored.
    const MobilePrefs numbered =
        MobilePrefs::fromJson(json::parse(std::string_view(R"({"sheet_orientation": 5, "extra": 1})")));
    EXPECT_EQ(numbered, MobilePrefs());
    // Compares the exact text, so a renamed key, a changed default or a different key order fails
    // here. Settings already stored depend on these key names.
    EXPECT_EQ(json::dumpCompact(MobilePrefs().toJson()),
              R"({"swipe_enabled":true,"swipe_left":true,"swipe_right":true,"swipe_reverse":false,)"
              R"("lock_scroll":true,"sheet_orientation":"auto"})");
}

} // namespace
} // namespace rurevuru
