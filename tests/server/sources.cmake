# The sources of tests/server, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  body_cost_test.cpp
  failing_storage.h
  http_connection_stream_test.cpp
  hub_pictures_test.cpp
  local_records_journey_test.cpp
  member_spans_test.cpp
  push_stored_reads_test.cpp
  reply_spool_test.cpp
  server_bounds_test.cpp
  server_end_to_end_test.cpp
  server_hostile_test.cpp
  server_process.cpp
  server_process.h
  service_endpoints_test.cpp
  service_hardening_test.cpp
  service_sessions_test.cpp
  service_test_support.h
  unsent_changes_restore_test.cpp
  writer_gate_test.cpp
)
