# A test file compiled as C++14 stops on one error that says which standard
# the library needs, not on the errors of what C++14 lacks.
#   cmake -DCOMPILER=<c++> -DINCLUDE_DIR=<dir> -DWORK_DIR=<dir> -P check_old_standard.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(header unit_test test_exec_monitor)
  set(unit ${WORK_DIR}/old_standard_${header}.cpp)
  file(WRITE ${unit} "#include <quort/test/${header}.hpp>\n\nint main() { return 0; }\n")
  execute_process(
    COMMAND ${COMPILER} -std=c++14 -I${INCLUDE_DIR} -fsyntax-only ${unit}
    RESULT_VARIABLE status
    ERROR_VARIABLE diagnostics)
  if(status EQUAL 0)
    message(FATAL_ERROR "<quort/test/${header}.hpp> compiled as C++14")
  endif()
  string(REGEX MATCHALL "error:[^\n]*" errors "${diagnostics}")
  list(LENGTH errors count)
  if(NOT count EQUAL 1 OR NOT errors MATCHES "Quort.Test needs C\\+\\+17 or later")
    message(FATAL_ERROR "<quort/test/${header}.hpp> as C++14 gave ${count} errors, not the one that names C++17:\n${diagnostics}")
  endif()
endforeach()
message(STATUS "as C++14, each entry header stops on the one error that names C++17")
