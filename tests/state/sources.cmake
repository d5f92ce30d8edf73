# The sources of tests/state, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_update_controller_test.cpp
  auth_controller_test.cpp
  catalog_type_counts_test.cpp
  live_query_source_test.cpp
  pins_timer_controller_test.cpp
  preference_controllers_test.cpp
  providers_test.cpp
  pull_apply_session_end_test.cpp
  pull_push_order_test.cpp
  session_e2e_test.cpp
  session_end_test.cpp
  session_test_support.h
  state_container_test.cpp
  stream_value_test.cpp
  unsent_changes_kept_test.cpp
  watch_member_test.cpp
)
