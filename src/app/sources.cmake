# The sources of src/app, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_startup.cpp
  app_startup.h
  app_window.cpp
  app_window.h
  error_page.cpp
  error_page.h
  navigation_shell.cpp
  navigation_shell.h
  page_factory.cpp
  page_factory.h
  page_stack.cpp
  page_stack.h
  router_host.cpp
  router_host.h
  rurevuru_app.cpp
  rurevuru_app.h
  system_url_opener.cpp
  system_url_opener.h
  web_music_players.cpp
  web_music_players.h
  widget_file_dialogs.cpp
  widget_file_dialogs.h
  widget_printing.cpp
  widget_printing.h
)
