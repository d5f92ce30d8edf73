# The sources of tests/data, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  backup/install_key_test.cpp
  backup/unsent_changes_test.cpp

  catalog/catalog_groups_test.cpp
  catalog/catalog_pull_test.cpp

  documents/campaign_hub_test.cpp
  documents/lite_npc_test.cpp
  documents/map_records_test.cpp
  documents/music_resource_test.cpp
  documents/pins_timer_test.cpp
  documents/session_hub_meta_test.cpp
  documents/sidebar_layout_test.cpp
  documents/travel_route_test.cpp

  formats/file_dialog_folder_test.cpp
  formats/json_export_test.cpp
  formats/json_import_test.cpp
  formats/json_io_test_support.h
  formats/notes_archive_test.cpp

  json/compact_json_test.cpp
  json/json_util_test.cpp
  json/timestamp_test.cpp

  remote/app_update_test.cpp
  remote/fake_server_test.cpp
  remote/remote_api_test.cpp

  session/session_token_store_test.cpp

  sheet/sheet_actions_test.cpp
  sheet/sheet_data_test.cpp
  sheet/sheet_derived_test.cpp
  sheet/sheet_glance_test.cpp
  sheet/sheet_images_test.cpp

  store/app_database_test.cpp
  store/app_database_test_support.h
  store/combat_log_changes_test.cpp
  store/combat_turn_test.cpp
  store/live_query_test.cpp
  store/models_test.cpp
  store/outbox_test.cpp
  store/schema_upgrade_test.cpp
  store/scoped_changes_test.cpp
  store/seed_catalog_test.cpp
  store/sqlite_statement_test.cpp
  store/statement_cache_test.cpp
  store/store_changes_test.cpp
  store/store_characters_test.cpp
  store/store_combat_test.cpp
  store/store_crash_test.cpp
  store/store_sessions_test.cpp
  store/store_social_test.cpp

  sync/connectivity_test.cpp
  sync/pull_apply_aside_test.cpp
  sync/pull_apply_test.cpp
  sync/pull_campaigns_test.cpp
  sync/pull_memory_test.cpp
  sync/pull_passed_over_test.cpp
  sync/pull_seats_test.cpp
  sync/pull_test_support.h
  sync/pull_writes_test.cpp
  sync/pulled_account_test.cpp
  sync/pulled_full_account.h
  sync/push_sync_test.cpp
  sync/sync_controller_test.cpp
  sync/sync_fixture.h
  sync/sync_held_back_test.cpp
  sync/sync_set_aside_test.cpp
  sync/sync_test_support.h
)
