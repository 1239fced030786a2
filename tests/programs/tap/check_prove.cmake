# prove reads the TAP program: a passing run, a failing one with skipped
# cases, and one a signal cuts short, each with the verdict prove gives.
# Without prove, the test says so and is skipped.
#   cmake -DPROGRAM=<tap program> -P check_prove.cmake
find_program(PROVE prove)
if(NOT PROVE)
  message("prove is not installed (Debian: apt-get install perl): skipped")
  return()
endif()

# Runs prove on the program with the filter given and checks that its
# verdict is the one expected (PASS or FAIL) and that it says each text.
function(prove_run filter verdict)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QUORT_TEST_LOG_FORMAT=TAP "QUORT_TEST_FILTER=${filter}"
    ${PROVE} --exec "" ${PROGRAM} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(got FAIL)
  if(failed STREQUAL "0")
    set(got PASS)
  endif()
  if(NOT got STREQUAL verdict)
    message(FATAL_ERROR "prove ended with ${failed}, not ${verdict}, for the filter \"${filter}\":\n${output}")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "prove did not say \"${text}\" for the filter \"${filter}\":\n${output}")
    endif()
  endforeach()
endfunction()

prove_run("passes,skips/by_precondition,#3 suite/issue #36" PASS "All tests successful." "Tests=3")
prove_run("*" FAIL "Failed 3/14 subtests" "(less 9 skipped subtests: 2 okay)" "Failed tests:  2, 4, 6")
prove_run("passes,crashes_elsewhere" FAIL
  "Bailout called.  Further testing stopped:  signal: SIGSEGV in a thread other than the test case's")
