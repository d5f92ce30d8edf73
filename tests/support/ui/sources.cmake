# The sources of tests/support/ui, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  fake_music_players.h
  fake_printing.cpp
  fake_printing.h
  first_frame.h
  paint_count.h
  screen_fixture.cpp
  screen_fixture.h
  screenshot.cpp
  screenshot.h
  style_changes.h
  table_rows.cpp
  table_rows.h
  widget_driver.cpp
  widget_driver.h
  window_store.cpp
  window_store.h
)
