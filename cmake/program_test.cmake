# Whole-program tests: a real test program run as a child process, its exit
# code, standard output and standard error compared with an approved
# baseline.
#
# quort_program(NAME <target> SOURCES <files...> [LIBRARY <target>])
#   builds a test program (linked with quort::test_exec_monitor by default).
#
# quort_program_test(NAME <test> PROGRAM <target> BASELINE <run>
#                    [ARGS <args...>] [ENV <VAR=value...>] [XML_STDOUT] [XML_STDERR]
#                    [STDOUT_TO_FULL_DEVICE | STDOUT_CLOSED | TERMINAL <stdout|stderr>]
#                    [REPLACE <regex> <replacement> ...] [REPLACE_TEXT_OF <file> <marker> ...]
#                    [FILE <name> [CHECK <command...>]] [BEFORE <command...>]
#                    [LAUNCHER <command...>] [NO_MEMCHECK] [KEEP_STACKS])
#   runs the program and compares what came out with
#   baselines/<run>.approved.txt next to the program's sources. XML_STDOUT /
#   XML_STDERR also check that the stream is a well-formed XML document.
#   STDOUT_TO_FULL_DEVICE runs the program with standard output on /dev/full,
#   STDOUT_CLOSED with it closed; nothing is captured from it then.
#   TERMINAL puts the named stream on a pseudo-terminal (through script
#   from util-linux) and the other on a file; the terminal's line ends
#   ("\r\n") are read back as "\n".
#   FILE names a file the run writes, relative to its working directory; it
#   is removed before the run, and what the run wrote there is a fourth
#   section of the baseline. A name ending in ".xml" must hold a well-formed
#   XML document. CHECK is a command run after the program when the file
#   exists, which must succeed: @FILE@ in it stands for the file's path and
#   @STDERR@ for a file holding the run's standard error as written.
#   BEFORE is a command run in the working directory before the program,
#   after FILE was removed, which must succeed: an earlier run that leaves a
#   file there, for example. LAUNCHER is a command the program's whole
#   command line (the memory checker's included) is given to as its
#   arguments, to run it in surroundings of its own; it ends as the program
#   did. NO_MEMCHECK declares no memory-checked run: for a run that ends in a
#   way the checker cannot report on, by SIGKILL, or that breaks the heap on
#   purpose. KEEP_STACKS leaves the crash stacks in the output (normalisation
#   step 1 is skipped), for a run that is about the stack itself. ENV's
#   variables are the program's: the command itself is found on the test's
#   own PATH.
#
# Baseline format. Three sections (four with FILE), each opened by a marker
# line that starts with "==== " and says how many lines follow:
#
#   ==== exit code: 201
#   ==== standard output: 2 lines
#   Running 2 test cases...
#   tree.cpp(42): error in "fails": check 1 + 1 == 3 failed
#   ==== standard error: 1 line, the last without a newline
#   <TestResult><TestSuite name="Hostile" result="failed" ...></TestResult>
#   ==== file junit.xml: 3 lines
#   <?xml version="1.0" encoding="UTF-8"?>
#   ...
#
# The exit code's section is its marker alone: the number the program
# exited with, or the text CMake gives for a program killed by a signal. A
# stream's marker ends in "empty" (nothing written), "1 line", "<n> lines"
# or "not captured", and a file's in "absent" when the run wrote none. A
# stream or file whose last line has no newline gets ", the
# last without a newline", and the newline that closes that line in the file
# is not part of the output. Since lines are counted, a line of output that
# looks like a marker is just a line: any text without NUL bytes can be read
# back exactly from its section.
#
# Normalisation, the same for every run and for the file, in this order:
#   1. the stack that a fatal signal caught in a test case writes, every
#      block from a line "--- stack at signal <name> ---" through the line
#      "--- end of stack ---", is dropped whole; the stack that goes into
#      a fatal error entry of the log instead shows as <Stack>#</Stack> in
#      an XML log and as one line "    #" for its lines (four blanks before
#      each: a frame "...[0x...]", "... at file:line", "...+0x...", "0x...",
#      or a note "... repeated N times", "... deeper frames left out") in a
#      human-readable one;
#   2. REPLACE_TEXT_OF: every occurrence of the exact contents of <file>
#      becomes <marker> (for texts too long for an argument or a regex);
#   3. the absolute path of the source tree followed by "/" is dropped;
#   4. the line of a library check, "test/impl/<name>(123)" and
#      file="test/impl/<name>" line="123", becomes "#";
#   5. the testing time "; testing time: 123ms" (or "mks") is dropped, and
#      <TestingTime>123</TestingTime> shows "#";
#   6. the run's REPLACE pairs, regex and replacement, in the order given.
#
# A mismatch prints a unified diff between the baseline and the output, and
# writes the output as baselines/<run>.unapproved.txt beside the baseline (a
# missing baseline is a mismatch with an empty one). Review it, then promote
# it with tools/approve.sh. A run that matches removes its stale unapproved
# file.
#
# With QUORT_MEMCHECK on, every run is declared a second time, as the test
# memcheck.<test> labelled memcheck, under QUORT_MEMCHECK_COMMAND: it passes
# when the outputs match the same baseline and the checker reports no error.
# A file named by QUORT_MEMCHECK_SUPPRESSIONS holds the findings it is not to
# count.

set(QUORT_RUN_PROGRAM_TEST ${CMAKE_CURRENT_LIST_DIR}/run_program_test.cmake)

option(QUORT_MEMCHECK "Also run every whole-program test under the memory checker" OFF)
set(QUORT_MEMCHECK_COMMAND
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect
  --errors-for-leak-kinds=definite,indirect --num-callers=40
  CACHE STRING "Memory checker command line, without its log file option")

# JUnit files of the runs: Debian's python, whose junitparser reads them
# back against the report of the run (--report_level=detailed on standard
# error), and the replacements of what varies in them from run to run.
find_program(QUORT_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(QUORT_JUNIT_READ_BACK ${QUORT_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tests/programs/junit/check_junit.py @FILE@ @STDERR@)
set(QUORT_JUNIT_VARYING
  " time=\"[0-9]+\\.[0-9]+\"" " time=\"#\""
  " timestamp=\"[^\"]*\"" " timestamp=\"#\""
  " hostname=\"[^\"]*\"" " hostname=\"#\"")

function(quort_program)
  cmake_parse_arguments(P "" "NAME;LIBRARY" "SOURCES" ${ARGN})
  if(NOT P_LIBRARY)
    set(P_LIBRARY quort::test_exec_monitor)
  endif()
  add_executable(${P_NAME} ${P_SOURCES})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBRARY})
  quort_enable_warnings(${P_NAME})
endfunction()

function(quort_program_test)
  cmake_parse_arguments(P "XML_STDOUT;XML_STDERR;STDOUT_TO_FULL_DEVICE;STDOUT_CLOSED;NO_MEMCHECK;KEEP_STACKS"
    "NAME;PROGRAM;BASELINE;FILE;TERMINAL" "ARGS;ENV;REPLACE;REPLACE_TEXT_OF;CHECK;BEFORE;LAUNCHER" ${ARGN})
  foreach(required NAME PROGRAM BASELINE)
    if(NOT P_${required})
      message(FATAL_ERROR "quort_program_test: ${required} is missing")
    endif()
  endforeach()
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quort_program_test(${P_NAME}): unknown arguments ${P_UNPARSED_ARGUMENTS}")
  endif()
  set(stdout capture)
  if(P_STDOUT_TO_FULL_DEVICE)
    set(stdout full)
  elseif(P_STDOUT_CLOSED)
    set(stdout closed)
  endif()
  string(REPLACE ";" "\\;" args "${P_ARGS}")
  string(REPLACE ";" "\\;" env "${P_ENV}")
  string(REPLACE ";" "\\;" replace "${P_REPLACE}")
  string(REPLACE ";" "\\;" replace_text_of "${P_REPLACE_TEXT_OF}")
  string(REPLACE ";" "\\;" check "${P_CHECK}")
  string(REPLACE ";" "\\;" before "${P_BEFORE}")
  string(REPLACE ";" "\\;" launcher "${P_LAUNCHER}")

  set(memcheck "${QUORT_MEMCHECK_COMMAND}")
  if(QUORT_MEMCHECK_SUPPRESSIONS)
    list(APPEND memcheck --suppressions=${QUORT_MEMCHECK_SUPPRESSIONS})
  endif()
  string(REPLACE ";" "\\;" memcheck "${memcheck}")

  set(variants program)
  if(QUORT_MEMCHECK AND NOT P_NO_MEMCHECK)
    list(APPEND variants memcheck)
  endif()
  foreach(variant ${variants})
    set(wrapper)
    if(variant STREQUAL "memcheck")
      set(wrapper "${memcheck}")
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${variant}.${P_NAME}.work)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${variant}.${P_NAME}
      COMMAND ${CMAKE_COMMAND}
        -DPROGRAM=$<TARGET_FILE:${P_PROGRAM}>
        -DARGS=${args}
        -DENV=${env}
        -DREPLACE=${replace}
        -DREPLACE_TEXT_OF=${replace_text_of}
        -DWRAPPER=${wrapper}
        -DLAUNCHER=${launcher}
        -DBEFORE=${before}
        -DSTDOUT=${stdout}
        -DBASELINE=${CMAKE_CURRENT_SOURCE_DIR}/baselines/${P_BASELINE}
        -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
        -DXML_STDOUT=${P_XML_STDOUT}
        -DXML_STDERR=${P_XML_STDERR}
        -DRUN_FILE=${P_FILE}
        -DTERMINAL=${P_TERMINAL}
        -DRUN_CHECK=${check}
        -DKEEP_STACKS=${P_KEEP_STACKS}
        -P ${QUORT_RUN_PROGRAM_TEST}
      WORKING_DIRECTORY ${workdir})
    set_tests_properties(${variant}.${P_NAME} PROPERTIES TIMEOUT 60)
  endforeach()
  if(QUORT_MEMCHECK AND NOT P_NO_MEMCHECK)
    set_tests_properties(memcheck.${P_NAME} PROPERTIES LABELS memcheck TIMEOUT 300)
  endif()
endfunction()
