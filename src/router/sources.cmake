# The sources of src/router, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  auth_refresh.cpp
  auth_refresh.h
  location.cpp
  location.h
  page_component.h
  redirect.cpp
  redirect.h
  route_match.cpp
  route_match.h
  route_table.cpp
  route_table.h
)
