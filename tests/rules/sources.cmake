# The sources of tests/rules, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  guild_tables_test.cpp
  rules_test.cpp
)
