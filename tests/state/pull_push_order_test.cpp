// A pull whose reply is held at the server while pushes are taken: its snapshot was made
// before them, and must never undo what they carried, here or, through a later push, on the
// server. The server is the local server's service; the pull's reply is made when its request
// arrives and held until the test lets it go.
#include "data/sheet/sheet_data.h"
#include "data/sync/sync_controller.h"
#include "state/auth_controller.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/session_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru {
namespace {

using test::SessionRig;
using test::settle;

struct OrderRig : SessionRig
{
    OrderRig()
    {
        alice = server.service().addUser("a@example.com", "alice", "pw");
        restored();
        settle(auth().logIn(QStringLiteral("alice"), QStringLiteral("pw")));
    }

    Json snapshot() { return server.service().snapshotOf(alice.uuid); }
    // The member of the server's row with this uuid in `list`; null when it has none.
    Json serverRow(const char* list, const QString& uuid)
    {
        const Json held = snapshot();
        for (const Json& row : json::member(held, list))
            if (json::textOf(json::member(row, "uuid")) == uuid)
                return row;
        return Json();
    }
    QString localText(const char* sql, const QString& uuid)
    {
        Statement statement(db().ready(), sql);
        statement.bindAll(uuid);
        return statement.step() ? statement.column(0).textForm() : QString();
    }
    bool queued(const QString& type)
    {
        Statement statement(db().ready(), "SELECT COUNT(*) FROM sync_outbox WHERE entity_type = ?");
        statement.bindAll(type);
        return statement.step() && statement.column(0).toInt() > 0;
    }

    test::FakeUser alice;
    Npc npc;
    Character hero;
    Campaign saga;
};

// A document stored as text or sent as an object, as an object.
Json documentOf(const Json& value)
{
    if (value.is_string())
        return json::tryParse(value.get<std::string>()).value_or(Json());
    return value;
}

int versionIn(const Json& document, const char* section = nullptr)
{
    const Json& holder = section ? json::member(document, section) : document;
    const Json& v = json::member(holder, "v");
    return v.is_number_integer() ? v.get<int>() : 0;
}

// One kind of record a push carries, told apart by version: 1 when made, then each edit.
struct Kind
{
    const char* name;
    QString outboxType;
    std::function<void(OrderRig&)> make;
    std::function<void(OrderRig&, int)> edit;
    std::function<int(OrderRig&)> local;   // the version shown here (0: none, -1: a mix)
    std::function<int(OrderRig&)> remote;  // the version the server holds
    std::function<QString(OrderRig&)> key; // what the server refuses it by
};

Json npcDocument(int v)
{
    return Json{{"v", v}};
}

// A hub's sections: each version names its world and has as many lines of lore; a hub that
// mixes two versions reads as -1.
QString hubDocument(int v)
{
    Json lore = Json::array();
    for (int line = 1; line <= v; ++line)
        lore.push_back("line " + std::to_string(line));
    return json::dumpCompactQ(Json{{"world", "w" + std::to_string(v)}, {"lore", lore}});
}

int hubVersion(const Json& document)
{
    const std::string world = json::textOf(json::member(document, "world")).toStdString();
    if (world.size() < 2)
        return 0;
    const int v = std::stoi(world.substr(1));
    const Json& lore = json::member(document, "lore");
    return lore.is_array() && int(lore.size()) == v ? v : -1;
}

// Pinned: version 1 {p1}, 2 {p1, p2}, 3 {p2}.
int pinsVersion(const QStringList& ids)
{
    if (ids == QStringList{QStringLiteral("p1")})
        return 1;
    if (ids == QStringList{QStringLiteral("p1"), QStringLiteral("p2")})
        return 2;
    if (ids == QStringList{QStringLiteral("p2")})
        return 3;
    return -1;
}

const char* const themes[] = {"", "dark", "light", "system"};

int themeVersion(const QString& theme)
{
    for (int v = 1; v <= 3; ++v)
        if (theme == QLatin1String(themes[v]))
            return v;
    return -1;
}

const Kind npcKind{
    "Npc",
    QStringLiteral("npc"),
    [](OrderRig& r) {
        r.npc = r.db().createNpc(QStringLiteral("Goblin"), json::dumpCompactQ(npcDocument(1)));
    },
    [](OrderRig& r, int v) { r.db().saveNpc(r.npc, json::dumpCompactQ(npcDocument(v))); },
    [](OrderRig& r) {
        return versionIn(documentOf(
            Json(r.localText("SELECT data_json FROM npcs WHERE uuid = ?", r.npc.uuid).toStdString())));
    },
    [](OrderRig& r) {
        return versionIn(documentOf(json::member(r.serverRow("npcs", r.npc.uuid), "data_json")));
    },
    [](OrderRig& r) { return r.npc.uuid; },
};

const Kind sheetKind{
    "Sheet",
    QStringLiteral("character"),
    [](OrderRig& r) {
        SheetData sheet;
        sheet.story()["v"] = 1;
        r.hero = r.db().createCharacter(false, QStringLiteral("Hero"), sheet);
    },
    [](OrderRig& r, int v) {
        SheetData sheet(documentOf(Json(
            r.localText("SELECT sheet_json FROM characters WHERE uuid = ?", r.hero.uuid).toStdString())));
        sheet.story()["v"] = v;
        r.db().saveCharacter(r.hero, sheet);
    },
    [](OrderRig& r) {
        return versionIn(
            documentOf(Json(
                r.localText("SELECT sheet_json FROM characters WHERE uuid = ?", r.hero.uuid).toStdString())),
            "story");
    },
    [](OrderRig& r) {
        return versionIn(documentOf(json::member(r.serverRow("characters", r.hero.uuid), "sheet_json")),
                         "story");
    },
    [](OrderRig& r) { return r.hero.uuid; },
};

const Kind hubKind{
    "CampaignHub",
    QStringLiteral("campaign"),
    [](OrderRig& r) { r.saga = r.db().createCampaign(QStringLiteral("Saga"), QString(), hubDocument(1)); },
    [](OrderRig& r, int v) { r.db().saveCampaign(r.saga, hubDocument(v)); },
    [](OrderRig& r) {
        return hubVersion(documentOf(
            Json(r.localText("SELECT data_json FROM campaigns WHERE uuid = ?", r.saga.uuid).toStdString())));
    },
    [](OrderRig& r) {
        return hubVersion(documentOf(json::member(r.serverRow("campaigns", r.saga.uuid), "data_json")));
    },
    [](OrderRig& r) { return r.saga.uuid; },
};

const Kind pinsKind{
    "Pins",
    QStringLiteral("pins"),
    [](OrderRig& r) { r.db().pin(QStringLiteral("character"), QStringLiteral("p1")); },
    [](OrderRig& r, int v) {
        if (v == 2)
            r.db().pin(QStringLiteral("character"), QStringLiteral("p2"));
        else
            r.db().unpin(QStringLiteral("character"), QStringLiteral("p1"));
    },
    [](OrderRig& r) {
        QStringList ids;
        for (const EntityPin& pin : r.db().allPins())
            ids << pin.entityId;
        return pinsVersion(ids);
    },
    [](OrderRig& r) {
        QStringList ids;
        const Json held = r.snapshot();
        for (const Json& pin : json::member(held, "entity_pins"))
            ids << json::textOf(json::member(pin, "entity_id"));
        return pinsVersion(ids);
    },
    [](OrderRig&) { return QStringLiteral("pins:all"); },
};

ThemeMode themeMode(int v)
{
    return v == 1 ? ThemeMode::dark : v == 2 ? ThemeMode::light : ThemeMode::system;
}

const Kind appearanceKind{
    "Appearance",
    QStringLiteral("appearance"),
    [](OrderRig& r) { r.container->read(themeModeProvider).setMode(themeMode(1)); },
    [](OrderRig& r, int v) { r.container->read(themeModeProvider).setMode(themeMode(v)); },
    [](OrderRig& r) {
        // The shown value and the stored one must agree.
        const int shown = themeVersion(themeModeName(r.container->read(themeModeProvider).get()));
        return r.setting(QStringLiteral("theme_mode")) == QLatin1String(themes[shown]) ? shown : -1;
    },
    [](OrderRig& r) {
        const Json held = r.snapshot();
        const Json& appearance = json::member(json::member(held, "user"), "appearance");
        return themeVersion(json::textOf(json::member(appearance, "theme")));
    },
    [](OrderRig&) { return QStringLiteral("appearance:account"); },
};

// Version 2 is the campaign deleted.
const Kind deleteKind{
    "CampaignDelete",
    QStringLiteral("campaign"),
    hubKind.make,
    [](OrderRig& r, int) { r.db().deleteCampaign(r.saga.uuid); },
    [](OrderRig& r) {
        return r.localText("SELECT uuid FROM campaigns WHERE uuid = ?", r.saga.uuid).isEmpty() ? 2 : 1;
    },
    [](OrderRig& r) { return r.serverRow("campaigns", r.saga.uuid).is_null() ? 2 : 1; },
    [](OrderRig& r) { return r.saga.uuid; },
};

enum class Across { oneTaken, twoTaken, refused };

struct OrderCase
{
    const Kind* kind;
    Across across;
};

std::string caseName(const ::testing::TestParamInfo<OrderCase>& info)
{
    const char* across = info.param.across == Across::oneTaken   ? "AcrossOneTakenPush"
                         : info.param.across == Across::twoTaken ? "AcrossTwoTakenPushes"
                                                                 : "AcrossARefusedPush";
    return std::string(info.param.kind->name) + "_" + across;
}

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.kind->name << '/' << int(c.across);
}

class HeldPull : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(HeldPull, NeverUndoesWhatAPushCarried)
{
    const Kind& kind = *GetParam().kind;
    const Across across = GetParam().across;
    OrderRig rig;
    ASSERT_TRUE(rig.auth().isSignedIn());
    kind.make(rig);
    ASSERT_TRUE(settle(rig.sync().flush()));
    ASSERT_EQ(kind.remote(rig), 1);
    ASSERT_FALSE(rig.queued(kind.outboxType));

    // A periodic pull reaches the server: its snapshot holds version 1, and its reply waits.
    rig.server.holdNext(QStringLiteral("pull"));
    QFuture<void> periodic = rig.auth().refreshFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.heldCount(QStringLiteral("pull")) == 1; }, 60000));

    const int newest = across == Across::twoTaken ? 3 : 2;
    if (across == Across::refused)
        rig.server.service().refuse(kind.key(rig));
    for (int v = 2; v <= newest; ++v) {
        rig.clock.advanceMillis(1000); // each edit is a version of its own
        kind.edit(rig, v);
        ASSERT_TRUE(settle(rig.sync().flush()));
    }
    ASSERT_EQ(rig.queued(kind.outboxType), across == Across::refused);
    ASSERT_EQ(kind.remote(rig), across == Across::refused ? 1 : newest);

    // From here on, every change this device shows holds the newest edit.
    std::vector<int> shown;
    const auto look = [&] { shown.push_back(kind.local(rig)); };
    QObject::connect(&rig.db(), &AppDatabase::changed, &rig.db(), look);
    QObject::connect(&rig.container->read(themeModeProvider), &StateValue::changed, &rig.db(), look);

    if (across != Across::refused)
        rig.server.holdNext(QStringLiteral("pull")); // the pull that follows the held one
    ASSERT_TRUE(rig.server.release(QStringLiteral("pull")));
    ASSERT_TRUE(settle(periodic));
    EXPECT_EQ(kind.local(rig), newest) << "the held snapshot was applied over the push";

    if (across == Across::refused) {
        EXPECT_TRUE(rig.queued(kind.outboxType)) << "the refused edit waits";
        rig.server.service().clearRefusals();
        ASSERT_TRUE(settle(rig.sync().flush()));
    } else {
        // The pushes' own pulls were dropped while the held one ran; one follows it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return rig.server.heldCount(QStringLiteral("pull")) == 1; }, 60000));
        EXPECT_EQ(kind.local(rig), newest);
        ASSERT_TRUE(rig.server.release(QStringLiteral("pull")));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.auth().syncing() && !rig.sync().flushing(); }, 60000));
    EXPECT_EQ(kind.local(rig), newest);
    EXPECT_EQ(kind.remote(rig), newest);
    EXPECT_FALSE(rig.queued(kind.outboxType));
    for (int seen : shown)
        EXPECT_EQ(seen, newest);

    // The next edit goes out from the newest one, not from an undone copy.
    if (&kind != &deleteKind && newest < 3) {
        rig.clock.advanceMillis(1000);
        kind.edit(rig, 3);
        ASSERT_TRUE(settle(rig.sync().flush()));
        EXPECT_EQ(kind.remote(rig), 3);
    }
}

std::vector<OrderCase> orderCases()
{
    std::vector<OrderCase> cases;
    for (const Kind* kind : {&npcKind, &sheetKind, &hubKind, &pinsKind, &appearanceKind})
        for (Across across : {Across::oneTaken, Across::twoTaken, Across::refused})
            cases.push_back({kind, across});
    cases.push_back({&deleteKind, Across::oneTaken});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Interleavings, HeldPull, ::testing::ValuesIn(orderCases()), caseName);

} // namespace
} // namespace rurevuru
