# Every folder of the library is an object module whose sources are found by glob, so a
# new file needs no build edit. Modules are combined into one static library.

function(svga_object_module target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
endfunction()

function(svga_combine target)
  set(objects)
  foreach(module IN LISTS ARGN)
    list(APPEND objects $<TARGET_OBJECTS:svga_${module}>)
  endforeach()
  add_library(${target} STATIC ${objects})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
endfunction()

# The machine: machine/ and every subfolder of it, one static library.
function(svga_machine_library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/machine/*.cpp)
  add_library(machine STATIC ${sources})
  target_include_directories(machine PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  # The machine implements the library's machine interface; it needs its header only.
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
