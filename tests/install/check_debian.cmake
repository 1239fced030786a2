# The Debian package that `cpack -G DEB` makes in the build tree: its
# metadata, its files (those `cmake --install` installs, which
# install.package left in PREFIX, under /usr), the licence as Debian places
# it; unpacked into a scratch root with dpkg -x, a project finds it with
# find_package, builds, runs and hands its cases to CTest, and a program is
# built with the flags of pkg-config --define-prefix. Without dpkg, the test
# says so and is skipped.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

find_program(DPKG dpkg)
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG OR NOT DPKG_DEB)
  message("dpkg is not installed: skipped")
  return()
endif()
find_program(PKG_CONFIG pkg-config REQUIRED)

file(REMOVE_RECURSE ${DEBIAN_BUILD})
run(${CMAKE_COMMAND} -E chdir ${BUILD_DIR} ${CMAKE_CPACK_COMMAND} -G DEB -B ${DEBIAN_BUILD}/out)
run(${DPKG} --print-architecture)
string(STRIP "${run_output}" architecture)
file(GLOB packages RELATIVE ${DEBIAN_BUILD}/out ${DEBIAN_BUILD}/out/*.deb)
if(NOT packages STREQUAL "quort_${VERSION}_${architecture}.deb")
  message(FATAL_ERROR "cpack made [${packages}] instead of quort_${VERSION}_${architecture}.deb")
endif()
set(package ${DEBIAN_BUILD}/out/${packages})

run(${DPKG_DEB} --field ${package} Package Version Architecture Section Priority Maintainer Description)
set(expected "Package: quort
Version: ${VERSION}
Architecture: ${architecture}
Section: libdevel
Priority: optional
Maintainer: The Quort.Test authors
Description: unit-test execution library for C++ test programs
 Quort.Test: the static libraries quort_unit_test_framework and
 quort_test_exec_monitor, their headers, the CMake package quort (with
 quort_discover_tests), pkg-config files and the documentation.
 MIT licence: /usr/share/doc/quort/copyright.
")
if(NOT run_output STREQUAL expected)
  message(FATAL_ERROR "the package's metadata is\n${run_output}\ninstead of\n${expected}")
endif()

set(root ${DEBIAN_BUILD}/root)
run(${DPKG} -x ${package} ${root})
files_under(packaged ${root})
files_under(installed ${PREFIX})
list(TRANSFORM installed PREPEND usr/)
if(NOT packaged STREQUAL installed)
  message(FATAL_ERROR "the package holds\n${packaged}\nwhere cmake --install installs\n${installed}")
endif()
file(READ ${QUORT_SOURCE_DIR}/LICENSE licence)
file(READ ${root}/usr/share/doc/quort/copyright copyright)
if(NOT copyright STREQUAL licence)
  message(FATAL_ERROR "usr/share/doc/quort/copyright is not LICENSE")
endif()
# The package config and the pkg-config files find everything from where
# they are, never from where they were built or installed.
foreach(file ${packaged})
  if(file MATCHES "[.](cmake|pc)$")
    file(READ ${root}/${file} text)
    foreach(place ${BUILD_DIR} ${QUORT_SOURCE_DIR} /usr/local ${PREFIX})
      string(FIND "${text}" "${place}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} names ${place}")
      endif()
    endforeach()
  endif()
endforeach()

set(consumer ${DEBIAN_BUILD}/consumer)
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${consumer} -DCMAKE_PREFIX_PATH=${root}/usr ${project_flags})
run(${CMAKE_COMMAND} --build ${consumer})
foreach(program unit_test_framework_user test_exec_monitor_user registration_user)
  run(${consumer}/${program})
endforeach()
run(${CMAKE_COMMAND} -E chdir ${consumer} ${CMAKE_CTEST_COMMAND})
if(NOT run_output MATCHES "consumer[.]passes [.]+ +Passed")
  message(FATAL_ERROR "ctest does not run the discovered case:\n${run_output}")
endif()

foreach(library unit_test_framework test_exec_monitor)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${root}/usr/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} --define-prefix --cflags --libs quort_${library})
  string(STRIP "${run_output}" pc_output)
  if(NOT pc_output STREQUAL "-I${root}/usr/include -L${root}/usr/${LIBDIR} -lquort_${library} -Wl,--gc-sections")
    message(FATAL_ERROR "pkg-config --define-prefix gives [${pc_output}] for quort_${library}")
  endif()
  separate_arguments(pc_flags UNIX_COMMAND "${pc_output}")
  set(program ${DEBIAN_BUILD}/pkg_config_${library})
  run(${CXX} -std=c++${CXX_STANDARD} ${sanitize_flags} ${CONSUMER_SOURCE}/${library}_user.cpp ${pc_flags}
    -o ${program})
  run(${program})
endforeach()
file(REMOVE_RECURSE ${DEBIAN_BUILD})
