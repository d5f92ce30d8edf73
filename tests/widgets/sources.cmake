# The sources of tests/widgets, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_button_test.cpp
  app_dialog_test.cpp
  app_select_test.cpp
  date_time_picker_test.cpp
  heatmap_grid_test.cpp
  keyed_row_list_test.cpp
  list_row_view_test.cpp
  live_list_model_test.cpp
  overlay_backdrop_redraw_test.cpp
  overlay_test_support.h
  page_layout_test.cpp
  page_scroll_bar_test.cpp
  painted_controls_test.cpp
  primitives_test.cpp
  summary_cache_test.cpp
  table_row_delegate_test.cpp
  text_field_checks_test.cpp
  text_runs_label_test.cpp
  widget_driver_test.cpp
  widget_screenshots_test.cpp
  zoom_viewport_test.cpp
)
