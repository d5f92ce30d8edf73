# Writes the source list of every folder from the files it holds:
#   cmake -P scripts/update_sources.cmake
# Each list (src/<folder>/sources.cmake, tests/<area>/sources.cmake, and the support
# libraries' lists) names its files one a line, alphabetical, grouped by subfolder. The
# build itself never globs: a list is what the targets are made of, and a configure step
# stops when a file on disk is missing from its list.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${root}/cmake/source_lists.cmake")

foreach(folder IN LISTS RUREVURU_SOURCE_FOLDERS)
  rurevuru_write_source_list("${root}/${folder}")
endforeach()
