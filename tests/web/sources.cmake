# The sources of tests/web, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  web_music_players_test.cpp
)
