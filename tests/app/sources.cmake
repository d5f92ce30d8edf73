# The sources of tests/app, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_root_test.cpp
  app_test_support.h
  exit_with_workers_test.cpp
  ico_file_test.cpp
  list_pages_warmup_test.cpp
  list_summaries_warmup_test.cpp
  open_external_url_test.cpp
  page_toolkit_test.cpp
  probe_page.h
  route_pages_test.cpp
  router_host_test.cpp
  screen_fixture_test.cpp
  session_router_test.cpp
  widget_printing_test.cpp
)
