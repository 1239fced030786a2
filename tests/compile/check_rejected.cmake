# Passes when SOURCE compiles as it is and fails to compile with
# QUORT_COMPILE_FAILURE defined, every error then naming the line that
# follows `#ifdef QUORT_COMPILE_FAILURE`: an error elsewhere would be a
# broken test, not the rejection it looks for.
#   cmake -DCOMPILER=<c++> -DINCLUDE_DIR=<dir> -DSTANDARD=<17|20> -DSOURCE=<file> -P check_rejected.cmake
file(STRINGS ${SOURCE} lines)
set(number 0)
set(rejected_line)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line STREQUAL "#ifdef QUORT_COMPILE_FAILURE")
    math(EXPR rejected_line "${number} + 1")
    break()
  endif()
endforeach()
if(NOT rejected_line)
  message(FATAL_ERROR "${SOURCE} has no `#ifdef QUORT_COMPILE_FAILURE` before the line it expects rejected")
endif()

set(compile ${COMPILER} -std=c++${STANDARD} -I${INCLUDE_DIR} -fsyntax-only ${SOURCE})
execute_process(COMMAND ${compile} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile even without QUORT_COMPILE_FAILURE:\n${output}")
endif()

execute_process(COMMAND ${compile} -DQUORT_COMPILE_FAILURE RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE}:${rejected_line} compiles, but should not")
endif()
string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: (fatal )?error:" errors "${output}")
set(elsewhere)
foreach(error IN LISTS errors)
  string(FIND "${error}" "${SOURCE}:${rejected_line}:" at)
  if(NOT at EQUAL 0)
    list(APPEND elsewhere "${error}")
  endif()
endforeach()
if(NOT errors OR elsewhere)
  message(FATAL_ERROR "${SOURCE} fails to compile, but not only at line ${rejected_line}:\n${output}")
endif()
message(STATUS "${SOURCE}:${rejected_line} is rejected, and nothing else")
