# Every folder of the library (svga/<module>/) is an object module whose sources are found
# by glob, so a new file needs no build edit. Modules are combined into one static library.
#
# The modules are layers, lowest first (SVGA_LAYERS in the top CMakeLists.txt). Each module
# links the one below it and so sees every lower layer and none above; the include check
# (scripts/check-layers) holds the same order and fails the tests on a wrong-way include.

function(svga_object_module target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/svga/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} OBJECT ${sources})
  # "svga/<module>/..." resolves from the repository root inside the tree, as it does from
  # <prefix>/include once installed.
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endfunction()

# Declares the layers in order: each module links the module below it.
function(svga_layered_modules)
  set(below "")
  foreach(module IN LISTS ARGN)
    svga_object_module(svga_${module} ${module})
    if(below)
      target_link_libraries(svga_${module} PUBLIC svga_${below})
    endif()
    set(below ${module})
  endforeach()
endfunction()

function(svga_combine target)
  set(objects)
  foreach(module IN LISTS ARGN)
    list(APPEND objects $<TARGET_OBJECTS:svga_${module}>)
  endforeach()
  add_library(${target} STATIC ${objects})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endfunction()

# The machine: machine/ and every subfolder of it, one static library. Of the library it
# sees only the machine interface (svga/platform/machine.h and the types it uses).
function(svga_machine_library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/machine/*.cpp)
  # The video BIOS's character sets are generated at build time (tools/CMakeLists.txt).
  add_library(machine STATIC ${sources} ${SVGA_CHARACTER_SETS_SOURCE})
  add_dependencies(machine character_sets)
  target_include_directories(machine PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(machine PUBLIC Threads::Threads rt)
endfunction()

# One GoogleTest executable per folder of tests/.
function(svga_test_folder folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
