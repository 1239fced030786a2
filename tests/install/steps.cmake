# Shared by the scripts of this folder, which run with -P and get from their
# test: CXX, CXX_STANDARD, GENERATOR and SANITIZE, the build under test's
# compiler, language standard, generator and sanitizers.

# run(<command>...) runs one step and stops the script, showing the step's
# output, unless it exits with 0, or with <code> for run(EXIT <code> ...).
# The step's standard output and error, together, are left in run_output.
function(run)
  set(command ${ARGN})
  set(expected 0)
  if(ARGV0 STREQUAL "EXIT")
    set(expected ${ARGV1})
    list(REMOVE_AT command 0 1)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL expected)
    message(FATAL_ERROR "exit ${rc} instead of ${expected}: ${command}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# A sanitized library needs the sanitizer runtime in what links it too.
set(sanitize_flags)
if(SANITIZE)
  set(sanitize_flags -fsanitize=${SANITIZE})
endif()

# The flags that configure a project the way the build under test was.
set(project_flags -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_STANDARD=${CXX_STANDARD})
if(SANITIZE)
  list(APPEND project_flags -DCMAKE_CXX_FLAGS=${sanitize_flags} -DCMAKE_EXE_LINKER_FLAGS=${sanitize_flags})
endif()

# Fails unless <program>'s symbol table, where the crash stack finds the
# program's functions, defines init_unit_test_suite, a function of the
# program's own (or of the archive it linked), and its dynamic symbol table,
# which only exporting every symbol would grow, leaves it out (unless a
# sanitizer's runtime, which may export everything, is linked).
function(check_exports program)
  find_program(NM nm REQUIRED)
  run(${NM} --defined-only ${program})
  if(NOT run_output MATCHES "init_unit_test_suite")
    message(FATAL_ERROR "${program} does not name its own functions:\n${run_output}")
  endif()
  run(${NM} -D --defined-only ${program})
  if(NOT SANITIZE AND run_output MATCHES "init_unit_test_suite")
    message(FATAL_ERROR "${program} exports its own functions:\n${run_output}")
  endif()
endfunction()

# Lists the files under <dir>, relative to it, into <var>.
function(files_under var dir)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(${var} "${files}" PARENT_SCOPE)
endfunction()

# What CTest knows of the tests of <build>, from their JSON description, into
# json; there must be <expected_count> of them.
function(read_tests build expected_count)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1
    WORKING_DIRECTORY ${build} RESULT_VARIABLE code OUTPUT_VARIABLE tests ERROR_VARIABLE errors)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed: ${errors}")
  endif()
  string(JSON count LENGTH "${tests}" tests)
  if(NOT count EQUAL expected_count)
    message(FATAL_ERROR "ctest has ${count} tests instead of ${expected_count}:\n${tests}")
  endif()
  set(json "${tests}" PARENT_SCOPE)
endfunction()

# The value of the property <name> of test <i> in json, arrays as "a,b", or empty.
function(test_property var i name)
  set(${var} "" PARENT_SCOPE)
  string(JSON count LENGTH "${json}" tests ${i} properties)
  math(EXPR last "${count} - 1")
  foreach(p RANGE ${last})
    string(JSON property GET "${json}" tests ${i} properties ${p} name)
    if(NOT property STREQUAL name)
      continue()
    endif()
    string(JSON type TYPE "${json}" tests ${i} properties ${p} value)
    if(NOT type STREQUAL "ARRAY")
      string(JSON value GET "${json}" tests ${i} properties ${p} value)
      set(${var} "${value}" PARENT_SCOPE)
      return()
    endif()
    string(JSON length LENGTH "${json}" tests ${i} properties ${p} value)
    math(EXPR last_element "${length} - 1")
    set(joined "")
    foreach(e RANGE ${last_element})
      string(JSON element GET "${json}" tests ${i} properties ${p} value ${e})
      if(e GREATER 0)
        string(APPEND joined ",")
      endif()
      string(APPEND joined "${element}")
    endforeach()
    set(${var} "${joined}" PARENT_SCOPE)
  endforeach()
endfunction()
