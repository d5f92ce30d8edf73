# The sources of tests/features, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  apps/app_downloads_test.cpp
  apps/apps_screen_test.cpp

  auth/session_start_test.cpp
  auth/sign_in_frame_test.cpp
  auth/sign_in_pages_test.cpp
  auth/sign_in_screenshots_test.cpp
  auth/sign_in_words_test.cpp

  breadcrumb_trail_test.cpp
  calculator_test.cpp

  calendar/calendar_rules_test.cpp
  calendar/calendar_screen_test.cpp
  calendar/calendar_screenshots_test.cpp
  calendar/event_form_test.cpp

  campaigns/hub/campaign_detail_screen_test.cpp
  campaigns/hub/campaign_hub_sections_test.cpp
  campaigns/hub/hub_bodies_screen_test.cpp
  campaigns/hub/hub_bodies_screenshots_test.cpp
  campaigns/hub/hub_bodies_test.cpp
  campaigns/hub/hub_body_rules_test.cpp
  campaigns/hub/hub_look_test.cpp

  campaigns/hub/maps/map_view_test.cpp
  campaigns/hub/maps/maps_section_test.cpp
  campaigns/hub/maps/pin_view_test.cpp

  campaigns/hub/music/music_section_test.cpp

  campaigns/hub/travel/travel_section_test.cpp

  campaigns/list/campaigns_layout_test.cpp
  campaigns/list/campaigns_screen_test.cpp

  characters/builder/character_builder_screen_test.cpp
  characters/builder/character_builder_screenshots_test.cpp
  characters/builder/character_builder_state_test.cpp
  characters/builder/map_fit_check.h
  characters/builder/option_map_layout_test.cpp

  characters/creator/character_creator_screen_test.cpp
  characters/creator/character_creator_screenshots_test.cpp
  characters/creator/character_creator_state_test.cpp

  characters/guild/action_guild_screen_test.cpp
  characters/guild/action_guild_screenshots_test.cpp
  characters/guild/action_guild_state_test.cpp
  characters/guild/guild_map_layout_test.cpp

  characters/list/characters_list_rules_test.cpp
  characters/list/characters_screen_test.cpp
  characters/list/row_summary_samples_test.cpp

  characters/sheet/character_sheet_screen_test.cpp

  characters/sheet/dialogs/sheet_dialogs_test.cpp

  characters/sheet/edit/sheet_edit_body_test.cpp
  characters/sheet/edit/sheet_edit_forms_screen_test.cpp
  characters/sheet/edit/sheet_edit_forms_test.cpp
  characters/sheet/edit/sheet_edit_screen_test.cpp
  characters/sheet/edit/spell_resource_edit_screen_test.cpp
  characters/sheet/edit/spell_resource_edit_test.cpp

  characters/sheet/play/play_panel_test.cpp

  characters/sheet/print/print_character_sheet_test.cpp

  characters/sheet/sheet_images_section_test.cpp
  characters/sheet/sheet_layout_screen_test.cpp
  characters/sheet/sheet_opening_screen_test.cpp
  characters/sheet/sheet_screen_fixture.cpp
  characters/sheet/sheet_screen_fixture.h
  characters/sheet/sheet_screen_model_test.cpp
  characters/sheet/sheet_sharing_section_test.cpp

  characters/sheet/view/sheet_notes_cards_test.cpp
  characters/sheet/view/sheet_spell_resource_cards_test.cpp
  characters/sheet/view/sheet_view_cards_test.cpp

  characters/turn_flow/action_flow_dialog_test.cpp
  characters/turn_flow/action_flow_state_test.cpp

  combat/combat_from_session_test.cpp
  combat/combat_page_fixture.h
  combat/combat_rules_test.cpp
  combat/combat_screen_test.cpp
  combat/combat_screenshots_test.cpp
  combat/combatant_card_rules_test.cpp
  combat/combatant_card_test.cpp

  command_palette_test.cpp

  dashboard/dashboard_screen_test.cpp

  docs/docs_rich_text_test.cpp
  docs/docs_screen_test.cpp
  docs/guide_screenshots_test.cpp

  focus_fill_test.cpp
  focus_walk_test.cpp

  games/competitive_game_states_test.cpp
  games/competitive_games_screen_test.cpp
  games/game_catalog_test.cpp
  games/games_screen_test.cpp
  games/games_screenshots_test.cpp
  games/jeopardy_game_state_test.cpp
  games/party_game_states_test.cpp
  games/randomizer_game_states_test.cpp
  games/randomizer_games_screen_test.cpp
  games/warmup_game_states_test.cpp
  games/warmup_games_screen_test.cpp

  help/feedback_rules_test.cpp
  help/help_screen_test.cpp

  keyboard_focus_test.cpp

  lists/painted_row_keys_test.cpp
  lists/table_widths_test.cpp

  npcs/npc_detail_screen_test.cpp
  npcs/npcs_screen_test.cpp
  npcs/npcs_test_support.h

  one_shot/one_shot_screen_test.cpp

  online_pill_test.cpp
  palette_screenshots_test.cpp
  palette_search_test.cpp
  pins_rail_test.cpp
  profile_menu_test.cpp

  public/legal_screen_test.cpp

  reference/catalog_entry_model_test.cpp
  reference/catalog_entry_screen_test.cpp
  reference/catalog_entry_screenshots_test.cpp
  reference/catalog_table_state_test.cpp
  reference/reference_catalog.h
  reference/reference_query_test.cpp
  reference/reference_screen_test.cpp
  reference/reference_screenshots_test.cpp

  return_presses_button_test.cpp
  screen_rig.h
  screen_text_sizes_test.cpp

  sessions/session_detail_screen_test.cpp
  sessions/session_screenshots_test.cpp
  sessions/session_tools_screenshots_test.cpp
  sessions/session_tools_test.cpp

  settings/appearance_page_test.cpp
  settings/archive_page_test.cpp
  settings/backup_import_test.cpp
  settings/backup_screenshots_test.cpp
  settings/export_page_test.cpp
  settings/import_page_test.cpp
  settings/settings_editors_screenshots_test.cpp
  settings/settings_frame_test.cpp
  settings/settings_panel_wait.h
  settings/settings_panels_test.cpp
  settings/settings_screenshots_test.cpp
  settings/sheet_layout_page_test.cpp
  settings/sidebar_page_test.cpp

  shell_frame_test.cpp
  shell_repaint_test.cpp
  shell_screenshots_test.cpp
  shell_shortcuts_test.cpp
  shell_test_support.cpp
  shell_test_support.h
  sidebar_nav_test.cpp
  sidebar_screenshots_test.cpp
  sidebar_test.cpp

  social/contacts_screen_test.cpp
  social/notifications_screen_test.cpp
  social/shared_screen_test.cpp
  social/social_screenshots_test.cpp
  social/social_texts_test.cpp

  sync_status_test.cpp
)
