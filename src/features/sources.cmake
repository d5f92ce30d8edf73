# The sources of src/features, one a line, alphabetical, grouped by folder.
set(sources
  apps/apps_screen.h

  auth/forgot_password_screen.h
  auth/login_screen.h
  auth/signup_screen.h

  calendar/calendar_screen.cpp
  calendar/calendar_screen.h
  calendar/session_detail_screen.h

  campaigns/campaign_detail_screen.h
  campaigns/campaigns_screen.h

  characters/action_guild_screen.cpp
  characters/action_guild_screen.h
  characters/character_builder_screen.h
  characters/character_creator_route_page.cpp
  characters/character_creator_route_page.h
  characters/character_sheet_screen.h
  characters/characters_screen.h

  combat/combat_screen.h

  contacts/contacts_screen.h

  dashboard/dashboard_screen.h

  docs/docs_screen.h

  games/games_host_screen.cpp
  games/games_host_screen.h

  help/help_screen.h

  notifications/notifications_screen.h

  npcs/npc_detail_screen.h
  npcs/npcs_screen.h

  one_shot/one_shot_screen.h

  public/legal_screen.h
  public/pledge_screen.h

  reference/catalog_entry_route_page.h
  reference/reference_screen.cpp
  reference/reference_screen.h

  settings/settings_screen.h

  shared/shared_screen.h

  shell/app_shell.cpp
  shell/app_shell.h
)
