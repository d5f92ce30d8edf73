# The sources of src/rules, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  ability_table.cpp
  background_table.cpp
  class_table.cpp
  guild_condition_table.cpp
  guild_move_table.cpp
  guild_row.cpp
  guild_row.h
  guild_situation_table.cpp
  guild_table_rows.h
  guild_timing_table.cpp
  race_table.cpp
  rules.cpp
  rules.h
  skill_table.cpp
)
