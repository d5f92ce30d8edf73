# The sources of src/i18n, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_locale.cpp
  app_locale.h
  auth_l10n.cpp
  auth_l10n.h
  auth_l10n_table.cpp
  auth_l10n_table.h
  system_locale.cpp
  system_locale.h
)
