# A Meson project, meson/, gets both libraries under the names
# quort-unit-test-framework and quort-test-exec-monitor two ways: with the
# library's own meson.build as its subproject, and from the package that
# install.package installed, through pkg-config. Each way builds it and runs
# its tests. Without meson, the test says so and is skipped.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

find_program(MESON meson)
if(NOT MESON)
  message("meson is not installed (Debian: apt-get install meson): skipped")
  return()
endif()

set(options -Dcpp_std=c++${CXX_STANDARD})
if(SANITIZE)
  list(APPEND options -Dcpp_args=${sanitize_flags} -Dcpp_link_args=${sanitize_flags})
endif()

# Configures, builds and tests the project in <build>, with the pkg-config
# files of <pkg_config_path> and the further meson options given.
function(meson_build build pkg_config_path)
  run(${CMAKE_COMMAND} -E env CXX=${CXX} PKG_CONFIG_PATH=${pkg_config_path}
    ${MESON} setup ${build} ${source} ${options} ${ARGN})
  run(${MESON} compile -C ${build} -j 4)
  run(${MESON} test -C ${build})
  if(NOT run_output MATCHES "\nOk: +2 *\n.*\nFail: +0 *\n")
    message(FATAL_ERROR "the Meson project's two tests do not pass:\n${run_output}")
  endif()
endfunction()

set(source ${MESON_BUILD}/source)
file(REMOVE_RECURSE ${MESON_BUILD})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/meson/meson.build
  ${CMAKE_CURRENT_LIST_DIR}/consumer/registration_user.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consumer/test_exec_monitor_user.cpp
  DESTINATION ${source})

# The subproject, even where the package is installed.
file(MAKE_DIRECTORY ${source}/subprojects)
file(CREATE_LINK ${QUORT_SOURCE_DIR} ${source}/subprojects/quort SYMBOLIC)
set(build ${MESON_BUILD}/subproject)
meson_build(${build} ${MESON_BUILD}/no-pkg-config
  --force-fallback-for=quort-unit-test-framework,quort-test-exec-monitor)
if(NOT EXISTS ${build}/subprojects/quort/libs/test/libquort_unit_test_framework.a)
  message(FATAL_ERROR "the Meson project did not build the library as its subproject")
endif()
check_exports(${build}/registration_user)

# pkg-config, and never the subproject.
file(REMOVE ${source}/subprojects/quort)
set(build ${MESON_BUILD}/pkg-config)
meson_build(${build} ${PREFIX}/${LIBDIR}/pkgconfig --wrap-mode=nofallback)
check_exports(${build}/registration_user)
file(REMOVE_RECURSE ${MESON_BUILD})
