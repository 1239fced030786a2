# Builds a project that embeds the library, on a machine without GoogleTest
# as far as it knows: the library adds no tests, examples or benchmarks to
# it and no target outside the quort_ names, its programs run, and
# installing the project installs its own programs and none of the
# library's files. Embedded with add_subdirectory, the project links both
# libraries; with FetchContent, one, and only that one is built.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

file(REMOVE_RECURSE ${EMBEDDING_BUILD} ${PREFIX})
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/embedding -B ${EMBEDDING_BUILD}
  -DQUORT_SOURCE_DIR=${QUORT_SOURCE_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ${project_flags})
foreach(part tests examples bench)
  if(EXISTS ${EMBEDDING_BUILD}/quort/${part})
    message(FATAL_ERROR "the embedded library builds its ${part}")
  endif()
endforeach()
run(${CMAKE_COMMAND} --build ${EMBEDDING_BUILD})
run(${CMAKE_CTEST_COMMAND} --test-dir ${EMBEDDING_BUILD} --output-on-failure)
if(NOT run_output MATCHES "100% tests passed, 0 tests failed out of 2")
  message(FATAL_ERROR "the embedding project's tests are not its two own:\n${run_output}")
endif()

run(${CMAKE_COMMAND} --install ${EMBEDDING_BUILD} --prefix ${PREFIX})
files_under(installed ${PREFIX})
if(NOT installed STREQUAL "bin/test_exec_monitor_user;bin/unit_test_framework_user")
  message(FATAL_ERROR "installing the embedding project installs: ${installed}")
endif()

set(fetched ${EMBEDDING_BUILD}-fetched)
file(REMOVE_RECURSE ${fetched})
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/embedding -B ${fetched}
  -DQUORT_SOURCE_DIR=${QUORT_SOURCE_DIR} -DQUORT_EMBED_WITH=FetchContent -DQUORT_LIBRARIES=unit_test_framework
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ${project_flags})
run(${CMAKE_COMMAND} --build ${fetched})
run(${CMAKE_CTEST_COMMAND} --test-dir ${fetched} --output-on-failure)
if(NOT run_output MATCHES "100% tests passed, 0 tests failed out of 1")
  message(FATAL_ERROR "the project that fetches the library does not pass its one test:\n${run_output}")
endif()
# Neither the other library, nor its entry, nor an archive of the components.
file(GLOB_RECURSE archives RELATIVE ${fetched} ${fetched}/*.a)
file(GLOB_RECURSE adapter ${fetched}/test_main.cpp.o)
if(NOT archives MATCHES "^[^;]*/libquort_unit_test_framework\\.a$" OR adapter)
  message(FATAL_ERROR "linking one library builds the archives [${archives}] and the objects [${adapter}]")
endif()
file(REMOVE_RECURSE ${fetched})
