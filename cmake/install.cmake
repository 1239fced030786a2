include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quort
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.hpp")

# The licence is on the targets too, as an SPDX expression, for the tools
# that read it from a package.
set(quort_license MIT)
set_target_properties(quort_unit_test_framework quort_test_exec_monitor PROPERTIES
  SPDX_LICENSE ${quort_license}
  EXPORT_PROPERTIES SPDX_LICENSE)
install(TARGETS quort_unit_test_framework quort_test_exec_monitor
  EXPORT quort-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The licence under the name and in the place Debian gives it, beside the
# documentation, whose links stay relative.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md")

set(quort_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quort)
install(EXPORT quort-targets
  NAMESPACE quort::
  DESTINATION ${quort_cmake_dir})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quort-config.cmake.in
  ${PROJECT_BINARY_DIR}/quort-config.cmake
  INSTALL_DESTINATION ${quort_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quort-config-version.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/quort-config.cmake
  ${PROJECT_BINARY_DIR}/quort-config-version.cmake
  ${PROJECT_SOURCE_DIR}/cmake/quort_discover_tests.cmake
  DESTINATION ${quort_cmake_dir})

# The pkg-config files find the prefix from their own place, so the package
# works wherever `cmake --install --prefix` puts it; a directory given as an
# absolute path stays absolute. Their link flags are the CMake targets' own.
include(${PROJECT_SOURCE_DIR}/libs/test/link_options.cmake)
set(quort_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE ${quort_pkgconfig_dir})
  set(quort_pc_prefix ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH quort_pc_up /${quort_pkgconfig_dir} /)
  string(REGEX REPLACE "/$" "" quort_pc_up ${quort_pc_up})
  set(quort_pc_prefix "\${pcfiledir}/${quort_pc_up}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
  string(TOLOWER ${kind} name)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${kind}})
    set(quort_pc_${name} ${CMAKE_INSTALL_${kind}})
  else()
    set(quort_pc_${name} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()

# Each also answers to quort-<name with dashes>, the name of the library's
# Meson dependency, so that a Meson project finds the installed package and
# the subproject alike.
foreach(quort_library unit_test_framework test_exec_monitor)
  string(REPLACE "_" "-" quort_alias ${quort_library})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/quort.pc.in
    ${PROJECT_BINARY_DIR}/quort_${quort_library}.pc @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/quort_alias.pc.in
    ${PROJECT_BINARY_DIR}/quort-${quort_alias}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/quort_${quort_library}.pc ${PROJECT_BINARY_DIR}/quort-${quort_alias}.pc
    DESTINATION ${quort_pkgconfig_dir})
endforeach()
