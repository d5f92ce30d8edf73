# The sources of src/ui, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_navigation.cpp
  app_navigation.h
  async_state_view.cpp
  async_state_view.h
  music_player.cpp
  music_player.h
  placeholder_page.cpp
  placeholder_page.h
  render_scheduler.cpp
  render_scheduler.h
  route_page.cpp
  route_page.h
  run_guarded.cpp
  run_guarded.h
  write_failure.cpp
  write_failure.h
)
