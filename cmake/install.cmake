# Installing the package: the static libraries, the public headers under include/svga/,
# svgatest, the docs, a CMake package (find_package(svga) gives svga::svga, svga::import and
# svga::vpc) and pkg-config files (svga, svga-import, svga-vpc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

include(${CMAKE_CURRENT_LIST_DIR}/public_headers.cmake)

function(svga_install)
  set_target_properties(vpc PROPERTIES OUTPUT_NAME svga_vpc EXPORT_NAME vpc)
  set_target_properties(machine PROPERTIES OUTPUT_NAME svga_machine)
  set_target_properties(frontends PROPERTIES OUTPUT_NAME svga_frontends)
  set_target_properties(svga_import PROPERTIES EXPORT_NAME import)
  foreach(target svga svga_import vpc machine frontends)
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  endforeach()
  install(TARGETS svga svga_import vpc machine frontends EXPORT svgaTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(TARGETS svgatest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  svga_public_headers(${PROJECT_SOURCE_DIR} headers)
  foreach(header IN LISTS headers)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
  endforeach()

  # The shipped fonts, made at build time (tools/CMakeLists.txt).
  install(FILES ${SVGA_FONT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/svga)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/svga)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/svga)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/svga)

  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/svga)
  install(EXPORT svgaTargets NAMESPACE svga:: DESTINATION ${package_dir})
  set(SVGA_WITH_SDL2 ${SDL2_FOUND})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/svgaConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/package/svgaConfig.cmake
                                INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/svgaConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/svgaConfig.cmake
                ${PROJECT_BINARY_DIR}/package/svgaConfigVersion.cmake
          DESTINATION ${package_dir})

  if(SDL2_FOUND)
    set(SVGA_VPC_REQUIRES "svga-import svga libpng sdl2")
  else()
    set(SVGA_VPC_REQUIRES "svga-import svga libpng")
  endif()
  # The .pc files find the package from where they lie, so the prefix can move.
  file(RELATIVE_PATH SVGA_PC_TO_INCLUDEDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig
       /${CMAKE_INSTALL_INCLUDEDIR})
  foreach(pc svga svga-import svga-vpc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/package/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc
                   @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endforeach()
endfunction()
