# Configures the library as if GoogleTest were not installed: with the tests
# on, the configuration fails with one message that says what to do; with
# the README's flags for the libraries alone, it succeeds.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(no_gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

file(REMOVE_RECURSE ${SCRATCH_BUILD})
run(EXIT 1 ${CMAKE_COMMAND} -S ${QUORT_SOURCE_DIR} -B ${SCRATCH_BUILD} ${no_gtest} ${project_flags})
string(REGEX MATCHALL "CMake Error" errors "${run_output}")
list(LENGTH errors error_count)
if(NOT error_count EQUAL 1 OR NOT run_output MATCHES "GoogleTest"
   OR NOT run_output MATCHES "libgtest-dev" OR NOT run_output MATCHES "-DBUILD_TESTING=OFF")
  message(FATAL_ERROR "configuring the tests without GoogleTest does not fail with the one message that says what to do:\n${run_output}")
endif()

file(REMOVE_RECURSE ${SCRATCH_BUILD})
run(${CMAKE_COMMAND} -S ${QUORT_SOURCE_DIR} -B ${SCRATCH_BUILD} ${no_gtest} ${project_flags}
  -DBUILD_TESTING=OFF -DQUORT_BUILD_EXAMPLES=OFF -DQUORT_BUILD_BENCH=OFF)
file(REMOVE_RECURSE ${SCRATCH_BUILD})
