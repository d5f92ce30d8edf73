# The sources of src/ui, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_navigation.cpp
  app_navigation.h
  async_state_view.cpp
  async_state_view.h
  list_move_plan.cpp
  list_move_plan.h
  list_row_delegate.cpp
  list_row_delegate.h
  list_row_roles.h
  list_row_view.cpp
  list_row_view.h
  live_list_model.h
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
