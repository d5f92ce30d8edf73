# Checks that every header of src/ stands alone without compiling each one again:
#   cmake -DSOURCE_ROOT=<checkout> -P cmake/check_headers.cmake
# A header with a source file of the same name is its source's first include, so compiling
# that source already proves the header brings everything it uses; the test build compiles
# the other headers on their own (tests/header_check.cmake). Every header also holds
# `#pragma once`, which a single include cannot show. Every fault is printed; the script
# fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  get_filename_component(SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
set(src "${SOURCE_ROOT}/src")

set(faults "")
file(GLOB_RECURSE headers RELATIVE "${src}" "${src}/*.h")
list(SORT headers)
foreach(header IN LISTS headers)
  file(STRINGS "${src}/${header}" once REGEX "^[ \t]*#[ \t]*pragma[ \t]+once")
  if(NOT once)
    string(APPEND faults "  src/${header} has no #pragma once\n")
  endif()
  string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
  if(EXISTS "${src}/${source}")
    file(STRINGS "${src}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]")
    list(GET includes 0 first)
    if(NOT first MATCHES "#[ \t]*include[ \t]+\"${header}\"")
      string(APPEND faults "  src/${source} does not include \"${header}\" first\n")
    endif()
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Headers that may not stand alone:\n${faults}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers checked")
