# Helpers that keep each area's CMakeLists.txt to a few lines.
#
# korv_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR (the sources are
# found again whenever a file is added or removed).
function(korv_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# korv_program(NAME SOURCES ... DEPS ...): a program placed in the bin folder beside resources/.
# Tests that run programs depend on every program recorded here.
function(korv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(${name} korv_resources)
  set_property(GLOBAL APPEND PROPERTY KORV_PROGRAMS ${name})
endfunction()
