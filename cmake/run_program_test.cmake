# Runs one test program and compares its exit code, standard output and
# standard error with the approved baseline <BASELINE>.approved.txt. The
# format and the normalisation are described in program_test.cmake.

cmake_minimum_required(VERSION 3.16)

foreach(var PROGRAM BASELINE SOURCE_ROOT)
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

# A file the run writes; one left by an earlier run must not count.
if(RUN_FILE)
  get_filename_component(run_file ${RUN_FILE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  file(REMOVE ${run_file})
endif()

set(actual_out "")
if(STDOUT STREQUAL "capture")
  execute_process(COMMAND ${command}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE actual_out
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actual_code)
elseif(STDOUT STREQUAL "full")
  execute_process(COMMAND ${command}
    INPUT_FILE /dev/null
    OUTPUT_FILE /dev/full
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actual_code)
else()
  execute_process(COMMAND ${command}
    INPUT_FILE /dev/null
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actual_code)
endif()

if(WRAPPER)
  file(READ ${memcheck_log} memcheck_report)
  if(NOT memcheck_report MATCHES "ERROR SUMMARY: 0 errors")
    message(SEND_ERROR "the memory checker found errors:\n${memcheck_report}")
  endif()
endif()

# The stack of a fatal signal names addresses and frames of this build; each
# block, from its first marker line to its last, is dropped whole.
function(drop_crash_stacks var)
  set(text "${${var}}")
  set(end_marker "--- end of stack ---\n")
  string(LENGTH "${end_marker}" end_length)
  string(FIND "${text}" "--- stack at signal " start)
  while(start GREATER -1)
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "${end_marker}" length)
    if(length EQUAL -1)
      break()
    endif()
    math(EXPR after "${start} + ${length} + ${end_length}")
    string(SUBSTRING "${text}" 0 ${start} before)
    string(SUBSTRING "${text}" ${after} -1 rest)
    set(text "${before}${rest}")
    string(FIND "${text}" "--- stack at signal " start)
  endwhile()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Only what truly varies between runs and machines is normalised.
function(normalise var)
  drop_crash_stacks(${var})
  set(text "${${var}}")
  set(pairs ${REPLACE_TEXT_OF})
  list(LENGTH pairs count)
  while(count GREATER 1)
    list(POP_FRONT pairs file marker)
    file(READ ${file} masked)
    string(REPLACE "${masked}" "${marker}" text "${text}")
    math(EXPR count "${count} - 2")
  endwhile()
  string(REPLACE "${SOURCE_ROOT}/" "" text "${text}")
  # The library's own checks carry the line of a library source; keep the
  # baselines independent of edits there.
  string(REGEX REPLACE "(test/impl/[a-z_]+)\\(([0-9]+)\\)" "\\1(#)" text "${text}")
  string(REGEX REPLACE "(file=\"test/impl/[a-z_]+\" line=\")[0-9]+\"" "\\1#\"" text "${text}")
  # A case that took no measurable time shows none, so the time goes whole.
  string(REGEX REPLACE "; testing time: [0-9]+(ms|mks)" "" text "${text}")
  string(REGEX REPLACE "<TestingTime>[0-9]+</TestingTime>" "<TestingTime>#</TestingTime>" text "${text}")
  set(pairs ${REPLACE})
  list(LENGTH pairs count)
  while(count GREATER 1)
    list(POP_FRONT pairs regex replacement)
    string(REGEX REPLACE "${regex}" "${replacement}" text "${text}")
    math(EXPR count "${count} - 2")
  endwhile()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# One section of the baseline: its marker line, then the text, whose last
# line is closed with a newline if it has none.
function(section var title text)
  string(LENGTH "${text}" length)
  if(length EQUAL 0)
    set(${var} "==== ${title}: empty\n" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\n" "" without_newlines "${text}")
  string(LENGTH "${without_newlines}" shorter)
  math(EXPR lines "${length} - ${shorter}")
  set(ending "")
  math(EXPR last_index "${length} - 1")
  string(SUBSTRING "${text}" ${last_index} 1 last)
  if(NOT last STREQUAL "\n")
    math(EXPR lines "${lines} + 1")
    set(ending ", the last without a newline")
    string(APPEND text "\n")
  endif()
  set(unit lines)
  if(lines EQUAL 1)
    set(unit line)
  endif()
  set(${var} "==== ${title}: ${lines} ${unit}${ending}\n${text}" PARENT_SCOPE)
endfunction()

set(raw_err "${actual_err}")
normalise(actual_err)
section(err_section "standard error" "${actual_err}")
if(STDOUT STREQUAL "capture")
  normalise(actual_out)
  section(out_section "standard output" "${actual_out}")
else()
  set(out_section "==== standard output: not captured\n")
endif()
set(actual "==== exit code: ${actual_code}\n${out_section}${err_section}")
if(RUN_FILE)
  if(EXISTS ${run_file})
    file(READ ${run_file} file_text)
    set(raw_file_text "${file_text}")
    normalise(file_text)
    section(file_section "file ${RUN_FILE}" "${file_text}")
  else()
    set(file_section "==== file ${RUN_FILE}: absent\n")
  endif()
  string(APPEND actual "${file_section}")
endif()

set(approved_file ${BASELINE}.approved.txt)
set(unapproved_file ${BASELINE}.unapproved.txt)
set(approved "")
if(EXISTS ${approved_file})
  file(READ ${approved_file} approved)
endif()

if(actual STREQUAL approved)
  file(REMOVE ${unapproved_file})
else()
  # Written beside the test's work and moved into place at once, since the
  # memory-checked run of the same baseline may be writing it too.
  set(written ${CMAKE_CURRENT_BINARY_DIR}/unapproved.txt)
  file(WRITE ${written} "${actual}")
  file(RENAME ${written} ${unapproved_file})
  file(RELATIVE_PATH shown_approved ${SOURCE_ROOT} ${approved_file})
  file(RELATIVE_PATH shown_unapproved ${SOURCE_ROOT} ${unapproved_file})
  if(EXISTS ${approved_file})
    set(compared_with ${approved_file})
    set(problem "the output differs from ${shown_approved}")
  else()
    set(compared_with /dev/null)
    set(problem "there is no baseline ${shown_approved}")
  endif()
  # Straight to the test's output, so that every blank and line end shows as
  # the program wrote it.
  find_program(DIFF diff REQUIRED)
  execute_process(COMMAND ${DIFF} -u --label ${shown_approved} --label ${shown_unapproved}
    ${compared_with} ${unapproved_file})
  message(SEND_ERROR "${problem}; the output is in ${shown_unapproved}. After review, approve it with "
    "tools/approve.sh ${shown_unapproved}")
endif()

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
if(RUN_FILE AND EXISTS ${run_file})
  if(RUN_FILE MATCHES "\\.xml$")
    check_xml(file "${raw_file_text}")
  endif()
  if(RUN_CHECK)
    set(stderr_file ${CMAKE_CURRENT_BINARY_DIR}/check.stderr.txt)
    file(WRITE ${stderr_file} "${raw_err}")
    string(REPLACE "@FILE@" "${run_file}" check "${RUN_CHECK}")
    string(REPLACE "@STDERR@" "${stderr_file}" check "${check}")
    execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "the check of ${RUN_FILE} failed (${rc}):\n${said}")
    endif()
  endif()
endif()
