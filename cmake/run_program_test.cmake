# Runs one test program and compares its standard output, standard error and
# exit code with the expected files. Only what truly varies between runs is
# normalised: processor times (dropped from the human-readable log, shown as
# # in XML), the absolute path of the source tree, and the source lines of
# the library's own checks (shown as #).

foreach(var PROGRAM EXPECT SOURCE_ROOT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_program_test: ${var} is not set")
  endif()
endforeach()

# A memory checker writes its findings to a log of its own, so that the
# program's standard error is compared untouched.
set(memcheck_log ${CMAKE_CURRENT_BINARY_DIR}/memcheck.log)
set(command ${PROGRAM} ${ARGS})
if(WRAPPER)
  file(REMOVE ${memcheck_log})
  set(command ${WRAPPER} --log-file=${memcheck_log} ${command})
endif()
if(STDOUT STREQUAL "closed")
  set(command sh -c "exec \"$@\" >&-" sh ${command})
endif()
if(ENV)
  set(command ${CMAKE_COMMAND} -E env ${ENV} ${command})
endif()

set(actual_out "")
if(STDOUT STREQUAL "full")
  execute_process(COMMAND ${command}
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/full
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actual_code)
else()
  execute_process(COMMAND ${command}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE actual_out
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actual_code)
endif()

if(WRAPPER)
  file(READ ${memcheck_log} memcheck_report)
  if(NOT memcheck_report MATCHES "ERROR SUMMARY: 0 errors")
    message(SEND_ERROR "the memory checker found errors:\n${memcheck_report}")
  endif()
endif()

function(normalise var)
  set(text "${${var}}")
  string(REPLACE "${SOURCE_ROOT}/" "" text "${text}")
  # The library's own checks carry the line of a library source; keep the
  # expected outputs independent of edits there.
  string(REGEX REPLACE "(test/impl/[a-z_]+)\\(([0-9]+)\\)" "\\1(#)" text "${text}")
  string(REGEX REPLACE "(file=\"test/impl/[a-z_]+\" line=\")[0-9]+\"" "\\1#\"" text "${text}")
  # A case that took no measurable time shows none, so the time goes whole.
  string(REGEX REPLACE "; testing time: [0-9]+(ms|mks)" "" text "${text}")
  string(REGEX REPLACE "<TestingTime>[0-9]+</TestingTime>" "<TestingTime>#</TestingTime>" text "${text}")
  list(LENGTH REPLACE count)
  while(count GREATER 1)
    list(POP_FRONT REPLACE regex replacement)
    string(REGEX REPLACE "${regex}" "${replacement}" text "${text}")
    math(EXPR count "${count} - 2")
  endwhile()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

normalise(actual_out)
normalise(actual_err)

function(compare what actual expected_file)
  if(NOT EXISTS ${expected_file})
    message(SEND_ERROR "missing expected file ${expected_file}; ${what} was:\n${actual}")
    return()
  endif()
  file(READ ${expected_file} expected)
  if(NOT actual STREQUAL expected)
    string(REPLACE "\n" "\\n\n" shown_actual "${actual}")
    string(REPLACE "\n" "\\n\n" shown_expected "${expected}")
    message(SEND_ERROR "${what} differs from ${expected_file}\n--- expected ---\n${shown_expected}\n--- actual ---\n${shown_actual}\n---")
  endif()
endfunction()

compare("standard output" "${actual_out}" ${EXPECT}.out)
compare("standard error" "${actual_err}" ${EXPECT}.err)
compare("exit code" "${actual_code}\n" ${EXPECT}.code)

function(check_xml what text)
  find_program(XMLLINT xmllint REQUIRED)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/xml_check.${what}.xml)
  file(WRITE ${file} "${text}")
  execute_process(COMMAND ${XMLLINT} --noout ${file} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${what} is not well-formed XML:\n${err}")
  endif()
endfunction()
if(XML_STDOUT)
  check_xml(stdout "${actual_out}")
endif()
if(XML_STDERR)
  check_xml(stderr "${actual_err}")
endif()
