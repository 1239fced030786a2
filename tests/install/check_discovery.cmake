# A project outside the tree that finds the installed package and hands its
# cases to CTest with quort_discover_tests: ctest there must see one test per
# case, with its labels, properties, time limit and place in the source
# (DEF_SOURCE_LINE, file:line, for a registered case), pass exactly the cases
# that pass, and see a case added to the program after the next build.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

# The project is copied, so that a case can be added to it.
set(source ${DISCOVERY_BUILD}/source)
set(build ${DISCOVERY_BUILD}/build)
file(REMOVE_RECURSE ${DISCOVERY_BUILD})
file(COPY ${DISCOVERY_SOURCE}/ DESTINATION ${source})
run(${CMAKE_COMMAND} -S ${source} -B ${build} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
run(${CMAKE_COMMAND} --build ${build})

# Names one by one rather than as a list: one holds a semicolon.
set(expected_0 cases.suite/passes)
set(expected_1 cases.suite/fails)
set(expected_2 cases.suite/limited)
set(expected_3 [[cases.odd name; with [brackets] "quotes" 'single' $HOME\, a\\b]])
set(expected_4 cases.labelled)
set(expected_5 cases.switched_off)
set(expected_added cases.added)

read_tests(${build} 6)
# CTest's JSON leaves DEF_SOURCE_LINE out, so the tests are read as CTest
# reads them, by commands of this script's own that keep the property of
# each test.
function(add_test)
endfunction()
function(set_tests_properties name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEF_SOURCE_LINE" "")
  set_property(GLOBAL PROPERTY "DEF_SOURCE_LINE of ${name}" "${arg_DEF_SOURCE_LINE}")
endfunction()
include(${build}/CTestTestfile.cmake)
foreach(i RANGE 5)
  string(JSON name GET "${json}" tests ${i} name)
  if(NOT name STREQUAL expected_${i})
    message(FATAL_ERROR "test ${i} is named [${name}] instead of [${expected_${i}}]")
  endif()
  string(JSON filter GET "${json}" tests ${i} command 1)
  string(JSON skips GET "${json}" tests ${i} command 2)
  string(JSON extra GET "${json}" tests ${i} command 3)
  string(SUBSTRING "${name}" 6 -1 path)
  if(NOT filter STREQUAL "--filter=${path}" OR NOT skips STREQUAL "--ctest_skips=yes"
     OR NOT extra STREQUAL "--log_level=test_suite")
    message(FATAL_ERROR "test [${name}] runs the program with [${filter}] [${skips}] [${extra}]")
  endif()

  test_property(labels ${i} LABELS)
  test_property(environment ${i} ENVIRONMENT)
  test_property(timeout ${i} TIMEOUT)
  test_property(disabled ${i} DISABLED)
  get_property(source_line GLOBAL PROPERTY "DEF_SOURCE_LINE of ${name}")
  set(expected_labels consumer)
  set(expected_timeout "")
  set(expected_disabled "")
  # The cases built by their constructor have no place; the registered ones
  # that of their macro.
  set(expected_source "")
  if(i EQUAL 2)
    set(expected_timeout 15.0)
  elseif(i EQUAL 4)
    # CTest keeps the labels sorted.
    set(expected_labels consumer,db,fast)
    set(expected_source ${source}/cases.cpp:42)
  elseif(i EQUAL 5)
    set(expected_disabled ON)
    set(expected_source ${source}/cases.cpp:44)
  endif()
  if(NOT labels STREQUAL expected_labels OR NOT environment STREQUAL "QUORT_DISCOVERY=1"
     OR NOT timeout STREQUAL expected_timeout OR NOT disabled STREQUAL expected_disabled
     OR NOT source_line STREQUAL expected_source)
    message(FATAL_ERROR "test [${name}] has the labels [${labels}], the environment [${environment}], "
      "the time limit [${timeout}], DISABLED [${disabled}] and DEF_SOURCE_LINE [${source_line}]")
  endif()
endforeach()

# Every test runs its one case: only the failing case fails, and the
# disabled one does not run.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --output-on-failure
  WORKING_DIRECTORY ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(STRINGS ${build}/Testing/Temporary/LastTestsFailed.log failed)
if(code EQUAL 0 OR NOT failed MATCHES "^[0-9]+:cases\\.suite/fails$")
  message(FATAL_ERROR "ctest should fail cases.suite/fails alone; it failed [${failed}]:\n${out}")
endif()
if(NOT out MATCHES "cases\\.switched_off [.]+[*]+Not Run \\(Disabled\\)")
  message(FATAL_ERROR "ctest ran the disabled case:\n${out}")
endif()
string(REGEX MATCHALL "Running [0-9]+ test cases?\\.\\.\\." runs "${out}")
if(NOT runs STREQUAL "Running 1 test case...")
  message(FATAL_ERROR "the failing test ran more than its case:\n${out}")
endif()

# The listing follows every build, without configuring again.
file(READ ${source}/cases.cpp cases)
string(REPLACE [[master->add(suite);]] [[master->add(suite); master->add(make_case("added", &passes));]]
  cases "${cases}")
file(WRITE ${source}/cases.cpp "${cases}")
run(${CMAKE_COMMAND} --build ${build})
read_tests(${build} 7)
string(JSON name GET "${json}" tests 3 name)
if(NOT name STREQUAL expected_added)
  message(FATAL_ERROR "after the rebuild, test 3 is named [${name}] instead of [${expected_added}]")
endif()
