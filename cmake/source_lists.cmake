# The folders whose files are listed in a sources.cmake of their own, and the helpers that
# write and check those lists.
set(RUREVURU_SOURCE_FOLDERS
  src/platform src/data src/rules src/state src/router src/i18n
  src/theme src/widgets src/ui src/features src/app src/app/web
  tests/support tests/support/ui
  tests/data tests/i18n tests/router tests/rules tests/state tests/server
  tests/app tests/features tests/theme tests/widgets tests/web)

# The files of a folder as its list names them: relative, sorted. tests/support leaves out
# its ui subfolder (a list of its own) and the two test entry points.
function(rurevuru_files_of dir out)
  file(GLOB_RECURSE found RELATIVE "${dir}" "${dir}/*.cpp" "${dir}/*.h")
  if(dir MATCHES "/tests/support$")
    list(FILTER found EXCLUDE REGEX "^(ui/|core_main\\.cpp$|ui_main\\.cpp$)")
  endif()
  # The web engine's part of the program is a target of its own.
  if(dir MATCHES "/src/app$")
    list(FILTER found EXCLUDE REGEX "^web/")
  endif()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(rurevuru_write_source_list dir)
  if(NOT IS_DIRECTORY "${dir}")
    return()
  endif()
  rurevuru_files_of("${dir}" files)
  file(RELATIVE_PATH name "${CMAKE_CURRENT_LIST_DIR}/.." "${dir}")
  set(text "# The sources of ${name}, one a line, alphabetical, grouped by folder.\n")
  string(APPEND text "# Written by: cmake -P scripts/update_sources.cmake\nset(sources\n")
  set(group "")
  set(first TRUE)
  foreach(file IN LISTS files)
    get_filename_component(sub "${file}" DIRECTORY)
    if(NOT first AND NOT sub STREQUAL group)
      string(APPEND text "\n")
    endif()
    set(first FALSE)
    set(group "${sub}")
    string(APPEND text "  ${file}\n")
  endforeach()
  string(APPEND text ")\n")
  set(path "${dir}/sources.cmake")
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
    message(STATUS "Wrote ${name}/sources.cmake")
  endif()
endfunction()

# Reads a folder's list into `sources` (relative to the folder) and stops the configure
# step when a file on disk is not in it, so a file is never silently left out.
macro(rurevuru_read_source_list dir)
  include("${dir}/sources.cmake")
  rurevuru_files_of("${dir}" _on_disk)
  set(_missing ${_on_disk})
  list(REMOVE_ITEM _missing ${sources})
  if(_missing)
    message(FATAL_ERROR "Files missing from ${dir}/sources.cmake: ${_missing}\n"
                        "Run: cmake -P scripts/update_sources.cmake")
  endif()
endmacro()
