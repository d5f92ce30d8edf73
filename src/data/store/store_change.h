#pragma once

#include "data/store/sqlite_statement.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace rurevuru {

// The tables of the store, as writes announce them and live queries declare them.
enum class StoreTable : std::uint8_t {
    characters,
    npcs,
    campaigns,
    campaignMembers,
    calendarSessions,
    entityPins,
    catalogEntries,
    catalogFavorites,
    encounters,
    combatants,
    combatLogs,
    contacts,
    sharedItems,
    notifications,
    syncOutbox,
    appSettings,
    localUsers,
    // Not a table: what a query declares when its result also depends on the time it runs.
    // No write names it, so it never makes a query run; it keeps the query from being
    // brought up to date from written values instead of reading again.
    clock,
};

// The SQL name of a table ("clock" for the clock).
constexpr std::string_view tableName(StoreTable table)
{
    constexpr std::string_view names[] = {
        "characters",        "npcs",          "campaigns",       "campaign_members",
        "calendar_sessions", "entity_pins",   "catalog_entries", "catalog_favorites",
        "encounters",        "combatants",    "combat_logs",     "contacts",
        "shared_items",      "notifications", "sync_outbox",     "app_settings",
        "local_users",       "clock"};
    return names[std::size_t(table)];
}

// A set of tables. "Anything" holds every table: a write that cannot tell what it touched
// (a pull, an import, the account clear) announces it, and every query reads again.
class StoreTables
{
public:
    constexpr StoreTables() = default;
    constexpr StoreTables(std::initializer_list<StoreTable> tables)
    {
        for (StoreTable table : tables)
            m_bits |= bit(table);
    }
    static constexpr StoreTables anything()
    {
        StoreTables all;
        all.m_bits = ~std::uint32_t(0);
        return all;
    }

    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool isAnything() const { return m_bits == ~std::uint32_t(0); }
    constexpr bool contains(StoreTable table) const { return (m_bits & bit(table)) != 0; }
    constexpr bool intersects(StoreTables other) const { return (m_bits & other.m_bits) != 0; }
    constexpr StoreTables& operator|=(StoreTables other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr StoreTables operator|(StoreTables a, StoreTables b) { return a |= b; }
    constexpr bool operator==(const StoreTables&) const = default;

private:
    static constexpr std::uint32_t bit(StoreTable table) { return std::uint32_t(1) << unsigned(table); }

    std::uint32_t m_bits = 0;
};

// One announced change: the tables a write touched and, where the writer knows it, the one
// row it wrote.
struct StoreChange
{
    StoreTables tables;
    // Set when the write changed one row of this one table and says which: the row's key
    // (its uuid, or its row id in decimal where the table has no uuid) in `key`.
    std::optional<StoreTable> rowTable;
    QString key;
    // Every column the write set on that row, with the values exactly as stored. Empty when
    // the row may have changed in any way, including coming or going (an insert, a delete).
    RowMap written;
    // The write added the row. `written` then holds every column of the new row as stored,
    // or nothing when they cannot be told; it never means an update of those columns.
    bool inserted = false;

    bool namesRow() const { return rowTable.has_value(); }
};

// The changes announced after some event, oldest first. The pointers stay valid until the
// next change is delivered.
using StoreChanges = std::vector<const StoreChange*>;

} // namespace rurevuru
