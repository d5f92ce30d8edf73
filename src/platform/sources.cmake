# The sources of src/platform, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_support_folder.h
  clock.h
  constant_time.cpp
  constant_time.h
  dev_log.cpp
  dev_log.h
  file_dialogs.h
  printing.h
  random_source.h
  system_seams.cpp
  timer_source.cpp
  timer_source.h
  timestamp.cpp
  timestamp.h
  url_opener.h
  uuid_source.h
)
