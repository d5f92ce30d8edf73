# The sources of src/ui, one a line, alphabetical, grouped by folder.
set(sources
  app_navigation.cpp
  app_navigation.h
  placeholder_page.cpp
  placeholder_page.h
  route_page.cpp
  route_page.h
)
