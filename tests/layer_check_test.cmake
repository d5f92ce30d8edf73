# The layer check finds each kind of fault in a small tree and nothing else there:
#   cmake -DSOURCE_ROOT=<checkout> -DWORK_DIR=<scratch folder> -P tests/layer_check_test.cmake
# The tree uses the real chain of docs/ARCHITECTURE.md.
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(STRINGS "${SOURCE_ROOT}/docs/ARCHITECTURE.md" chain REGEX "^[ \t]*app ->.*-> platform[ \t]*$")
file(WRITE "${tree}/docs/ARCHITECTURE.md" "Layers:\n\n${chain}\n\n    data: store\n")

function(source path)
  set(text "")
  foreach(include IN LISTS ARGN)
    string(APPEND text "#include \"${include}\"\n")
  endforeach()
  file(WRITE "${tree}/src/${path}" "${text}")
endfunction()

source(main.cpp app/app.h)
source(app/app.h features/a/page.h ui/page.h)
source(platform/clock.h)
source(rules/table.h platform/clock.h)
# data and rules share a layer; the widget header is above both.
source(data/store/store.cpp data/store/store.h rules/table.h platform/clock.h widgets/button.h)
source(data/store/store.h)
source(widgets/button.h theme/tokens.h state/value.h)
source(theme/tokens.h)
source(state/value.h router/location.h i18n/texts.h data/store/store.h)
source(router/location.h)
source(i18n/texts.h)
source(ui/page.h widgets/button.h features/a/own.h)
source(features/a/page.h)
source(features/a/page.cpp features/a/page.h features/a/own.h features/b/open.h features/b/inner.h
       moc_page.cpp ui/page.h)
source(features/a/own.h)
source(features/a/sub/deep.cpp features/b/sub/deep.h features/a/own.h)
source(features/b/open.h)
source(features/b/inner.h features/a/own.h)
source(features/b/sub/deep.h)
file(WRITE "${tree}/src/features/b/public_headers.cmake" "set(public_headers open.h sub/deep.h gone.h)\n")
file(WRITE "${tree}/src/features/a/public_headers.cmake" "set(public_headers own.h)\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${tree} -P "${SOURCE_ROOT}/cmake/check_layers.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with faults:\n${out}")
endif()

set(expected
  "src/data/store/store.cpp includes widgets/button.h: data may not include widgets"
  "src/ui/page.h includes features/a/own.h: ui may not include features"
  "src/features/a/page.cpp includes features/b/inner.h: features/b does not list inner.h"
  "names gone.h, which does not exist")
foreach(fault IN LISTS expected)
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not report \"${fault}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n[ ]+src/" reported "${out}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "The check reported ${count} faults, not ${wanted}:\n${out}")
endif()
message(STATUS "The layer check reports each planted fault and nothing else")

# The rooms of src/data: a room may include its own and those below it, and every file of
# src/data is in a room once the page names them.
set(tree "${WORK_DIR}/rooms")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/docs/ARCHITECTURE.md" "Layers:\n\n${chain}\n\n    data: sync/formats -> store -> json\n")
source(data/json/util.h)
source(data/store/db.h data/json/util.h platform/clock.h)
source(data/store/db.cpp data/store/db.h data/sync/push.h)
source(data/sync/push.h data/store/db.h data/formats/io.h data/json/util.h)
source(data/formats/io.h data/sync/push.h)
source(data/loose.h)
source(platform/clock.h)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${tree} -P "${SOURCE_ROOT}/cmake/check_layers.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected
  "src/data/store/db.cpp includes data/sync/push.h: data/store may not include data/sync"
  "src/data/loose.h: a file of src/data is in none of the rooms"
  "src/data/sync/push.h includes data/formats/io.h: data/sync and data/formats include each other in a circle"
  "src/data/formats/io.h includes data/sync/push.h: data/formats and data/sync include each other in a circle")
foreach(fault IN LISTS expected)
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not report \"${fault}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n[ ]+src/" reported "${out}")
list(LENGTH reported count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "The check reported ${count} faults among the rooms, not 4:\n${out}")
endif()
message(STATUS "The layer check reports each planted fault among the rooms and nothing else")

# A page whose rooms line is gone or reworded stops the check with a reason instead of
# checking no rooms at all.
foreach(line IN ITEMS "" "    data: sync/formats → store -> json" "    data: sync/formats, store, json")
  file(WRITE "${tree}/docs/ARCHITECTURE.md" "Layers:\n\n${chain}\n\n${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_ROOT=${tree} -P "${SOURCE_ROOT}/cmake/check_layers.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result EQUAL 0 OR NOT out MATCHES "rooms")
    message(FATAL_ERROR "The check passed, or did not say why, with the rooms line \"${line}\":\n${out}")
  endif()
endforeach()
message(STATUS "The layer check stops when it cannot read the rooms of src/data")

