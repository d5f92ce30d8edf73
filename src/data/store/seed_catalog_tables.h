#pragma once

#include <span>

namespace rurevuru::seed {

struct Spell
{
    const char* name;
    int level; // 0 for cantrips
    const char* school;
    const char* className;
};

struct Item
{
    const char* name;
    const char* category;
    const char* detail;
};

struct Monster
{
    const char* name;
    int ac;
    int hp;
    int speed;
    const char* hitDice;
    const char* attack;
};

// The built-in rows in catalog order, one data file per table.
std::span<const Spell> spells();
std::span<const Item> items();
std::span<const Monster> monsters();
std::span<const char* const> conditions();

} // namespace rurevuru::seed
