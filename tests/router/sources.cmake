# The sources of tests/router, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  location_test.cpp
  redirect_test.cpp
  route_match_test.cpp
)
