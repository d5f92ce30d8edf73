# Checks every `#include "..."` under src/ against the layers of the program:
#   cmake -DSOURCE_ROOT=<checkout> -P cmake/check_layers.cmake
# The order of the layers is read from the line of docs/ARCHITECTURE.md that chains them
# ("app -> features -> ... -> platform"), so that page and this check cannot drift apart.
# An include may point to its own layer or one below it. Inside src/features, a file of one
# area may include a header of another area only when that area lists it in its
# public_headers.cmake (paths relative to the area's folder). Every fault is printed; the
# script fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  get_filename_component(SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
set(src "${SOURCE_ROOT}/src")
set(doc "${SOURCE_ROOT}/docs/ARCHITECTURE.md")

# The chain, top layer first: "a -> b/c -> d". Folders joined by "/" share a layer.
file(STRINGS "${doc}" chain REGEX "^[ \t]*app ->.*-> platform[ \t]*$")
list(LENGTH chain chains)
if(NOT chains EQUAL 1)
  message(FATAL_ERROR "${doc} must hold exactly one line chaining the layers "
                      "(\"app -> features -> ... -> platform\"); found ${chains}.")
endif()
string(STRIP "${chain}" chain)
string(REPLACE " -> " ";" layers "${chain}")
list(LENGTH layers layer_count)
set(rank ${layer_count})
foreach(layer IN LISTS layers)
  math(EXPR rank "${rank} - 1")
  string(REPLACE "/" ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
endforeach()
# Files directly in src/ (the program's main) sit above every layer.
set(rank_of_ ${layer_count})

set(faults "")
macro(fault)
  string(JOIN "" _text ${ARGV})
  string(APPEND faults "  ${_text}\n")
endmacro()

# The public headers of each feature area, as "area/path".
set(public "")
file(GLOB areas LIST_DIRECTORIES true RELATIVE "${src}/features" "${src}/features/*")
foreach(area IN LISTS areas)
  set(list_file "${src}/features/${area}/public_headers.cmake")
  if(NOT IS_DIRECTORY "${src}/features/${area}" OR NOT EXISTS "${list_file}")
    continue()
  endif()
  set(public_headers "")
  include("${list_file}")
  foreach(header IN LISTS public_headers)
    if(NOT EXISTS "${src}/features/${area}/${header}")
      fault("src/features/${area}/public_headers.cmake names ${header}, which does not exist")
    endif()
    list(APPEND public "${area}/${header}")
  endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
list(SORT files)
foreach(file IN LISTS files)
  set(from "")
  if(file MATCHES "^([^/]+)/")
    set(from "${CMAKE_MATCH_1}")
  endif()
  if(NOT DEFINED rank_of_${from})
    fault("src/${file}: src/${from} is in no layer of ${doc}")
    continue()
  endif()
  set(from_area "")
  if(file MATCHES "^features/([^/]+)/")
    set(from_area "${CMAKE_MATCH_1}")
  endif()

  file(STRINGS "${src}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    # Generated files (moc output) and anything outside src/ are not layered.
    if(NOT target MATCHES "^([^/]+)/")
      continue()
    endif()
    set(to "${CMAKE_MATCH_1}")
    if(NOT IS_DIRECTORY "${src}/${to}")
      continue()
    endif()
    if(NOT DEFINED rank_of_${to})
      fault("src/${file} includes ${target}: src/${to} is in no layer")
    elseif(rank_of_${to} GREATER rank_of_${from})
      fault("src/${file} includes ${target}: ${from} may not include ${to}, a layer above it")
    elseif(from_area AND target MATCHES "^features/([^/]+)/(.+)$")
      set(to_area "${CMAKE_MATCH_1}")
      if(NOT to_area STREQUAL from_area AND NOT "${to_area}/${CMAKE_MATCH_2}" IN_LIST public)
        fault("src/${file} includes ${target}: features/${to_area} does not list ${CMAKE_MATCH_2} "
              "in its public_headers.cmake")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers of the program:\n${faults}")
endif()
list(LENGTH files checked)
message(STATUS "Layers hold in ${checked} files under ${src}")
