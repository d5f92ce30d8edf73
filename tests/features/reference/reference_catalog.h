/*
 * Supplies a small, fixed catalog for tests that need built-in entries in a window's store.
 * catalogRow builds one row, sampleCatalog collects the rows into a reply shaped like that of a
 * catalog pull, and loadSampleCatalog hands the reply to the store. The entries thus enter through
 * applyCatalogPull and need no network.
 */
#pragma once

#include "data/json/json_util.h"
#include "support/ui/window_store.h"

#include <QString>

namespace rurevuru::test {

// A built-in catalog entry as the catalog pull delivers it.
inline Json catalogRow(const QString& uuid, const QString& kind, const QString& name, const Json& data)
{
    // The document goes in as a JSON string inside the row, not as a nested object, and the
    // homebrew mark is the number 0 rather than false.
    Json row = Json::object();
    row["uuid"] = uuid.toStdString();
    row["kind"] = kind.toStdString();
    row["name"] = name.toStdString();
    row["source"] = "SRD";
    row["data_json"] = json::dumpCompact(data);
    row["is_homebrew"] = 0;
    return row;
}

// A small built-in catalog: monsters, spells and items with the fields the tables show.
inline Json sampleCatalog()
{
    Json rows = Json::array();
    struct Monster
    {
        const char* name;
        int ac;
        const char* hp;
        const char* attack;
        const char* notes;
    };
    // The order of this table decides the uuids: the fourth monster, Dire Wolf, becomes
    // srd-monster-4. A row added in the middle shifts the uuids after it, so append new ones at
    // the end if tests name entries by uuid. Bandit and Skeleton have empty notes, which gives the
    // tables blank descriptions to show.
    const Monster monsters[] = {
        {"Ape", 12, "19 (3d8 + 6)", "Fist: +5 to hit, 1d6 + 3", "A strong, clever climber."},
        {"Bandit", 12, "11 (2d8 + 2)", "Scimitar: +3 to hit, 1d6 + 1", ""},
        {"Black Bear", 11, "19 (3d8 + 6)", "Bite: +6 to hit, 1d6 + 4", "Forages in the deep woods."},
        {"Dire Wolf", 14, "37 (5d10 + 10)", "Bite: +5 to hit, 2d6 + 3", "Hunts in packs of four to eight."},
        {"Goblin", 15, "7 (2d6)", "Scimitar: +4 to hit, 1d6 + 2", "Small, black-hearted humanoids."},
        {"Ogre", 11, "59 (7d10 + 21)", "Greatclub: +6 to hit, 2d8 + 4", "Lazy, greedy giants."},
        {"Skeleton", 13, "13 (2d8 + 4)", "Shortsword: +4 to hit, 1d6 + 2", ""},
        {"Troll", 15, "84 (8d10 + 40)", "Claw: +7 to hit, 2d6 + 4", "Regenerates unless burned."},
        {"Wolf", 13, "11 (2d8 + 2)", "Bite: +4 to hit, 2d4 + 2", "Keen hearing and smell."},
        {"Zombie", 8, "22 (3d8 + 9)", "Slam: +3 to hit, 1d6 + 1", "Undead fortitude."},
    };
    int n = 0;
    for (const Monster& m : monsters) {
        Json data = Json::object();
        data["ac"] = m.ac;
        data["hp"] = m.hp;
        data["attack"] = m.attack;
        data["notes"] = m.notes;
        // The counter is raised before use, so numbering starts at 1. Names are read as Latin-1,
        // so a name outside that set would come out garbled.
        rows.push_back(catalogRow(QStringLiteral("srd-monster-%1").arg(++n), QStringLiteral("monster"),
                                  QString::fromLatin1(m.name), data));
    }
    struct Spell
    {
        const char* name;
        int level;
        const char* school;
    };
    const Spell spells[] = {{"Acid Splash", 0, "Conjuration"}, {"Bless", 1, "Enchantment"},
                            {"Fire Bolt", 0, "Evocation"},     {"Fireball", 3, "Evocation"},
                            {"Mage Armor", 1, "Abjuration"},   {"Shield", 1, "Abjuration"}};
    // Numbering starts again for the spells; the kind inside the uuid keeps srd-spell-1 apart from
    // srd-monster-1.
    n = 0;
    for (const Spell& s : spells) {
        Json data = Json::object();
        data["level"] = s.level;
        data["school"] = s.school;
        rows.push_back(catalogRow(QStringLiteral("srd-spell-%1").arg(++n), QStringLiteral("spell"),
                                  QString::fromLatin1(s.name), data));
    }
    Json sword = Json::object();
    sword["category"] = "weapon";
    sword["detail"] = "1d8 slashing";
    rows.push_back(
        catalogRow(QStringLiteral("srd-item-1"), QStringLiteral("item"), QStringLiteral("Longsword"), sword));
    Json reply = Json::object();
    // The reply holds 17 entries: ten monsters, six spells and one item. The favorites are present
    // but empty, so no entry starts out as a favorite in this reply.
    reply["catalog_entries"] = rows;
    reply["catalog_favorites"] = Json::array();
    reply["catalog_revision"] = "sample";
    return reply;
}

inline void loadSampleCatalog(const WindowStore& db)
{
    db.applyCatalogPull(sampleCatalog());
}

} // namespace rurevuru::test
