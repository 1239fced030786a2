# A project outside the tree that finds the installed package: CTest shows
# each skipped case of a discovered program as skipped, in both discovery
# modes, and the others as passed or failed.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(build ${SKIPS_BUILD}/build)
file(REMOVE_RECURSE ${SKIPS_BUILD})
run(${CMAKE_COMMAND} -S ${SKIPS_SOURCE} -B ${build} -DCMAKE_PREFIX_PATH=${PREFIX} ${project_flags})
run(${CMAKE_COMMAND} --build ${build})

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -j8
  WORKING_DIRECTORY ${build} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
# Each case, as a regular expression of its name, and how CTest shows it.
set(names passes fails skips_itself held_back after_failure "skips [(]a[+]b[)] \\[[$]x\\] \\^[.][|]")
set(statuses "   Passed" "[*][*][*]Failed" "[*][*][*]Skipped" "[*][*][*]Skipped" "[*][*][*]Skipped"
  "[*][*][*]Skipped")
foreach(mode post pre)
  foreach(k RANGE 5)
    list(GET names ${k} name)
    list(GET statuses ${k} status)
    if(NOT out MATCHES "Test +#[0-9]+: ${mode}[.]${name} [.]+${status} ")
      message(FATAL_ERROR "ctest does not show ${mode}.${name} as [${status}]:\n${out}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${SKIPS_BUILD})
