# The headers are found beside this file, so the project also builds inside another one.
get_filename_component(src "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)

# Every header of src/ compiles on its own. A header with a source file of the same name is
# that source's first include (the HeaderCheck test holds every source to it, and every
# header to #pragma once), so the library's own build proves it; the headers without one get
# a generated source here that includes them twice (the second time catches a missing
# #pragma once). The objects are built with the tests and never linked. Core headers see
# only the core's dependencies, so a widget header reached from the core fails here too.
function(rurevuru_header_check name library)
  set(generated)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${src}/${dir}/*.h")
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
      if(EXISTS "${source}")
        continue()
      endif()
      file(RELATIVE_PATH relative "${src}" "${header}")
      string(MAKE_C_IDENTIFIER "${relative}" id)
      set(out "${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp")
      file(CONFIGURE OUTPUT "${out}" CONTENT "#include \"${relative}\"\n#include \"${relative}\"\n")
      list(APPEND generated "${out}")
    endforeach()
  endforeach()
  add_library(${name} OBJECT ${generated})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${library})
  # With the library's own precompiled header, as every file of the library sees these
  # headers, a check costs the parse of our headers rather than Qt's again and again. It
  # still finds a missing include of ours and a missing #pragma once; a missing Qt or
  # standard include shows in a build without precompiled headers. The sanitizer build (clang)
  # checks the core's headers that way, for about 50 processor-seconds.
  if(RUREVURU_PCH AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${name} REUSE_FROM ${library})
  endif()
endfunction()

rurevuru_header_check(rurevuru_core_headers rurevuru_core platform data rules state router i18n)
if(NOT RUREVURU_CORE_ONLY)
  rurevuru_header_check(rurevuru_ui_headers rurevuru_ui theme widgets ui features app)
endif()

add_test(NAME HeaderCheck
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_ROOT=${PROJECT_SOURCE_DIR}" -P "${PROJECT_SOURCE_DIR}/cmake/check_headers.cmake")
add_test(NAME HeaderCheckFindsPlantedFaults
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_ROOT=${PROJECT_SOURCE_DIR}" "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/header_check_faults"
                 -P "${CMAKE_CURRENT_LIST_DIR}/header_check_test.cmake")
set_tests_properties(HeaderCheck HeaderCheckFindsPlantedFaults PROPERTIES LABELS layers)
