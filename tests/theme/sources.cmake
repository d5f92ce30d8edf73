# The sources of tests/theme, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_fonts_test.cpp
  app_style_test.cpp
  app_theme_test.cpp
  app_tokens_test.cpp
  focus_ring_test.cpp
  hidden_page_restyle_test.cpp
  icons_test.cpp
  kept_text_test.cpp
  text_label_test.cpp
  type_role_test.cpp
)
