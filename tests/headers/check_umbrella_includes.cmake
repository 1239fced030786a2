# Fails when <quort/test/unit_test.hpp> pulls in one of the standard headers
# the library keeps out of test files: each costs every file that includes
# the library more to compile than the library's own headers do.
#   cmake -DCOMPILER=<c++> -DINCLUDE_DIR=<dir> -DSTANDARD=<17|20> -DWORK_DIR=<dir> -P check_umbrella_includes.cmake
set(kept_out memory tuple atomic functional map set unordered_map list array algorithm iostream fstream
  iomanip thread mutex chrono regex)

file(MAKE_DIRECTORY ${WORK_DIR})
set(unit ${WORK_DIR}/umbrella.cpp)
file(WRITE ${unit} "#include <quort/test/unit_test.hpp>\n")
execute_process(
  COMMAND ${COMPILER} -std=c++${STANDARD} -I${INCLUDE_DIR} -H -fsyntax-only ${unit}
  RESULT_VARIABLE status
  ERROR_VARIABLE included)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the umbrella header does not compile:\n${included}")
endif()

set(found)
foreach(header ${kept_out})
  if(included MATCHES "[/ ]${header}\n")
    list(APPEND found "<${header}>")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the umbrella header includes ${found}; the compiler's list of what it reads:\n${included}")
endif()
message(STATUS "the umbrella header includes none of: ${kept_out}")
