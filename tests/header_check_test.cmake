# The header check finds each kind of fault in a small tree and nothing else there:
#   cmake -DSOURCE_ROOT=<checkout> -DWORK_DIR=<scratch folder> -P tests/header_check_test.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/src/data/good.h" "#pragma once\n#include <QString>\n")
file(WRITE "${tree}/src/data/good.cpp" "// A comment first is fine.\n#include \"data/good.h\"\n#include <vector>\n")
file(WRITE "${tree}/src/data/alone.h" "  #  pragma once\n")
file(WRITE "${tree}/src/data/no_once.h" "#include <QString>\n")
file(WRITE "${tree}/src/ui/late.h" "#pragma once\n")
file(WRITE "${tree}/src/ui/late.cpp" "#include <QWidget>\n#include \"ui/late.h\"\n")

execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_ROOT=${WORK_DIR}/tree"
                        -P "${SOURCE_ROOT}/cmake/check_headers.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with faults:\n${said}")
endif()
foreach(expected "src/data/no_once.h has no #pragma once"
                 "src/ui/late.cpp does not include \"ui/late.h\" first")
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Missing fault \"${expected}\" in:\n${said}")
  endif()
endforeach()
foreach(clean good.h good.cpp alone.h)
  string(FIND "${said}" "${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "A sound file (${clean}) was reported:\n${said}")
  endif()
endforeach()
