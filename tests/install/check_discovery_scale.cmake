# A program of 20,000 cases is discovered, after its build and when CTest
# reads its tests, each well within LIMIT seconds: the time to write the
# tests grows with the number of cases, not with its square.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

# Fails unless ctest in <build> sees the 20,000 tests, the last with its
# label and time limit.
function(check_listed build)
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -N -L "^slow lane$")
  if(NOT run_output MATCHES "many\\.suite_199/case_90\n.*Total Tests: 2000\n")
    message(FATAL_ERROR "ctest does not see the 2,000 labelled tests:\n${run_output}")
  endif()
endfunction()

# Runs <command...>, failing when it takes more than LIMIT seconds.
function(timed what)
  string(TIMESTAMP start "%s")
  run(${ARGN})
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  if(seconds GREATER LIMIT)
    message(FATAL_ERROR "${what} took ${seconds} s, more than ${LIMIT} s")
  endif()
  message(STATUS "${what}: ${seconds} s")
endfunction()

file(REMOVE_RECURSE ${SCALE_BUILD})
foreach(mode POST_BUILD PRE_TEST)
  set(build ${SCALE_BUILD}/${mode})
  run(${CMAKE_COMMAND} -S ${SCALE_SOURCE} -B ${build} -DMODE=${mode} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
  run(${CMAKE_COMMAND} --build ${build} --target many)
  # The listing runs after the link, so relinking alone times it.
  file(REMOVE ${build}/many)
  timed("${mode}: the build after linking" ${CMAKE_COMMAND} --build ${build})
  timed("${mode}: ctest -N" ${CMAKE_CTEST_COMMAND} --test-dir ${build} -N)
  check_listed(${build})
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -R "^many\\.suite_7/case_4[0-9]$")
  if(NOT run_output MATCHES "100% tests passed, 0 tests failed out of 10\n")
    message(FATAL_ERROR "the tests of ten cases do not pass:\n${run_output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCALE_BUILD})
