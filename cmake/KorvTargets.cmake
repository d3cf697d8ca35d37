# Helpers that keep each area's CMakeLists.txt to a few lines.
#
# korv_library(NAME DIR [DEPS ...] [EXCLUDE ...]): a static library of every .cpp below DIR but the
# excluded ones (the sources are found again whenever a file is added or removed); a folder of
# headers only gives an interface library that passes its dependencies on.
function(korv_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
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
