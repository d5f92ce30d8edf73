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

# The rooms of src/data, top room first, from the page's line "data: a/b -> c -> ...": a file
# of one room may include its own room's headers and those of the rooms below it, and rooms
# named together on one step may include each other, but not in a circle. A page without that
# line, or with one this check cannot read, stops the check: reading no rooms would pass every
# include without a word.
set(data_rooms "")
if(IS_DIRECTORY "${src}/data")
  file(STRINGS "${doc}" data_chain REGEX "^[ \t]*data:")
  list(LENGTH data_chain data_chains)
  if(NOT data_chains EQUAL 1)
    message(FATAL_ERROR "${doc} must hold exactly one line chaining the rooms of src/data "
                        "(\"data: a/b -> c -> ...\"); found ${data_chains}.")
  endif()
  string(REGEX REPLACE "^[ \t]*data:[ \t]*" "" data_chain "${data_chain}")
  string(STRIP "${data_chain}" data_chain)
  string(REPLACE " -> " ";" data_layers "${data_chain}")
  list(LENGTH data_layers room_rank)
  foreach(layer IN LISTS data_layers)
    if(NOT layer MATCHES "^[a-z_]+(/[a-z_]+)*$")
      message(FATAL_ERROR "${doc}: the rooms line of src/data has a step this check cannot read, "
                          "\"${layer}\" (rooms are joined by \"/\", steps by \" -> \").")
    endif()
    math(EXPR room_rank "${room_rank} - 1")
    string(REPLACE "/" ";" rooms "${layer}")
    foreach(room IN LISTS rooms)
      set(room_rank_${room} ${room_rank})
      set(room_reach_${room} "")
      list(APPEND data_rooms ${room})
    endforeach()
  endforeach()
endif()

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

  set(from_room "")
  if(data_rooms AND from STREQUAL "data")
    if(file MATCHES "^data/([^/]+)/" AND CMAKE_MATCH_1 IN_LIST data_rooms)
      set(from_room "${CMAKE_MATCH_1}")
    else()
      fault("src/${file}: a file of src/data is in none of the rooms the page names")
    endif()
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
    set(to_room "")
    if(target MATCHES "^data/([^/]+)/")
      set(to_room "${CMAKE_MATCH_1}")
    endif()
    if(NOT DEFINED rank_of_${to})
      fault("src/${file} includes ${target}: src/${to} is in no layer")
    elseif(rank_of_${to} GREATER rank_of_${from})
      fault("src/${file} includes ${target}: ${from} may not include ${to}, a layer above it")
    elseif(from_room AND DEFINED room_rank_${to_room} AND room_rank_${to_room} GREATER room_rank_${from_room})
      fault("src/${file} includes ${target}: data/${from_room} may not include data/${to_room}, "
            "a room above it")
    elseif(from_room AND DEFINED room_rank_${to_room} AND NOT to_room STREQUAL from_room
           AND room_rank_${to_room} EQUAL room_rank_${from_room})
      if(NOT to_room IN_LIST room_reach_${from_room})
        list(APPEND room_reach_${from_room} ${to_room})
        set(room_edge_${from_room}_${to_room} "src/${file} includes ${target}")
      endif()
    elseif(from_area AND target MATCHES "^features/([^/]+)/(.+)$")
      set(to_area "${CMAKE_MATCH_1}")
      if(NOT to_area STREQUAL from_area AND NOT "${to_area}/${CMAKE_MATCH_2}" IN_LIST public)
        fault("src/${file} includes ${target}: features/${to_area} does not list ${CMAKE_MATCH_2} "
              "in its public_headers.cmake")
      endif()
    endif()
  endforeach()
endforeach()

# Rooms of one step that reach each other through their includes form a circle: each include
# from one room to another that reaches back to it is a fault.
foreach(room IN LISTS data_rooms)
  set(reach ${room_reach_${room}})
  set(room_closure_${room} "")
  while(reach)
    list(POP_FRONT reach next)
    if(NOT next IN_LIST room_closure_${room})
      list(APPEND room_closure_${room} ${next})
      list(APPEND reach ${room_reach_${next}})
    endif()
  endwhile()
endforeach()
foreach(room IN LISTS data_rooms)
  foreach(to_room IN LISTS room_reach_${room})
    if(room IN_LIST room_closure_${to_room})
      fault("${room_edge_${room}_${to_room}}: data/${room} and data/${to_room} include each other "
            "in a circle")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers of the program:\n${faults}")
endif()
list(LENGTH files checked)
message(STATUS "Layers hold in ${checked} files under ${src}")
