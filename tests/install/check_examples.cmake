# Builds examples/ as a project of its own against the package installed by
# install.package, as a user who copies it would, and runs its programs.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

file(REMOVE_RECURSE ${EXAMPLES_BUILD})
run(${CMAKE_COMMAND} -S ${EXAMPLES_SOURCE} -B ${EXAMPLES_BUILD} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
run(${CMAKE_COMMAND} --build ${EXAMPLES_BUILD})
run(${EXAMPLES_BUILD}/registration_example)
run(EXIT 201 ${EXAMPLES_BUILD}/check_macros_example)
run(${EXAMPLES_BUILD}/test_main_example)
run(${EXAMPLES_BUILD}/test_tree_example)
run(EXIT 201 ${EXAMPLES_BUILD}/failing_test_main_example)
