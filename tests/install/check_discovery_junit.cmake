# The JUnit files of discovered tests, in a project outside the tree that
# finds the installed package: under ctest -j8 every test writes a file of
# its own into the one JUNIT_OUTPUT_DIR of two calls, whatever the names of
# the tests (the same name twice in one call and across the calls, names
# that once wrote one file, names longer than a file's, names that differ in
# letter case alone), read back by junitparser.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(build ${JUNIT_BUILD}/build)
file(REMOVE_RECURSE ${JUNIT_BUILD})
run(${CMAKE_COMMAND} -S ${JUNIT_SOURCE} -B ${build} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
run(${CMAKE_COMMAND} --build ${build})

# The two failing cases fail, and nothing else.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -j8
  WORKING_DIRECTORY ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(STRINGS ${build}/Testing/Temporary/LastTestsFailed.log failed)
string(REGEX REPLACE "(^|;)[0-9]+:" "\\1" failed "${failed}")
list(SORT failed)
string(REPEAT x 249 long)
if(code EQUAL 0 OR NOT failed STREQUAL "j.a/b_2;j.mixed;j.${long}y")
  message(FATAL_ERROR "ctest -j8 failed [${failed}]:\n${out}")
endif()
run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_junit_dir.py ${build}/junit ${JUNIT_SOURCE}/junit_expected.txt)
file(REMOVE_RECURSE ${JUNIT_BUILD})
