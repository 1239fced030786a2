# meson test reads the TAP program per case: a Meson project, meson/, runs
# it with protocol 'tap'; Meson's JUnit file then holds one test case for
# each test line, passed, failed or skipped, and the test fails on the
# failed case alone. Without meson, the test says so and is skipped.
#   cmake -DPROGRAM=<tap program> -DSOURCE=<meson/> -DBUILD=<scratch> -P check_meson.cmake
find_program(MESON meson)
if(NOT MESON)
  message("meson is not installed (Debian: apt-get install meson): skipped")
  return()
endif()

file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${MESON} setup ${BUILD} ${SOURCE} -Dprogram=${PROGRAM}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "meson setup failed:\n${output}")
endif()
execute_process(COMMAND ${MESON} test -C ${BUILD} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT failed OR NOT output MATCHES "\nOk: +0 *\n.*\nFail: +1 *\n" OR NOT output MATCHES "1/2 subtests passed")
  message(FATAL_ERROR "meson test did not fail on the failed case alone:\n${output}")
endif()

file(READ ${BUILD}/meson-logs/testlog.junit.xml junit)
set(cases "<testcase name=\"1 - passes\" classname=\"tap-stream.tap\" />"
  "<testcase name=\"2 - fails\" classname=\"tap-stream.tap\">[ \n]*<failure />"
  "<testcase name=\"3 - skips/by_precondition\" classname=\"tap-stream.tap\">[ \n]*<skipped />")
foreach(case IN LISTS cases)
  if(NOT junit MATCHES "${case}")
    message(FATAL_ERROR "Meson's results lack ${case}:\n${junit}")
  endif()
endforeach()
file(REMOVE_RECURSE ${BUILD})
