# The sources of tests/i18n, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_locale_test.cpp
)
