# The sources of src/app/web, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  web_engine_plugin.cpp
  web_engine_plugin.h
  web_player_engine.h
)
