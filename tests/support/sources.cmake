# The sources of tests/support, one a line, alphabetical, grouped by folder.
# Written by: cmake -P scripts/update_sources.cmake
set(sources
  fake_credential_storage.h
  fake_dev_log.h
  fake_file_dialogs.h
  fake_http.h
  fake_seams.h
  fake_server.cpp
  fake_server.h
  fake_service.cpp
  fake_service.h
  fake_stream_source.h
  fake_system_locale.h
  fake_timer_source.h
  fake_url_opener.h
  scoped_time_zone.h
  sheet_samples.h
  store_fixture.h
  test_helpers.h
)
