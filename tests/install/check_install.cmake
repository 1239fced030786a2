# Installs the package into a scratch prefix, checks what it holds, and builds
# programs that link both libraries from it: a separate project that finds it
# with find_package and its components, and plain compiler commands given
# what pkg-config says (under either name of each library). Either way the
# programs export their symbols, which the crash stack names functions from.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)


file(REMOVE_RECURSE ${PREFIX} ${CONSUMER_BUILD})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

# Users' headers and the internals they need, nothing else.
files_under(headers ${PREFIX}/include)
foreach(header ${headers})
  if(NOT header MATCHES "^quort/test/(detail/)?[^/]+\\.hpp$")
    message(FATAL_ERROR "the package installs ${PREFIX}/include/${header}, which is no public header")
  endif()
endforeach()

# A component the package does not have fails the search, naming it.
run(EXIT 1 ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -DCMAKE_PREFIX_PATH=${PREFIX}
  -DQUORT_COMPONENTS=unit_test_framework,sundial ${project_flags})
# CMake wraps the message's lines.
string(REGEX REPLACE "[ \n]+" " " message "${run_output}")
if(NOT message MATCHES "quort has no component sundial; its components are unit_test_framework and test_exec_monitor")
  message(FATAL_ERROR "an unknown component does not fail clearly:\n${run_output}")
endif()
file(REMOVE_RECURSE ${CONSUMER_BUILD})

run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
run(${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
foreach(library unit_test_framework test_exec_monitor)
  run(${CONSUMER_BUILD}/${library}_user)
endforeach()
check_exports(${CONSUMER_BUILD}/unit_test_framework_user)
# Defines no init_unit_test_suite: the archive supplies it.
run(${CONSUMER_BUILD}/registration_user)

# pkg-config finds the prefix from where its files are, whatever prefix the
# build was configured with, and leaves the language standard to the user.
find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is needed to check the installed .pc files")
endif()
foreach(library unit_test_framework test_exec_monitor)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} --cflags --libs quort_${library})
  string(STRIP "${run_output}" pc_output)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_output}")
  set(dirs_seen)
  foreach(flag ${pc_flags})
    if(flag MATCHES "^-(I|L)(.*)$")
      get_filename_component(dir ${CMAKE_MATCH_2} ABSOLUTE)
      list(APPEND dirs_seen -${CMAKE_MATCH_1}${dir})
    elseif(flag MATCHES "^-std=")
      message(FATAL_ERROR "quort_${library}.pc forces a language standard: ${pc_output}")
    endif()
  endforeach()
  if(NOT dirs_seen STREQUAL "-I${PREFIX}/include;-L${PREFIX}/${LIBDIR}")
    message(FATAL_ERROR "quort_${library}.pc names other directories than the prefix's: ${pc_output}")
  endif()
  # The name of the Meson dependency gives the same flags.
  string(REPLACE "_" "-" alias ${library})
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig
    ${PKG_CONFIG} --cflags --libs quort-${alias})
  string(STRIP "${run_output}" alias_output)
  if(NOT alias_output STREQUAL pc_output)
    message(FATAL_ERROR "quort-${alias} gives [${alias_output}], quort_${library} [${pc_output}]")
  endif()
  set(program ${CONSUMER_BUILD}/pkg_config_${library})
  run(${CXX} -std=c++${CXX_STANDARD} ${sanitize_flags} ${CONSUMER_SOURCE}/${library}_user.cpp ${pc_flags} -o ${program})
  run(${program})
  if(library STREQUAL "unit_test_framework")
    check_exports(${program})
    set(program ${CONSUMER_BUILD}/pkg_config_registration)
    run(${CXX} -std=c++${CXX_STANDARD} ${sanitize_flags} ${CONSUMER_SOURCE}/registration_user.cpp ${pc_flags}
        -o ${program})
    run(${program})
  endif()
endforeach()

# The README's example, a test-main program built with one command line.
set(example ${CONSUMER_BUILD}/pkg_config_example)
file(MAKE_DIRECTORY ${example}/bin)
file(WRITE ${example}/bin/c++ "#!/bin/sh\nexec ${CXX} ${sanitize_flags} \"$@\"\n")
run(chmod +x ${example}/bin/c++)
configure_file(${CONSUMER_SOURCE}/test_exec_monitor_user.cpp ${example}/my_tests.cpp COPYONLY)
run(${CMAKE_COMMAND} -E chdir ${example} ${CMAKE_COMMAND} -E env PATH=${example}/bin:$ENV{PATH}
  PKG_CONFIG_PATH=${PREFIX}/${LIBDIR}/pkgconfig sh ${CMAKE_CURRENT_LIST_DIR}/pkg_config_example.sh)
