# The sources of src/ui, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_navigation.cpp
  app_navigation.h
  async_state_view.cpp
  async_state_view.h
  music_player.cpp
  music_player.h
  open_external_url.cpp
  open_external_url.h
  placeholder_page.cpp
  placeholder_page.h
  route_page.cpp
  route_page.h
  run_guarded.cpp
  run_guarded.h
  theme_toggle_button.cpp
  theme_toggle_button.h
)
