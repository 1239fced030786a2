# quort_discover_tests(<target>
#                      [TEST_PREFIX <prefix>]
#                      [EXTRA_ARGS <arg>...]
#                      [LABELS <label>...]
#                      [WORKING_DIRECTORY <dir>]
#                      [PROPERTIES <name> <value>...]
#                      [DISCOVERY_TIMEOUT <seconds>])
#
# Gives CTest one test per test case of a Quort.Test program. Each time the
# target is built, the program lists its cases (--list_tests, with the
# EXTRA_ARGS) and CTest then has a test named <prefix><path> per case, which
# runs the program with --filter=<path> and the EXTRA_ARGS, in
# WORKING_DIRECTORY (default: the current binary directory). A disabled case
# gets the DISABLED property, the case's labels and LABELS become the test's
# LABELS, and a case's time limit becomes the test's TIMEOUT with a margin,
# so that the program's own time-out report comes first. PROPERTIES are set
# on every test. The listing may take DISCOVERY_TIMEOUT seconds (default 10).
#
# Run with cmake -P, the same file does the discovery after a build: it
# reads the settings the function wrote and writes the tests file.

# A bracket argument holding the text exactly, whatever it contains.
function(_quort_bracket var text)
  set(equals "=")
  string(FIND "${text}" "]${equals}]" clash)
  while(NOT clash EQUAL -1)
    string(APPEND equals "=")
    string(FIND "${text}" "]${equals}]" clash)
  endwhile()
  set(${var} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

# The elements of a list, each as a bracket argument, separated by blanks.
function(_quort_bracket_list var)
  set(arguments "")
  foreach(element IN LISTS ARGN)
    _quort_bracket(quoted "${element}")
    string(APPEND arguments " ${quoted}")
  endforeach()
  set(${var} "${arguments}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set_property(GLOBAL PROPERTY QUORT_DISCOVER_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

  function(quort_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;WORKING_DIRECTORY;DISCOVERY_TIMEOUT"
      "EXTRA_ARGS;LABELS;PROPERTIES")
    if(arg_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "quort_discover_tests(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARGET ${target})
      message(FATAL_ERROR "quort_discover_tests: ${target} is not a target")
    endif()
    if(NOT arg_WORKING_DIRECTORY)
      set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    if(NOT arg_DISCOVERY_TIMEOUT)
      set(arg_DISCOVERY_TIMEOUT 10)
    endif()

    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_quort")
    set(settings_file "${base}_settings.cmake")
    set(tests_file "${base}_tests.cmake")
    set(include_file "${base}_include.cmake")

    set(settings "")
    foreach(name TEST_PREFIX EXTRA_ARGS LABELS WORKING_DIRECTORY PROPERTIES DISCOVERY_TIMEOUT)
      _quort_bracket(value "${arg_${name}}")
      string(APPEND settings "set(${name} ${value})\n")
    endforeach()
    file(WRITE "${settings_file}" "${settings}")

    get_property(script GLOBAL PROPERTY QUORT_DISCOVER_TESTS_SCRIPT)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_COMMAND}"
        "-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>"
        "-DSETTINGS_FILE=${settings_file}"
        "-DTESTS_FILE=${tests_file}"
        -P "${script}"
      BYPRODUCTS "${tests_file}"
      COMMENT "Discovering the test cases of ${target}"
      VERBATIM)

    _quort_bracket(quoted_tests_file "${tests_file}")
    _quort_bracket(not_built "${target}_NOT_BUILT")
    file(WRITE "${include_file}"
      "if(EXISTS ${quoted_tests_file})\n"
      "  include(${quoted_tests_file})\n"
      "else()\n"
      "  add_test(${not_built} ${not_built})\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  endfunction()
  return()
endif()

# Discovery, after a build of the program.
cmake_policy(VERSION 3.16)
foreach(var TEST_EXECUTABLE SETTINGS_FILE TESTS_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "quort_discover_tests: ${var} is not set")
  endif()
endforeach()
include("${SETTINGS_FILE}")

# A selection in the build's environment must not narrow the listing.
foreach(var QUORT_TEST_FILTER QUORT_TEST_LIST_TESTS TEST_TOTAL_SHARDS TEST_SHARD_INDEX TEST_SHARD_STATUS_FILE)
  unset(ENV{${var}})
endforeach()

file(REMOVE "${TESTS_FILE}")
execute_process(COMMAND "${TEST_EXECUTABLE}" --list_tests ${EXTRA_ARGS}
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "Listing the test cases of ${TEST_EXECUTABLE} failed (${code}):\n${errors}")
endif()

_quort_bracket(executable "${TEST_EXECUTABLE}")
_quort_bracket_list(extra_args ${EXTRA_ARGS})
_quort_bracket(working_directory "${WORKING_DIRECTORY}")
_quort_bracket_list(properties ${PROPERTIES})

# The listing is read line by line with string(FIND), never as a list, so
# that paths keep their semicolons and brackets.
set(tests "")
while(NOT listing STREQUAL "")
  string(FIND "${listing}" "\n" end)
  if(end EQUAL -1)
    set(line "${listing}")
    set(listing "")
  else()
    string(SUBSTRING "${listing}" 0 ${end} line)
    math(EXPR rest "${end} + 1")
    string(SUBSTRING "${listing}" ${rest} -1 listing)
  endif()
  if(line STREQUAL "")
    continue()
  endif()

  string(FIND "${line}" "\t" tab)
  set(attributes "")
  set(path "${line}")
  if(NOT tab EQUAL -1)
    string(SUBSTRING "${line}" 0 ${tab} path)
    math(EXPR after "${tab} + 1")
    string(SUBSTRING "${line}" ${after} -1 attributes)
  endif()

  set(disabled FALSE)
  set(labels ${LABELS})
  set(timeout "")
  string(REPLACE " " ";" attribute_list "${attributes}")
  foreach(attribute IN LISTS attribute_list)
    if(attribute STREQUAL "disabled")
      set(disabled TRUE)
    elseif(attribute MATCHES "^label:(.*)$")
      list(APPEND labels "${CMAKE_MATCH_1}")
    elseif(attribute MATCHES "^timeout:([0-9]+)$")
      # The margin lets the program report its own time-out first.
      math(EXPR timeout "${CMAKE_MATCH_1} + 10")
    endif()
  endforeach()

  _quort_bracket(name "${TEST_PREFIX}${path}")
  _quort_bracket(filter "--filter=${path}")
  string(APPEND tests "add_test(${name} ${executable} ${filter}${extra_args})\n")
  string(APPEND tests "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${working_directory}")
  if(disabled)
    string(APPEND tests " DISABLED TRUE")
  endif()
  if(labels)
    _quort_bracket(quoted_labels "${labels}")
    string(APPEND tests " LABELS ${quoted_labels}")
  endif()
  if(timeout)
    string(APPEND tests " TIMEOUT ${timeout}")
  endif()
  string(APPEND tests "${properties})\n")
endwhile()
file(WRITE "${TESTS_FILE}" "${tests}")
