#include "data/store/combat_turn.h"

#include "data/store/app_database.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace rurevuru;
using rurevuru::test::OpenStore;

namespace {

using Ids = std::map<QString, std::int64_t>;

// A fight of Ada 20, Bram 15, Cyl 10 and Dorn 5, in this round and turn; `stepped` logs a
// turn passed, as a step does.
struct TurnFight
{
    OpenStore store;
    Encounter encounter;
    Ids ids;

    TurnFight(bool active, std::int64_t round, std::int64_t turn, bool stepped)
    {
        AppDatabase& db = store.db;
        encounter = db.createEncounter(QStringLiteral("Bridge"), std::nullopt);
        for (const auto& [name, init] : {std::pair{"Ada", 20}, {"Bram", 15}, {"Cyl", 10}, {"Dorn", 5}})
            db.addCombatant(encounter.uuid, QString::fromUtf8(name), QStringLiteral("custom"), init, 12, 7,
                            7);
        for (const Combatant& c : db.combatantsOf(encounter.uuid))
            ids[c.name] = c.id;
        if (active)
            db.setActiveEncounter(encounter.uuid);
        db.updateEncounter(encounter.uuid, std::nullopt, round, turn);
        if (stepped)
            db.logCombat(encounter.uuid, combatTurnLine(1, QStringLiteral("Bram")));
        store.settle();
        store.events.take();
    }

    // "R<round> <name of the one at the stored turn>", or "R<round> nobody".
    std::string turn()
    {
        const Encounter now = *store.db.encounterByUuid(encounter.uuid);
        const std::vector<Combatant> roster = store.db.combatantsOf(encounter.uuid);
        const bool held = now.turnIndex >= 0 && now.turnIndex < std::int64_t(roster.size());
        return "R" + std::to_string(now.round) + " " +
               (held ? roster[std::size_t(now.turnIndex)].name.toStdString() : std::string("nobody"));
    }
};

AppDatabase::CombatantChanges initiativeOf(std::int64_t initiative)
{
    AppDatabase::CombatantChanges changes;
    changes.initiative = initiative;
    return changes;
}

using Change =
    std::function<std::optional<AppDatabase::TurnPassed>(AppDatabase&, const QString&, const Ids&)>;

Change joins(const char* name, int initiative)
{
    return [=](AppDatabase& db, const QString& encounter, const Ids&) {
        db.addCombatant(encounter, QString::fromUtf8(name), QStringLiteral("custom"), initiative, 12, 7, 7);
        return std::optional<AppDatabase::TurnPassed>();
    };
}

Change leaves(const char* name)
{
    return [=](AppDatabase& db, const QString&, const Ids& ids) {
        return db.removeCombatant(ids.at(QString::fromUtf8(name)));
    };
}

Change rerolls(const char* name, int initiative)
{
    return [=](AppDatabase& db, const QString&, const Ids& ids) {
        db.updateCombatant(ids.at(QString::fromUtf8(name)), initiativeOf(initiative));
        return std::optional<AppDatabase::TurnPassed>();
    };
}

} // namespace

// The stored turn index is a position in the roster's order; whatever changes the order, the
// turn stays with the combatant who has it, and passes on only when that one leaves.
TEST(CombatTurn, StaysWithItsCombatantThroughRosterChanges)
{
    struct Case
    {
        const char* what;
        bool active;
        std::int64_t round, turn;
        Change change;
        const char* holder; // who has the turn afterwards
        const char* passed; // the turn line the removal asks for, "" for none
        bool stepped = true;
    };
    const Case cases[] = {
        {"joins above the current one", true, 2, 1, joins("Eve", 25), "R2 Bram", ""},
        {"joins below", true, 2, 1, joins("Eve", 1), "R2 Bram", ""},
        {"joins level with it, after it", true, 2, 1, joins("Eve", 15), "R2 Bram", ""},
        {"one above leaves", true, 2, 1, leaves("Ada"), "R2 Bram", ""},
        {"one below leaves", true, 2, 1, leaves("Cyl"), "R2 Bram", ""},
        {"the current one leaves", true, 2, 1, leaves("Bram"), "R2 Cyl", "R2 Cyl"},
        {"the last one leaves on its turn", true, 2, 3, leaves("Dorn"), "R3 Ada", "R3 Ada"},
        {"the current one moves to the top", true, 2, 1, rerolls("Bram", 30), "R2 Bram", ""},
        {"the current one drops to the bottom", true, 2, 1, rerolls("Bram", 1), "R2 Bram", ""},
        {"another one passes it", true, 2, 1, rerolls("Dorn", 18), "R2 Bram", ""},
        {"another one drops behind it", true, 2, 1, rerolls("Ada", 2), "R2 Bram", ""},
        {"in round 1 after a step", true, 1, 2, joins("Eve", 25), "R1 Cyl", ""},
        // Round 1's first position after a step: its holder came to the top meanwhile.
        {"at the top of round 1 after a step", true, 1, 0, joins("Eve", 25), "R1 Ada", ""},
        {"the top of round 1 leaves after a step", true, 1, 0, leaves("Ada"), "R1 Bram", "R1 Bram"},
        // Before the first step the table is being set up: the turn is the head of the order.
        {"setting up: a higher roll joins", true, 1, 0, joins("Eve", 25), "R1 Eve", "", false},
        {"setting up: the head leaves", true, 1, 0, leaves("Ada"), "R1 Bram", "", false},
        {"setting up: the head re-rolls", true, 1, 0, rerolls("Ada", 3), "R1 Bram", "", false},
        // A saved fight has no turn to keep, nor has a position nobody holds.
        {"a saved fight", false, 2, 1, joins("Eve", 25), "R2 Ada", ""},
        {"nonsense from a peer", true, 2, -3, leaves("Ada"), "R2 nobody", ""},
        {"past the end", true, 2, 4, leaves("Ada"), "R2 nobody", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TurnFight fight(c.active, c.round, c.turn, c.stepped);
        const std::optional<AppDatabase::TurnPassed> passed =
            c.change(fight.store.db, fight.encounter.uuid, fight.ids);
        EXPECT_EQ(fight.turn(), c.holder);
        EXPECT_EQ(passed ? "R" + std::to_string(passed->round) + " " + passed->name.toStdString() : "",
                  c.passed);
        fight.store.settle();
        // The roster and the turn arrive together, so no reader sees the marker elsewhere.
        EXPECT_EQ(fight.store.events.take(), 1);
    }
}
