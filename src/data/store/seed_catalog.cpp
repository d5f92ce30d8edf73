/*
 * Fills catalog_entries with the built-in reference rows. seedCatalogs opens a savepoint and hands
 * a SeedWriter to writeRows, which walks the rules' definitions and the seed tables and adds one
 * row for each entry. What a kind has beyond its name is packed into a JSON object for data_json,
 * so the kinds share one table without columns of their own.
 */
#include "data/store/seed_catalog.h"

#include "data/store/app_database_savepoint.h"
#include "data/json/json_util.h"
#include "data/store/seed_catalog_tables.h"
#include "data/store/sqlite_statement.h"
#include "platform/uuid_source.h"
#include "rules/rules.h"

namespace rurevuru {
namespace {

// Starting from an object makes an empty list of values come out as {} and not as null.
Json abilityObject(const AbilityValues& values)
{
    Json object = Json::object();
    for (const auto& [key, value] : values)
        object[key.toStdString()] = value;
    return object;
}

// Subraces are written one level deep, with name, bonuses and speed only; a race without any gets
// an empty array.
Json raceData(const RaceDef& race)
{
    Json subraces = Json::array();
    for (const RaceDef& sub : race.subraces) {
        Json entry = Json::object();
        entry["name"] = sub.name.toStdString();
        entry["bonuses"] = abilityObject(sub.bonuses);
        entry["speed"] = sub.speed;
        subraces.push_back(std::move(entry));
    }
    Json data = Json::object();
    data["bonuses"] = abilityObject(race.bonuses);
    data["speed"] = race.speed;
    data["size"] = race.size.toStdString();
    data["subraces"] = std::move(subraces);
    return data;
}

Json classData(const ClassDef& def)
{
    Json saves = Json::array();
    for (const QString& save : def.saves)
        saves.push_back(save.toStdString());
    Json data = Json::object();
    data["hit_die"] = def.hitDie;
    data["saves"] = std::move(saves);
    // A class without a spell ability still gets the key, with null as its value, so readers must
    // expect null there.
    data["spell_ability"] = def.spellAbility ? Json(def.spellAbility->toStdString()) : Json(nullptr);
    data["caster_type"] = casterTypeName(def.casterType).toStdString();
    return data;
}

// Every row is one insert of a prepared statement; the caller keeps them in one unit.
class SeedWriter
{
public:
    // Keeps a reference to uuids, which must outlive the writer.
    SeedWriter(sqlite3* db, UuidSource& uuids)
        : m_insert(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
          m_uuids(uuids)
    {}

    // Kinds with nothing but a name leave data out and store {}.
    void add(const char* kind, const QString& name, const Json& data = Json::object())
    {
        // SQLite refuses new bindings on a statement that has run until it is reset.
        m_insert.reset();
        m_insert.bindAll(m_uuids.newUuid(), QString::fromUtf8(kind), name, "SRD", json::dumpCompactQ(data),
                         0);
        m_insert.run();
    }

private:
    Statement m_insert;
    UuidSource& m_uuids;
};

// Rows go in by kind in this order, which also sets the order of their ids.
void writeRows(SeedWriter& out)
{
    for (const RaceDef& race : raceDefs())
        out.add("race", race.name, raceData(race));
    for (const ClassDef& def : classDefs())
        out.add("class", def.name, classData(def));
    for (const QString& name : backgroundNames())
        out.add("background", name);
    for (const SkillDef& skill : skillDefs())
        out.add("skill", skill.label,
                Json{{"key", skill.key.toStdString()}, {"ability", skill.ability.toStdString()}});
    for (const seed::Spell& spell : seed::spells())
        out.add("spell", QString::fromUtf8(spell.name),
                Json{{"level", spell.level}, {"school", spell.school}, {"class", spell.className}});
    for (const seed::Item& item : seed::items())
        out.add("item", QString::fromUtf8(item.name),
                Json{{"category", item.category}, {"detail", item.detail}});
    for (const seed::Monster& m : seed::monsters())
        out.add("monster", QString::fromUtf8(m.name),
                Json{{"ac", m.ac},
                     {"hp", m.hp},
                     {"speed", m.speed},
                     {"hit_dice", m.hitDice},
                     {"attack", m.attack}});
    for (const char* name : seed::conditions())
        out.add("condition", QString::fromUtf8(name));
}

} // namespace

void seedCatalogs(sqlite3* db, UuidSource& uuids)
{
    // A savepoint keeps the rows all-or-nothing whether or not the caller has a
    // transaction open.
    Savepoint savepoint(db, "seed_catalog");
    {
        // The inner block destroys the writer, and its prepared insert with it, before the
        // savepoint is released.
        SeedWriter writer(db, uuids);
        writeRows(writer);
    }
    // Reached only when every row went in; an exception leaves the function before this.
    savepoint.release();
}

} // namespace rurevuru
