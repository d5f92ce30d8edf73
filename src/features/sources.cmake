# The sources of src/features, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  apps/app_download_card.cpp
  apps/app_download_card.h
  apps/app_downloads.cpp
  apps/app_downloads.h
  apps/apps_grid.cpp
  apps/apps_grid.h
  apps/apps_screen.cpp
  apps/apps_screen.h

  auth/api_env_switcher.cpp
  auth/api_env_switcher.h
  auth/auth_card_header.cpp
  auth/auth_card_header.h
  auth/auth_choice_menu.cpp
  auth/auth_choice_menu.h
  auth/auth_chrome.cpp
  auth/auth_chrome.h
  auth/auth_field_label.cpp
  auth/auth_field_label.h
  auth/auth_form_layout.cpp
  auth/auth_form_layout.h
  auth/auth_info_banner.cpp
  auth/auth_info_banner.h
  auth/auth_inline_link.cpp
  auth/auth_inline_link.h
  auth/auth_primary_button.cpp
  auth/auth_primary_button.h
  auth/auth_shell_page.cpp
  auth/auth_shell_page.h
  auth/auth_split_page.cpp
  auth/auth_split_page.h
  auth/auth_text_field.cpp
  auth/auth_text_field.h
  auth/forgot_password_screen.cpp
  auth/forgot_password_screen.h
  auth/locale_switcher.cpp
  auth/locale_switcher.h
  auth/login_screen.cpp
  auth/login_screen.h
  auth/signup_screen.cpp
  auth/signup_screen.h
  auth/theme_toggle_button.cpp
  auth/theme_toggle_button.h

  calendar/calendar_screen.cpp
  calendar/calendar_screen.h
  calendar/session_detail_screen.h

  campaigns/activity_hub_body.cpp
  campaigns/activity_hub_body.h
  campaigns/botany_field_guide.cpp
  campaigns/botany_field_guide.h
  campaigns/botany_hub_body.cpp
  campaigns/botany_hub_body.h
  campaigns/campaign_accordion.cpp
  campaigns/campaign_accordion.h
  campaigns/campaign_buttons.cpp
  campaigns/campaign_buttons.h
  campaigns/campaign_detail_screen.cpp
  campaigns/campaign_detail_screen.h
  campaigns/campaign_empty_body.cpp
  campaigns/campaign_empty_body.h
  campaigns/campaign_hub_sections.cpp
  campaigns/campaign_hub_sections.h
  campaigns/campaigns_screen.cpp
  campaigns/campaigns_screen.h
  campaigns/danger_zone.cpp
  campaigns/danger_zone.h
  campaigns/hub_sheet_header.cpp
  campaigns/hub_sheet_header.h
  campaigns/new_campaign_dialog.cpp
  campaigns/new_campaign_dialog.h

  characters/action_guild_screen.cpp
  characters/action_guild_screen.h
  characters/character_builder_screen.h
  characters/character_creator_dialog.cpp
  characters/character_creator_dialog.h
  characters/character_creator_route_page.cpp
  characters/character_creator_route_page.h
  characters/character_sheet_screen.h
  characters/characters_screen.h

  combat/combat_screen.h

  contacts/contacts_screen.h

  dashboard/dashboard_screen.h

  docs/docs_screen.h

  games/game_catalog.cpp
  games/game_catalog.h
  games/games_host_screen.cpp
  games/games_host_screen.h

  help/help_screen.h

  notifications/notifications_screen.h

  npcs/npc_detail_screen.h
  npcs/npcs_screen.h

  one_shot/one_shot_screen.h

  public/legal_screen.h
  public/open_external_url.cpp
  public/open_external_url.h
  public/pledge_screen.h
  public/public_page_header.cpp
  public/public_page_header.h
  public/public_site_chrome.cpp
  public/public_site_chrome.h
  public/public_site_nav.cpp
  public/public_site_nav.h

  reference/catalog_entry_route_page.h
  reference/reference_screen.cpp
  reference/reference_screen.h

  search/catalog_text_cache.cpp
  search/catalog_text_cache.h
  search/command_palette.cpp
  search/command_palette.h
  search/palette_search.cpp
  search/palette_search.h
  search/result_row.cpp
  search/result_row.h

  settings/settings_screen.h
  settings/settings_sections.cpp
  settings/settings_sections.h

  shared/shared_screen.h

  shell/app_shell.cpp
  shell/app_shell.h
  shell/app_shell_state.cpp
  shell/app_shell_state.h
  shell/app_sidebar.cpp
  shell/app_sidebar.h
  shell/breadcrumb_trail.cpp
  shell/breadcrumb_trail.h
  shell/breadcrumbs.cpp
  shell/breadcrumbs.h
  shell/calculator_dialog.cpp
  shell/calculator_dialog.h
  shell/calculator_dialog_state.cpp
  shell/calculator_dialog_state.h
  shell/collapsible_nav.cpp
  shell/collapsible_nav.h
  shell/desktop_shell.cpp
  shell/desktop_shell.h
  shell/group_label.cpp
  shell/group_label.h
  shell/mobile_shell.cpp
  shell/mobile_shell.h
  shell/nav_link.cpp
  shell/nav_link.h
  shell/nav_row_list.cpp
  shell/nav_row_list.h
  shell/online_pill.cpp
  shell/online_pill.h
  shell/pin_avatar.cpp
  shell/pin_avatar.h
  shell/pin_row.cpp
  shell/pin_row.h
  shell/pin_view.cpp
  shell/pin_view.h
  shell/pins_rail.cpp
  shell/pins_rail.h
  shell/pins_timer_block.cpp
  shell/pins_timer_block.h
  shell/pins_timer_input.cpp
  shell/pins_timer_input.h
  shell/profile_dropdown_panel.cpp
  shell/profile_dropdown_panel.h
  shell/profile_footer.cpp
  shell/profile_footer.h
  shell/sidebar_nav_model.cpp
  shell/sidebar_nav_model.h
  shell/top_bar.cpp
  shell/top_bar.h
  shell/top_bar_icon_button.cpp
  shell/top_bar_icon_button.h
  shell/update_banner.cpp
  shell/update_banner.h
)
