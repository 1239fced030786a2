# find_package of the installed package, by its name and by that name with a
# capital, honours the version, REQUIRED, COMPONENTS and OPTIONAL_COMPONENTS.
cmake_policy(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

# name | version | REQUIRED or not | components | optional components |
# exit code of the configuration | what it prints, blanks taken together.
set(rows
  "quort|1.0|REQUIRED|unit_test_framework,test_exec_monitor||0|found=1 unit_test_framework=TRUE test_exec_monitor=TRUE targets under MIT"
  "Quort|1.0|REQUIRED|unit_test_framework,test_exec_monitor||0|found=1 unit_test_framework=TRUE test_exec_monitor=TRUE targets under MIT"
  "Quort|1.0.0|REQUIRED|test_exec_monitor||0|found=1 test_exec_monitor=TRUE targets under MIT"
  "Quort|1.0|REQUIRED|nosuch||1|Quort has no component nosuch"
  "quort|1.0|REQUIRED|unit_test_framework,nosuch||1|quort has no component nosuch"
  "Quort|1.0||nosuch||0|found=0 nosuch=FALSE"
  "Quort|1.0|||nosuch|0|found=1 nosuch=FALSE targets under MIT"
  "Quort|2.0|REQUIRED|||1|Could not find a configuration file for package \"Quort\" that is compatible with requested version \"2.0\"."
  "quort|2.0||||0|found=0"
  "Quort|0.9|REQUIRED|||1|Could not find a configuration file for package \"Quort\" that is compatible with requested version \"0.9\".")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 version)
  list(GET row 2 required)
  list(GET row 3 components)
  list(GET row 4 optional)
  list(GET row 5 code)
  list(GET row 6 expected)
  set(build ${FIND_BUILD}/${name}-${version}-${required}-${components}-${optional})
  file(REMOVE_RECURSE ${build})
  run(EXIT ${code} ${CMAKE_COMMAND} -S ${FIND_SOURCE} -B ${build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX}
    -DNAME=${name} -DVERSION=${version} -DREQUIRED=${required} -DCOMPONENTS=${components}
    -DOPTIONAL_COMPONENTS=${optional})
  # CMake wraps a message's lines.
  string(REGEX REPLACE "[ \n]+" " " printed "${run_output}")
  string(FIND "${printed}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "find_package(${name} ${version} ${required} COMPONENTS ${components} "
      "OPTIONAL_COMPONENTS ${optional}) does not print [${expected}]:\n${run_output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${FIND_BUILD})
