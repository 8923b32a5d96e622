# The public headers: the umbrella and the start on the virtual PC, and every library
# header they include, followed to the end. Everything else under svga/ stays internal.
# Used by the install and by the API reference (cmake/api_reference.cmake), so both see
# the same set; the reference reads it when it runs, so a header added since configure
# is covered.
function(svga_public_headers source_dir out)
  # The roots: the umbrella, the start on the virtual PC and the picture importers (a tree
  # without the importers has no svga/import.h).
  set(pending)
  foreach(root svga/svga.h svga/vpc.h svga/import.h)
    if(EXISTS ${source_dir}/${root})
      list(APPEND pending ${root})
    endif()
  endforeach()
  set(found)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS ${source_dir}/${header} includes REGEX "^#include \"svga/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(svga/[^\"]+)\".*$" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
