# quort_discover_tests(<target>
#                      [TEST_PREFIX <prefix>]
#                      [TEST_SUFFIX <suffix>]
#                      [TEST_LIST <variable>]
#                      [EXTRA_ARGS <arg>...]
#                      [LABELS <label>...]
#                      [WORKING_DIRECTORY <dir>]
#                      [PROPERTIES <name> <value>...]
#                      [JUNIT_OUTPUT_DIR <dir>]
#                      [DISCOVERY_TIMEOUT <seconds>]
#                      [DISCOVERY_MODE POST_BUILD|PRE_TEST])
#
# Gives CTest one test per test case of a Quort.Test program. The program
# lists its cases (--list_tests=json, with the EXTRA_ARGS) and CTest then has
# a test named <prefix><path><suffix> per case, which runs the program with
# --filter=<path> and the EXTRA_ARGS, in WORKING_DIRECTORY (default: the
# current binary directory). A disabled case gets the DISABLED property, the
# case's labels and LABELS become the test's LABELS, a case's time limit
# becomes the test's TIMEOUT with a margin, so that the program's own
# time-out report comes first, and the file and line where the case was
# registered, when the program knows them, become its DEF_SOURCE_LINE,
# file:line, with which IDEs open a test's source. PROPERTIES are set on
# every test. With JUNIT_OUTPUT_DIR (relative to the current binary
# directory), each test writes its JUnit file there, named after the test
# with every byte but letters, digits and ._+- as %XX, its code in hex, so
# that no two tests share a file (see _quort_junit_file). Each test runs
# with --ctest_skips=yes, and its SKIP_REGULAR_EXPRESSION matches the line
# that option prints for the case when it was skipped. TEST_LIST names
# the variable that holds the tests' names in CTest (default:
# <target>_TESTS), for a test include file of the project's own that comes
# after. The listing may take DISCOVERY_TIMEOUT seconds (default 10).
#
# POST_BUILD, the default unless CMAKE_QUORT_DISCOVER_TESTS_DISCOVERY_MODE
# says otherwise, lists the cases after every build of the target; PRE_TEST
# when CTest reads its tests, whenever the program is newer than its list,
# so that a build never runs the program (cross-compiled programs). The
# target's CROSSCOMPILING_EMULATOR runs the program, both for the listing
# and for the tests. A target may have any number of these calls.
#
# Run with cmake -P, the same file does the discovery: it reads the settings
# the function wrote and writes the tests file.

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
    cmake_parse_arguments(PARSE_ARGV 1 arg ""
      "TEST_PREFIX;TEST_SUFFIX;TEST_LIST;WORKING_DIRECTORY;JUNIT_OUTPUT_DIR;DISCOVERY_TIMEOUT;DISCOVERY_MODE"
      "EXTRA_ARGS;LABELS;PROPERTIES")
    if(arg_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "quort_discover_tests(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARGET ${target})
      message(FATAL_ERROR "quort_discover_tests: ${target} is not a target")
    endif()
    if(NOT arg_DISCOVERY_MODE)
      set(arg_DISCOVERY_MODE "${CMAKE_QUORT_DISCOVER_TESTS_DISCOVERY_MODE}")
    endif()
    if(NOT arg_DISCOVERY_MODE)
      set(arg_DISCOVERY_MODE POST_BUILD)
    endif()
    if(NOT arg_DISCOVERY_MODE MATCHES "^(POST_BUILD|PRE_TEST)$")
      message(FATAL_ERROR "quort_discover_tests(${target}): DISCOVERY_MODE is POST_BUILD or PRE_TEST, "
        "not ${arg_DISCOVERY_MODE}")
    endif()
    if(NOT arg_WORKING_DIRECTORY)
      set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    if(NOT arg_DISCOVERY_TIMEOUT)
      set(arg_DISCOVERY_TIMEOUT 10)
    endif()
    if(NOT arg_TEST_LIST)
      set(arg_TEST_LIST ${target}_TESTS)
    endif()
    # The calls that share a JUnit directory after the first one mark their
    # files with their rank among them, since their tests can have the names
    # of an earlier call's.
    set(arg_JUNIT_CALL "")
    if(arg_JUNIT_OUTPUT_DIR)
      get_filename_component(arg_JUNIT_OUTPUT_DIR "${arg_JUNIT_OUTPUT_DIR}" ABSOLUTE
        BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
      get_property(junit_calls GLOBAL PROPERTY "QUORT_DISCOVER_TESTS_JUNIT ${arg_JUNIT_OUTPUT_DIR}")
      math(EXPR junit_calls "${junit_calls} + 1")
      set_property(GLOBAL PROPERTY "QUORT_DISCOVER_TESTS_JUNIT ${arg_JUNIT_OUTPUT_DIR}" ${junit_calls})
      if(junit_calls GREATER 1)
        set(arg_JUNIT_CALL "@${junit_calls}")
      endif()
    endif()
    get_property(arg_EMULATOR TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)

    # Each call has files of its own, so that calls on one target add up.
    get_property(calls TARGET ${target} PROPERTY QUORT_DISCOVER_TESTS_CALLS)
    math(EXPR calls "${calls} + 1")
    set_property(TARGET ${target} PROPERTY QUORT_DISCOVER_TESTS_CALLS ${calls})
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_quort")
    set(not_built "${target}_NOT_BUILT")
    if(calls GREATER 1)
      string(APPEND base "_${calls}")
      string(APPEND not_built "_${calls}")
    endif()
    set(settings_file "${base}_settings.cmake")

    # Written only when it changes: under PRE_TEST, a newer file makes CTest
    # list the cases again.
    set(settings "")
    foreach(name TEST_PREFIX TEST_SUFFIX TEST_LIST EXTRA_ARGS LABELS WORKING_DIRECTORY PROPERTIES
        JUNIT_OUTPUT_DIR JUNIT_CALL DISCOVERY_TIMEOUT EMULATOR)
      _quort_bracket(value "${arg_${name}}")
      string(APPEND settings "set(${name} ${value})\n")
    endforeach()
    set(old_settings "")
    if(EXISTS "${settings_file}")
      file(READ "${settings_file}" old_settings)
    endif()
    if(NOT old_settings STREQUAL settings)
      file(WRITE "${settings_file}" "${settings}")
    endif()

    # A multi-configuration generator lists the cases of each configuration
    # apart, and CTest reads those of the configuration it tests.
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(multi_config)
      set(config_suffix "-$<CONFIG>")
    else()
      set(config_suffix "")
    endif()
    set(tests_file "${base}_tests${config_suffix}.cmake")
    set(include_file "${base}_include${config_suffix}.cmake")

    get_property(script GLOBAL PROPERTY QUORT_DISCOVER_TESTS_SCRIPT)
    set(discover
      "${CMAKE_COMMAND}" "-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>" "-DSETTINGS_FILE=${settings_file}"
      "-DTESTS_FILE=${tests_file}" -P "${script}")

    _quort_bracket(q_executable "$<TARGET_FILE:${target}>")
    _quort_bracket(q_tests_file "${tests_file}")
    _quort_bracket(q_settings_file "${settings_file}")
    _quort_bracket(q_not_built "${not_built}")
    if(arg_DISCOVERY_MODE STREQUAL "POST_BUILD")
      set(byproducts "")
      if(NOT multi_config)
        set(byproducts BYPRODUCTS "${tests_file}")
      endif()
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${discover}
        ${byproducts}
        COMMENT "Discovering the test cases of ${target}"
        VERBATIM)
      string(CONCAT include_text
        "if(EXISTS ${q_tests_file})\n"
        "  include(${q_tests_file})\n"
        "else()\n"
        "  add_test(${q_not_built} ${q_not_built})\n"
        "endif()\n")
    else()
      _quort_bracket_list(q_discover ${discover})
      string(CONCAT include_text
        "if(NOT EXISTS ${q_executable})\n"
        "  add_test(${q_not_built} ${q_not_built})\n"
        "  return()\n"
        "endif()\n"
        "if(NOT EXISTS ${q_tests_file} OR ${q_executable} IS_NEWER_THAN ${q_tests_file}\n"
        "   OR ${q_settings_file} IS_NEWER_THAN ${q_tests_file})\n"
        "  execute_process(COMMAND${q_discover} RESULT_VARIABLE quort_code ERROR_VARIABLE quort_errors)\n"
        "  if(NOT quort_code STREQUAL \"0\")\n"
        "    message(FATAL_ERROR \"\${quort_errors}\")\n"
        "  endif()\n"
        "endif()\n"
        "include(${q_tests_file})\n")
    endif()
    file(GENERATE OUTPUT "${include_file}" CONTENT "${include_text}")

    if(multi_config)
      _quort_bracket(q_base "${base}")
      set(include_file "${base}_include.cmake")
      file(WRITE "${include_file}"
        "set(quort_base ${q_base})\n"
        "if(EXISTS \"\${quort_base}_include-\${CTEST_CONFIGURATION_TYPE}.cmake\")\n"
        "  include(\"\${quort_base}_include-\${CTEST_CONFIGURATION_TYPE}.cmake\")\n"
        "else()\n"
        "  add_test(${q_not_built} ${q_not_built})\n"
        "endif()\n")
    endif()
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  endfunction()
  return()
endif()

# Discovery: list the program's cases and write a test for each.
cmake_policy(VERSION 3.16)
foreach(var TEST_EXECUTABLE SETTINGS_FILE TESTS_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "quort_discover_tests: ${var} is not set")
  endif()
endforeach()
include("${SETTINGS_FILE}")

# A selection in the build's environment must not narrow the listing.
foreach(var QUORT_TEST_FILTER QUORT_TEST_LIST_TESTS TESTBRIDGE_TEST_ONLY TEST_TOTAL_SHARDS TEST_SHARD_INDEX
    TEST_SHARD_STATUS_FILE)
  unset(ENV{${var}})
endforeach()

file(REMOVE "${TESTS_FILE}")
execute_process(COMMAND ${EMULATOR} "${TEST_EXECUTABLE}" --list_tests=json ${EXTRA_ARGS}
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "Listing the test cases of ${TEST_EXECUTABLE} failed (${code}):\n${errors}")
endif()
if(JUNIT_OUTPUT_DIR)
  file(MAKE_DIRECTORY "${JUNIT_OUTPUT_DIR}")
endif()

# Everything is written as quoted arguments: a backslash, a double quote and
# a dollar sign take a backslash. The macros of the loop below take the names
# of variables, never their texts, which a macro would evaluate again; they
# are macros for speed.
macro(_quort_quote var source)
  string(REPLACE "\\" "\\\\" ${var} "${${source}}")
  string(REPLACE "\"" "\\\"" ${var} "${${var}}")
  string(REPLACE "$" "\\$" ${var} "${${var}}")
  set(${var} "\"${${var}}\"")
endmacro()

# The quoted arguments of a list, each after a blank.
function(_quort_quote_list var)
  set(arguments "")
  foreach(argument IN LISTS ARGN)
    _quort_quote(quoted argument)
    string(APPEND arguments " ${quoted}")
  endforeach()
  set(${var} "${arguments}" PARENT_SCOPE)
endfunction()

_quort_quote_list(command ${EMULATOR} "${TEST_EXECUTABLE}")
_quort_quote_list(extra_args ${EXTRA_ARGS})
_quort_quote_list(common_properties WORKING_DIRECTORY "${WORKING_DIRECTORY}")
_quort_quote_list(properties ${PROPERTIES})
set(option_labels "")
foreach(label IN LISTS LABELS)
  string(REPLACE ";" "\\;" label "${label}")
  list(APPEND option_labels "${label}")
endforeach()

# The JSON listing writes a case per line; it becomes a list of its lines,
# which keeps the time linear in the number of cases. So that a semicolon, a
# bracket or a backslash of a path or a label does not split or join
# elements, those characters (and the @ that marks them) are encoded first.
# Then an escaped backslash becomes @B and an escaped quote @q, which leaves
# a quote only where a string starts or ends: a line is read by one regular
# expression, and each string decoded as it is taken.
string(REPLACE "@" "@a" listing "${listing}")
string(REPLACE "\\" "@b" listing "${listing}")
string(REPLACE ";" "@s" listing "${listing}")
string(REPLACE "[" "@o" listing "${listing}")
string(REPLACE "]" "@c" listing "${listing}")
string(REPLACE "@b@b" "@B" listing "${listing}")
string(REPLACE "@b\"" "@q" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(string_pattern "\"[^\"]*\"")
set(case_pattern "^{\"path\": \"([^\"]*)\", \"suite\": ${string_pattern}, \"name\": ${string_pattern}, ")
string(APPEND case_pattern "\"file\": (null|${string_pattern}), \"line\": (null|[0-9]+), \"labels\": @o(.*)@c, ")
# A data case's sample and a typed case's type may follow.
string(APPEND case_pattern "\"timeout\": (null|[0-9]+), \"disabled\": (true|false)")
string(APPEND case_pattern "(, \"(sample|type)\": ${string_pattern})?},?$")
string(ASCII 8 backspace)
string(ASCII 12 form_feed)
# The escapes the listing writes besides \\ and \": \b, \f, \n, \r, \t,
# and \u00hh for the byte hh; a NUL, which CMake cannot hold, stays \u0000.
macro(_quort_decode var)
  if(${var} MATCHES "@b")
    string(REPLACE "@bu0000" "@Bu0000" ${var} "${${var}}")
    string(REPLACE "@bb" "${backspace}" ${var} "${${var}}")
    string(REPLACE "@bf" "${form_feed}" ${var} "${${var}}")
    string(REPLACE "@bn" "\n" ${var} "${${var}}")
    string(REPLACE "@br" "\r" ${var} "${${var}}")
    string(REPLACE "@bt" "\t" ${var} "${${var}}")
    while(${var} MATCHES "@bu00([0-9a-f][0-9a-f])")
      math(EXPR _quort_code "0x${CMAKE_MATCH_1}")
      string(ASCII ${_quort_code} _quort_byte)
      string(REPLACE "@bu00${CMAKE_MATCH_1}" "${_quort_byte}" ${var} "${${var}}")
    endwhile()
  endif()
  string(REPLACE "@q" "\"" ${var} "${${var}}")
  string(REPLACE "@B" "@b" ${var} "${${var}}")
  string(REPLACE "@c" "]" ${var} "${${var}}")
  string(REPLACE "@o" "[" ${var} "${${var}}")
  string(REPLACE "@s" ";" ${var} "${${var}}")
  string(REPLACE "@b" "\\" ${var} "${${var}}")
  string(REPLACE "@a" "@" ${var} "${${var}}")
endmacro()

# Every byte from 1 to 255, at the index of its code less one.
set(codes "")
foreach(code RANGE 1 255)
  list(APPEND codes ${code})
endforeach()
string(ASCII ${codes} _quort_bytes)

# The JUnit file of the test named by the variable <name>: the name with
# every byte but letters, digits and ._+- written as %XX, so that two names
# never give one file; one longer than 200 bytes so written keeps its first
# 166 and ends in %% and the name's MD5, which no whole name holds. A name
# that an earlier test of the call had, letter case aside (for the file
# systems that ignore it), gets ~2, ~3, ..., and a call not the first on the
# directory its rank, @2, @3, ...: no name so written holds @ or ~.
# The bytes that would split, join or escape list elements are done first.
macro(_quort_junit_file var name)
  set(${var} "${${name}}")
  if(${var} MATCHES "[^A-Za-z0-9._+-]")
    string(REPLACE "%" "%25" ${var} "${${var}}")
    string(REPLACE "/" "%2F" ${var} "${${var}}")
    string(REPLACE ";" "%3B" ${var} "${${var}}")
    string(REPLACE "[" "%5B" ${var} "${${var}}")
    string(REPLACE "]" "%5D" ${var} "${${var}}")
    string(REPLACE "\\" "%5C" ${var} "${${var}}")
    string(REGEX MATCHALL "[^A-Za-z0-9._+%-]" _quort_odd "${${var}}")
    list(REMOVE_DUPLICATES _quort_odd)
    # A byte's code plus 256 has three hex digits, the last two its own.
    foreach(_quort_byte IN LISTS _quort_odd)
      string(FIND "${_quort_bytes}" "${_quort_byte}" _quort_code)
      math(EXPR _quort_code "${_quort_code} + 257" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${_quort_code}" 3 2 _quort_code)
      string(TOUPPER "${_quort_code}" _quort_code)
      string(REPLACE "${_quort_byte}" "%${_quort_code}" ${var} "${${var}}")
    endforeach()
  endif()
  string(LENGTH "${${var}}" _quort_length)
  if(_quort_length GREATER 200)
    string(SUBSTRING "${${var}}" 0 166 ${var})
    string(MD5 _quort_md5 "${${name}}")
    string(APPEND ${var} "%%${_quort_md5}")
  endif()
  string(REPLACE "%" "/" _quort_key "${${var}}")
  string(TOLOWER "${_quort_key}" _quort_key)
  if(DEFINED "_quort_junit_${_quort_key}")
    math(EXPR "_quort_junit_${_quort_key}" "${_quort_junit_${_quort_key}} + 1")
    string(APPEND ${var} "~${_quort_junit_${_quort_key}}")
  else()
    set("_quort_junit_${_quort_key}" 1)
  endif()
  string(APPEND ${var} "${JUNIT_CALL}")
endmacro()

# The tests go to the file a block at a time, never as one growing text.
set(partial "${TESTS_FILE}.partial")
_quort_quote(list_name TEST_LIST)
file(WRITE "${partial}" "set(${list_name} \"\")\n")
set(block "")
set(block_names "")
set(block_size 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^{\"path\": ")
    continue()
  endif()
  if(NOT line MATCHES "${case_pattern}")
    _quort_decode(line)
    message(FATAL_ERROR "Cannot read this line of the listing of ${TEST_EXECUTABLE}:\n${line}")
  endif()
  set(path "${CMAKE_MATCH_1}")
  set(source_file "${CMAKE_MATCH_2}")
  set(source_line "${CMAKE_MATCH_3}")
  set(case_labels "${CMAKE_MATCH_4}")
  set(timeout "${CMAKE_MATCH_5}")
  set(disabled "${CMAKE_MATCH_6}")
  _quort_decode(path)

  if(timeout STREQUAL "null")
    set(timeout "")
  else()
    # The margin lets the program report its own time-out first.
    math(EXPR timeout "${timeout} + 10")
  endif()
  set(labels "${option_labels}")
  if(NOT case_labels STREQUAL "")
    # "a", "b": no string holds a quote any more.
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" case_labels "${case_labels}")
    string(REPLACE "\", \"" ";" case_labels "${case_labels}")
    foreach(label IN LISTS case_labels)
      _quort_decode(label)
      string(REPLACE ";" "\\;" label "${label}")
      list(APPEND labels "${label}")
    endforeach()
  endif()
  # Where the case was registered, file:line, when the listing knows it.
  set(source "")
  if(NOT source_file STREQUAL "null" AND NOT source_line STREQUAL "null")
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" source_file "${source_file}")
    _quort_decode(source_file)
    set(source "${source_file}:${source_line}")
  endif()

  set(name "${TEST_PREFIX}${path}${TEST_SUFFIX}")
  _quort_quote(q_name name)
  set(filter "--filter=${path}")
  _quort_quote(q_filter filter)
  set(junit "")
  if(JUNIT_OUTPUT_DIR)
    _quort_junit_file(file_name name)
    set(junit "--junit=${JUNIT_OUTPUT_DIR}/${file_name}.xml")
    _quort_quote(junit junit)
    set(junit " ${junit}")
  endif()
  # The line that --ctest_skips=yes prints when the case ended skipped, the
  # path's bytes that mean something in a regular expression after a \.
  string(REGEX REPLACE "([][.*+?|()^$\\])" "\\\\\\1" skip "${path}")
  string(REPLACE ";" "\\;" skip "Quort\\.Test: test case \"${skip}\" was skipped")
  _quort_quote(q_skip skip)

  string(APPEND block "add_test(${q_name}${command} ${q_filter}${junit} --ctest_skips=yes${extra_args})\n"
    "set_tests_properties(${q_name} PROPERTIES${common_properties} SKIP_REGULAR_EXPRESSION ${q_skip}")
  if(disabled)
    string(APPEND block " DISABLED TRUE")
  endif()
  if(NOT source STREQUAL "")
    _quort_quote(q_source source)
    string(APPEND block " DEF_SOURCE_LINE ${q_source}")
  endif()
  if(NOT labels STREQUAL "")
    _quort_quote(q_labels labels)
    string(APPEND block " LABELS ${q_labels}")
  endif()
  if(NOT timeout STREQUAL "")
    string(APPEND block " TIMEOUT ${timeout}")
  endif()
  string(APPEND block "${properties})\n")
  string(REPLACE ";" "\\;" listed "${name}")
  _quort_quote(q_listed listed)
  string(APPEND block_names " ${q_listed}")

  math(EXPR block_size "${block_size} + 1")
  if(block_size EQUAL 100)
    file(APPEND "${partial}" "${block}list(APPEND ${list_name}${block_names})\n")
    set(block "")
    set(block_names "")
    set(block_size 0)
  endif()
endforeach()
if(block_size GREATER 0)
  file(APPEND "${partial}" "${block}list(APPEND ${list_name}${block_names})\n")
endif()
file(RENAME "${partial}" "${TESTS_FILE}")
