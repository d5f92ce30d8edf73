/*
 * Builds deterministic JSON test data: no clock or random source is read, so equal sizes give
 * equal documents. Sizes fixes the list lengths, snapshot and catalog loop up to them, and the
 * small helpers derive ids, times, sheets and encounters from the loop index alone. Records refer
 * to each other by computing the same id again, so no lookup table is needed. startAccount builds
 * on snapshot and then rewrites the campaign links to suit its smaller size.
 */
#pragma once

// The reference account of the sync benchmarks, as the server's pull returns it: 2,000
// characters with 4 KB sheets, 500 NPCs, 200 campaigns with hub documents and
// encounters, 2,000 sessions, 300 contacts; 5,000 catalog entries. Sizes scale it.

#include "data/json/json_util.h"

#include <cstdio>
#include <string>

namespace rurevuru::bench {

struct Sizes
{
    // Left mutable so that a caller can override one count after scaling, as startAccount does
    // with npcs.
    int characters, npcs, campaigns, sessions, contacts, catalog;
    // Multiplies before dividing, so small percentages keep their share: 1 gives 20 characters and
    // 2 campaigns. Fractions are dropped.
    explicit Sizes(int percent)
        : characters(2000 * percent / 100), npcs(500 * percent / 100), campaigns(200 * percent / 100),
          sessions(2000 * percent / 100), contacts(300 * percent / 100), catalog(5000 * percent / 100)
    {}
};

// The same kind and index always give the same id, and a different kind keeps equal indices apart.
// With an eight-letter kind, index 7 ends in 000000000007 and the id has the 36 characters of a
// UUID.
inline std::string id(const char* kind, int i)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s-0000-4000-8000-%012d", kind, i);
    return buffer;
}

// Each field wraps separately, and days stop at 28 so that every month is valid. Index 30 gives
// 2025-07-03T06:30. A higher index is not always a later time: 11 falls in December, 12 in
// January. For indices from 0 the values repeat after 840.
inline std::string time(int i)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "2025-%02d-%02dT%02d:%02d:00.000Z", 1 + i % 12, 1 + i % 28, i % 24,
                  i % 60);
    return buffer;
}

// About 4 KB once encoded.
inline Json sheet(int i)
{
    Json abilities = Json::object();
    // Scores run from 8 to 17 and depend on the key's first letter, so "con" and "cha" are always
    // equal. For sheet 0, "str" gives 8 + 115 % 10 = 13.
    for (const char* key : {"str", "dex", "con", "int", "wis", "cha"})
        abilities[key] = 8 + (i + key[0]) % 10;
    // The backstory supplies most of the size; its letter changes with the index, repeating every
    // 26 sheets.
    return Json{{"overview", {{"name", "Hero " + std::to_string(i)}, {"race", "Elf"}, {"level", 1 + i % 20}}},
                {"abilities", abilities},
                {"notes", {{"backstory", std::string(3500, char('a' + i % 26))}}}};
}

// Ids stay unique only while n is below 10: campaign 3 with n 1 gets index 31, and n 10 would
// collide with campaign 4.
inline Json encounter(int campaign, int n)
{
    Json combatants = Json::array();
    for (int c = 0; c < 5; ++c)
        combatants.push_back({{"name", "Foe " + std::to_string(c)},
                              {"initiative", 10 + c},
                              {"ac", 12},
                              {"hp", 20},
                              {"max_hp", 20},
                              {"conditions", Json::array({"prone"})}});
    Json log = Json::array();
    // The remainder keeps the names within the five combatants above, so each foe attacks twice.
    for (int l = 0; l < 10; ++l)
        log.push_back({{"at", time(l)}, {"message", "R1 Foe " + std::to_string(l % 5) + " attacks"}});
    return {{"uuid", id("eeeeeeee", campaign * 10 + n)},
            {"name", "Fight"},
            {"round", 1},
            {"turn_index", 0},
            {"created_at", time(n)},
            {"updated_at", time(n + 1)},
            {"combatants", combatants},
            {"log", log}};
}

inline Json snapshot(const Sizes& sizes)
{
    Json characters = Json::array();
    for (int i = 0; i < sizes.characters; ++i)
        characters.push_back({{"uuid", id("cccccccc", i)},
                              {"name", "Hero " + std::to_string(i)},
                              {"is_favorite", i % 10 == 0},
                              {"sheet_json", sheet(i)},
                              {"created_at", time(i)},
                              {"updated_at", time(i + 1)}});
    Json npcs = Json::array();
    for (int i = 0; i < sizes.npcs; ++i)
        npcs.push_back({{"uuid", id("nnnnnnnn", i)},
                        {"name", "Npc " + std::to_string(i)},
                        {"is_lite", true},
                        {"data_json", {{"role", "guard"}, {"notes", std::string(200, 'n')}}},
                        {"created_at", time(i)},
                        {"updated_at", time(i)}});
    // Each campaign embeds two encounters, so a full-size account holds 400 of them inside the
    // campaign documents.
    Json campaigns = Json::array();
    for (int i = 0; i < sizes.campaigns; ++i)
        campaigns.push_back(
            {{"uuid", id("kkkkkkkk", i)},
             {"name", "Campaign " + std::to_string(i)},
             {"notes", "notes"},
             {"data_json",
              {{"world", std::string(1000, 'w')},
               {"lore", Json::array({"a", "b"})},
               {"travel", {{"stops", Json::array({{{"name", "Inn"}}})}, {"current_name", "Inn"}}},
               {"encounters", Json::array({encounter(i, 0), encounter(i, 1)})}}},
             {"created_at", time(i)},
             {"updated_at", time(i)}});
    Json sessions = Json::array();
    for (int i = 0; i < sizes.sessions; ++i)
        sessions.push_back({{"uuid", id("ssssssss", i)},
                            {"title", "Session " + std::to_string(i)},
                            {"starts_at", time(i)},
                            {"campaign_uuid", id("kkkkkkkk", i % 200)},
                            {"notes", std::string(100, 's')},
                            {"links_json", {{"links", Json::array()}}},
                            {"link_count", 0},
                            {"stars_wishes_count", 1}});
    Json contacts = Json::array();
    for (int i = 0; i < sizes.contacts; ++i)
        contacts.push_back({{"uuid", id("aaaaaaaa", i)},
                            {"username", "player" + std::to_string(i)},
                            {"campaigns", Json::array({id("kkkkkkkk", i % 200)})}});
    // queueAll finds its lists by these key names and reads each record's uuid, so renaming a key
    // here means changing it there too.
    return {{"characters", characters},
            {"campaigns", campaigns},
            {"npcs", npcs},
            {"calendar_sessions", sessions},
            {"contacts", contacts}};
}

inline Json catalog(const Sizes& sizes)
{
    Json entries = Json::array();
    // Kind and level both follow the index, so monsters get only even levels and spells only odd
    // ones.
    for (int i = 0; i < sizes.catalog; ++i)
        entries.push_back({{"uuid", id("dddddddd", i)},
                           {"kind", i % 2 ? "spell" : "monster"},
                           {"name", "Entry " + std::to_string(i)},
                           {"source", "SRD"},
                           {"data_json", {{"level", i % 10}, {"text", std::string(300, 't')}}}});
    return {{"catalog_entries", entries}, {"catalog_revision", "r1"}};
}

// The account the real program's start and page turns are measured on: half the reference
// account with 300 NPCs (1,000 characters, 100 campaigns, 1,000 sessions and 150 contacts,
// each session and contact in one of the campaigns).
inline Json startAccount()
{
    Sizes sizes(50);
    sizes.npcs = 300;
    Json data = snapshot(sizes);
    // snapshot links by index % 200, but only campaigns 0 to 99 exist at this size. Relinking by
    // the actual count moves session 150 from campaign 150 to campaign 50.
    int i = 0;
    for (Json& session : data["calendar_sessions"])
        session["campaign_uuid"] = id("kkkkkkkk", i++ % sizes.campaigns);
    i = 0;
    for (Json& contact : data["contacts"])
        contact["campaigns"] = Json::array({id("kkkkkkkk", i++ % sizes.campaigns)});
    return data;
}

} // namespace rurevuru::bench
