# The sources of src/theme, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  app_fonts.cpp
  app_fonts.h
  app_style.cpp
  app_style.h
  app_style_sheet.cpp
  app_theme.cpp
  app_theme.h
  app_tokens.cpp
  app_tokens.h
  box_shadow_painter.cpp
  box_shadow_painter.h
  button_style.cpp
  button_style.h
  icon_view.cpp
  icon_view.h
  icons.cpp
  icons.h
  tabular_text.cpp
  tabular_text.h
  text_label.cpp
  text_label.h
  theme_controller.cpp
  theme_controller.h
)
