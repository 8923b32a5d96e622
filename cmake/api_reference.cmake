# The API reference: doxygen over the public headers (cmake/public_headers.cmake), HTML in
# OUTPUT_DIR/html (XML in OUTPUT_DIR/xml), doxygen's warnings in OUTPUT_DIR/warnings.txt.
# With CHECK=ON any warning fails the run: a public name without its comment is one, a
# namespace without one (which hides its members from doxygen) is one, and so is a comment
# doxygen cannot read.
#
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT_DIR=<dir> [-DVERSION=x.y.z] [-DCHECK=ON] -P api_reference.cmake
#
# SOURCE_DIR is the tree whose svga/svga.h and svga/vpc.h start the header list; the
# Doxyfile is the one beside this script (docs/Doxyfile).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/public_headers.cmake)

foreach(required SOURCE_DIR OUTPUT_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "api_reference.cmake: -D${required}=... is required")
  endif()
endforeach()
find_program(DOXYGEN_PROGRAM doxygen)
if(NOT DOXYGEN_PROGRAM)
  message(FATAL_ERROR "doxygen is not installed (Debian package doxygen)")
endif()

svga_public_headers(${SOURCE_DIR} headers)
set(input "")
foreach(header IN LISTS headers)
  string(APPEND input " \"${SOURCE_DIR}/${header}\"")
endforeach()

# The Doxyfile reads these from the environment.
set(ENV{SVGA_DOC_INPUT} "${input}")
set(ENV{SVGA_DOC_SOURCE} "${SOURCE_DIR}")
set(ENV{SVGA_DOC_OUTPUT} "${OUTPUT_DIR}")
set(ENV{SVGA_DOC_VERSION} "${VERSION}")
file(REMOVE_RECURSE ${OUTPUT_DIR}/html ${OUTPUT_DIR}/xml)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND ${DOXYGEN_PROGRAM} ${CMAKE_CURRENT_LIST_DIR}/../docs/Doxyfile
                WORKING_DIRECTORY ${OUTPUT_DIR} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${status}):\n${output}")
endif()

file(STRINGS ${OUTPUT_DIR}/warnings.txt warnings REGEX "warning:")

# Doxygen says nothing about the members of a namespace that has no comment of its own, so
# a new namespace without one would hide all of its names from the check: each namespace
# must carry a description (its own comment is the last description of its XML file).
file(GLOB namespace_files ${OUTPUT_DIR}/xml/namespace*.xml)
foreach(namespace_file IN LISTS namespace_files)
  file(READ ${namespace_file} xml)
  string(REGEX MATCH "<compoundname>([^<]+)</compoundname>" _ "${xml}")
  set(namespace_name "${CMAKE_MATCH_1}")
  string(FIND "${xml}" "<briefdescription>" own_description REVERSE)
  string(SUBSTRING "${xml}" ${own_description} -1 own_part)
  if(NOT own_part MATCHES "<para>")
    string(REGEX MATCH "<location file=\"([^\"]+)\" line=\"([0-9]+)\"" _ "${own_part}")
    list(APPEND warnings "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: warning: namespace ${namespace_name} is not documented, so none of its members are checked")
  endif()
endforeach()
list(LENGTH headers header_count)
list(LENGTH warnings warning_count)
if(warning_count EQUAL 0)
  message(STATUS "API reference of ${header_count} public headers: ${OUTPUT_DIR}/html/index.html")
  return()
endif()
list(TRANSFORM warnings REPLACE "^${SOURCE_DIR}/" "")
string(JOIN "\n" listed ${warnings})
# NOTICE keeps each warning on its line, as an editor or grep wants it.
message(NOTICE "${listed}")
set(summary "doxygen: ${warning_count} warnings over ${header_count} public headers")
if(CHECK)
  message(FATAL_ERROR "${summary}: every public name needs its /// comment")
endif()
message(WARNING "${summary}; the reference is in ${OUTPUT_DIR}/html/index.html")
