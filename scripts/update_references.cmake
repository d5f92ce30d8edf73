# Replaces each reference picture that the last run of the screenshot tests found different
# (they keep those in <build>/tests/screenshots/mismatched/) by the new picture, after a
# change that was meant to change how things look:
#   ctest -L screenshots; cmake [-DBUILD=build-test] -P scripts/update_references.cmake
# Look at the new pictures (light and dark) before running it: a reference is what the
# screen is meant to look like. A new reference starts as a copy of the written picture in
# tests/<area>/reference/.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT BUILD)
  set(BUILD build-test)
endif()
get_filename_component(shots "${BUILD}/tests/screenshots/mismatched" ABSOLUTE BASE_DIR "${root}")

file(GLOB references "${root}/tests/*/reference/*.png")
foreach(reference IN LISTS references)
  get_filename_component(name "${reference}" NAME)
  if(EXISTS "${shots}/${name}")
    file(COPY_FILE "${shots}/${name}" "${reference}")
    file(REMOVE "${shots}/${name}")
    file(RELATIVE_PATH shown "${root}" "${reference}")
    message(STATUS "Replaced ${shown}")
  endif()
endforeach()
