# The discovery's options, in a project outside the tree that finds the
# installed package, built with Ninja and with Makefiles: two calls on one
# target add up (TEST_SUFFIX, LABELS and PRE_TEST on the second), the names
# of TEST_LIST reach a test include file of the project's own, labels keep
# their blanks and semicolons, a program with a CROSSCOMPILING_EMULATOR is
# listed and run through it, and under ctest -j8 each test of
# JUNIT_OUTPUT_DIR writes a JUnit file of its own, read back by junitparser.
# PRE_TEST lists nothing at build time and lists again when the program
# changed.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

# The build's compiler and flags, with each generator in turn.
set(flags ${project_flags})
list(REMOVE_AT flags 0 1)

set(paths "odd\; [name] $x" passes_too suite/fails suite/labelled suite/switched_off)
set(junit_files my_tests.odd%3B%20%5Bname%5D%20%24x my_tests.passes_too my_tests.suite%2Ffails
  my_tests.suite%2Flabelled my_tests.suite%2Fswitched_off)
# The line each test's SKIP_REGULAR_EXPRESSION matches, for the case's
# path; one holds a semicolon.
set(skip_0 [[Quort\.Test: test case "odd; \[name\] \$x" was skipped]])
set(skip_1 [[Quort\.Test: test case "passes_too" was skipped]])
set(skip_2 [[Quort\.Test: test case "suite/fails" was skipped]])
set(skip_3 [[Quort\.Test: test case "suite/labelled" was skipped]])
set(skip_4 [[Quort\.Test: test case "suite/switched_off" was skipped]])
# CTest keeps labels sorted; each label is written whole, "," between them.
set(labels_3 "two words; one label,x timeout:3")
set(labels_4 "a [b]")
set(second_labels_0 "extra label")
set(second_labels_1 "extra label")
set(second_labels_2 "extra label")
set(second_labels_3 "extra label,two words; one label,x timeout:3")
set(second_labels_4 "a [b],extra label")

# Fails unless test <i> of json is named <name> and runs <command>, its
# arguments separated by "|" (some hold semicolons).
function(check_command i name command)
  string(JSON actual GET "${json}" tests ${i} name)
  string(JSON length LENGTH "${json}" tests ${i} command)
  math(EXPR last "${length} - 1")
  set(arguments "")
  foreach(a RANGE ${last})
    string(JSON argument GET "${json}" tests ${i} command ${a})
    if(a GREATER 0)
      string(APPEND arguments "|")
    endif()
    string(APPEND arguments "${argument}")
  endforeach()
  if(NOT actual STREQUAL name OR NOT arguments STREQUAL command)
    message(FATAL_ERROR "test ${i} is [${actual}] running [${arguments}] instead of [${name}] running [${command}]")
  endif()
endfunction()

# Fails unless test <i>'s property <name> is <expected>.
function(check_property i name expected)
  test_property(value ${i} ${name})
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "test ${i}'s ${name} is [${value}] instead of [${expected}]")
  endif()
endfunction()

foreach(generator Ninja "Unix Makefiles")
  set(source ${DISCOVERY_BUILD}/source)
  set(build ${DISCOVERY_BUILD}/build)
  file(REMOVE_RECURSE ${DISCOVERY_BUILD})
  file(COPY ${DISCOVERY_SOURCE}/ DESTINATION ${source})
  run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${generator} -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
  run(${CMAKE_COMMAND} --build ${build})
  file(GLOB lists RELATIVE ${build} ${build}/*_quort*_tests*.cmake)
  if(NOT lists STREQUAL "my_tests_quort_tests.cmake")
    message(FATAL_ERROR "${generator}: the build listed the cases into [${lists}]")
  endif()

  read_tests(${build} 15)
  foreach(k RANGE 4)
    list(GET paths ${k} path)
    list(GET junit_files ${k} junit)
    set(disabled "")
    if(k EQUAL 4)
      set(disabled ON)
    endif()
    set(timeout "")
    if(k EQUAL 3)
      set(timeout 15.0)
    endif()

    check_command(${k} "my_tests.${path}"
      "${build}/my_tests|--filter=${path}|--junit=${build}/junit/${junit}.xml|--ctest_skips=yes")
    check_property(${k} LABELS "${labels_${k}}")
    check_property(${k} ENVIRONMENT LISTED=1)

    math(EXPR i "${k} + 5")
    check_command(${i} "second.${path}.again" "${build}/my_tests|--filter=${path}|--ctest_skips=yes")
    check_property(${i} LABELS "${second_labels_${k}}")
    check_property(${i} ENVIRONMENT "")

    math(EXPR j "${k} + 10")
    check_command(${j} "emulated.${path}"
      "${CMAKE_COMMAND}|-E|env|QUORT_EMULATOR=1|${build}/emulated|--filter=${path}|--ctest_skips=yes")
    check_property(${j} LABELS "${labels_${k}}")

    foreach(test ${k} ${i} ${j})
      check_property(${test} DISABLED "${disabled}")
      check_property(${test} TIMEOUT "${timeout}")
      check_property(${test} SKIP_REGULAR_EXPRESSION "${skip_${k}}")
    endforeach()
  endforeach()

  # Only the failing case fails, each time it is discovered.
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -j8
    WORKING_DIRECTORY ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(STRINGS ${build}/Testing/Temporary/LastTestsFailed.log failed)
  string(REGEX REPLACE "(^|;)[0-9]+:" "\\1" failed "${failed}")
  list(SORT failed)
  if(code EQUAL 0 OR NOT failed STREQUAL "emulated.suite/fails;my_tests.suite/fails;second.suite/fails.again")
    message(FATAL_ERROR "${generator}: ctest -j8 failed [${failed}]:\n${out}")
  endif()
  run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_junit_dir.py ${build}/junit ${source}/junit_expected.txt)

  # A case added: the next build lists it after the build, and CTest lists
  # it again for the PRE_TEST discoveries.
  file(APPEND ${source}/my_tests.cpp "QUORT_AUTO_TEST_CASE(added) { passes(); }\n")
  run(${CMAKE_COMMAND} --build ${build})
  read_tests(${build} 18)
  foreach(row "5|my_tests.added" "11|second.added.again" "17|emulated.added")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 i)
    list(GET row 1 expected)
    string(JSON name GET "${json}" tests ${i} name)
    if(NOT name STREQUAL expected)
      message(FATAL_ERROR "${generator}: after the rebuild, test ${i} is [${name}] instead of [${expected}]")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${DISCOVERY_BUILD})
