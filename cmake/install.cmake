include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quort
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS unit_test_framework test_exec_monitor
  EXPORT quort-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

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
  DESTINATION ${quort_cmake_dir})

foreach(quort_library unit_test_framework test_exec_monitor)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/quort.pc.in
    ${PROJECT_BINARY_DIR}/quort_${quort_library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/quort_${quort_library}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
