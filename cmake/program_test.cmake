# Whole-program tests: a real test program run as a child process, with its
# standard output, standard error and exit code compared against files.
#
# quort_program(NAME <target> SOURCES <files...> [LIBRARY <target>])
#   builds a test program (linked with quort::test_exec_monitor by default).
#
# quort_program_test(NAME <test> PROGRAM <target> EXPECT <prefix>
#                    [ARGS <args...>] [ENV <VAR=value...>] [XML_STDOUT] [XML_STDERR]
#                    [STDOUT_TO_FULL_DEVICE | STDOUT_CLOSED] [REPLACE <regex> <replacement> ...])
#   runs the program and compares what it wrote with <prefix>.out (standard
#   output), <prefix>.err (standard error) and <prefix>.code (exit code), kept
#   next to the program's sources unless <prefix> is absolute. XML_STDOUT /
#   XML_STDERR also check that the stream is a well-formed XML document.
#   STDOUT_TO_FULL_DEVICE runs the program with standard output on /dev/full,
#   STDOUT_CLOSED with it closed; nothing is captured from it then. REPLACE
#   pairs are applied to both streams before the comparison, for output that
#   differs between machines.
#
# With QUORT_MEMCHECK on, every run is declared a second time, as the test
# memcheck.<test> labelled memcheck, under QUORT_MEMCHECK_COMMAND: it passes
# when the outputs match and the checker reports no error. A file named by
# QUORT_MEMCHECK_SUPPRESSIONS holds the findings it is not to count.

set(QUORT_RUN_PROGRAM_TEST ${CMAKE_CURRENT_LIST_DIR}/run_program_test.cmake)

option(QUORT_MEMCHECK "Also run every whole-program test under the memory checker" OFF)
set(QUORT_MEMCHECK_COMMAND
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect
  --errors-for-leak-kinds=definite,indirect --num-callers=40
  CACHE STRING "Memory checker command line, without its log file option")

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
  cmake_parse_arguments(P "XML_STDOUT;XML_STDERR;STDOUT_TO_FULL_DEVICE;STDOUT_CLOSED" "NAME;PROGRAM;EXPECT"
    "ARGS;ENV;REPLACE" ${ARGN})
  if(NOT IS_ABSOLUTE ${P_EXPECT})
    set(P_EXPECT ${CMAKE_CURRENT_SOURCE_DIR}/${P_EXPECT})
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

  set(memcheck "${QUORT_MEMCHECK_COMMAND}")
  if(QUORT_MEMCHECK_SUPPRESSIONS)
    list(APPEND memcheck --suppressions=${QUORT_MEMCHECK_SUPPRESSIONS})
  endif()
  string(REPLACE ";" "\\;" memcheck "${memcheck}")

  set(variants program)
  if(QUORT_MEMCHECK)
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
        -DWRAPPER=${wrapper}
        -DSTDOUT=${stdout}
        -DEXPECT=${P_EXPECT}
        -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
        -DXML_STDOUT=${P_XML_STDOUT}
        -DXML_STDERR=${P_XML_STDERR}
        -P ${QUORT_RUN_PROGRAM_TEST}
      WORKING_DIRECTORY ${workdir})
    set_tests_properties(${variant}.${P_NAME} PROPERTIES TIMEOUT 60)
  endforeach()
  if(QUORT_MEMCHECK)
    set_tests_properties(memcheck.${P_NAME} PROPERTIES LABELS memcheck TIMEOUT 300)
  endif()
endfunction()
