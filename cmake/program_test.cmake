# Whole-program tests: a real test program run as a child process, with its
# standard output, standard error and exit code compared against files.
#
# quort_program(NAME <target> SOURCES <files...> [LIBRARY <target>])
#   builds a test program (linked with quort::test_exec_monitor by default).
#
# quort_program_test(NAME <test> PROGRAM <target> EXPECT <prefix>
#                    [ARGS <args...>] [ENV <VAR=value...>] [XML_STDOUT] [XML_STDERR]
#                    [REPLACE <regex> <replacement> ...])
#   runs the program and compares what it wrote with <prefix>.out (standard
#   output), <prefix>.err (standard error) and <prefix>.code (exit code), kept
#   next to the program's sources. XML_STDOUT / XML_STDERR also check that the
#   stream is a well-formed XML document. REPLACE pairs are applied to both
#   streams before the comparison, for output that differs between machines.

set(QUORT_RUN_PROGRAM_TEST ${CMAKE_CURRENT_LIST_DIR}/run_program_test.cmake)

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
  cmake_parse_arguments(P "XML_STDOUT;XML_STDERR" "NAME;PROGRAM;EXPECT" "ARGS;ENV;REPLACE" ${ARGN})
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}.work)
  file(MAKE_DIRECTORY ${workdir})
  string(REPLACE ";" "\\;" args "${P_ARGS}")
  string(REPLACE ";" "\\;" env "${P_ENV}")
  string(REPLACE ";" "\\;" replace "${P_REPLACE}")
  add_test(NAME program.${P_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=$<TARGET_FILE:${P_PROGRAM}>
      -DARGS=${args}
      -DENV=${env}
      -DREPLACE=${replace}
      -DEXPECT=${CMAKE_CURRENT_SOURCE_DIR}/${P_EXPECT}
      -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
      -DXML_STDOUT=${P_XML_STDOUT}
      -DXML_STDERR=${P_XML_STDERR}
      -P ${QUORT_RUN_PROGRAM_TEST}
    WORKING_DIRECTORY ${workdir})
  set_tests_properties(program.${P_NAME} PROPERTIES TIMEOUT 60)
endfunction()
