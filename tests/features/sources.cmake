# The sources of tests/features, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  apps/app_downloads_test.cpp
  apps/apps_screen_test.cpp

  auth/session_start_test.cpp
  auth/sign_in_frame_test.cpp
  auth/sign_in_pages_test.cpp
  auth/sign_in_screenshots_test.cpp

  breadcrumb_trail_test.cpp
  calculator_test.cpp
  campaign_detail_screen_test.cpp
  campaigns_screen_test.cpp
  character_sheet_screen_test.cpp
  command_palette_test.cpp
  hub_bodies_screen_test.cpp
  hub_bodies_screenshots_test.cpp
  hub_bodies_test.cpp
  hub_body_rules_test.cpp
  map_view_test.cpp
  maps_section_test.cpp
  music_section_test.cpp
  online_pill_test.cpp
  palette_screenshots_test.cpp
  palette_search_test.cpp
  pin_view_test.cpp
  pins_rail_test.cpp
  play_panel_test.cpp
  print_character_sheet_test.cpp
  profile_menu_test.cpp

  public/open_external_url_test.cpp

  screen_rig.h
  sheet_dialogs_test.cpp
  sheet_edit_body_test.cpp
  sheet_edit_forms_screen_test.cpp
  sheet_edit_forms_test.cpp
  sheet_edit_screen_test.cpp
  sheet_images_section_test.cpp
  sheet_notes_cards_test.cpp
  sheet_screen_fixture.cpp
  sheet_screen_fixture.h
  sheet_screen_model_test.cpp
  sheet_sharing_section_test.cpp
  sheet_spell_resource_cards_test.cpp
  sheet_view_cards_test.cpp
  shell_frame_test.cpp
  shell_screenshots_test.cpp
  shell_shortcuts_test.cpp
  shell_test_support.cpp
  shell_test_support.h
  sidebar_nav_test.cpp
  sidebar_screenshots_test.cpp
  sidebar_test.cpp
  spell_resource_edit_screen_test.cpp
  spell_resource_edit_test.cpp
  travel_section_test.cpp
)
