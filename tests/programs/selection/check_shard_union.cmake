# Runs every shard of the program's seven-case tree for every shard count
# from 1 to 5, in the stored order and shuffled with one seed for all
# shards: every case must run in exactly one shard of each count, and every
# shard must create the status file. PROGRAM is the program, WORK_DIR a
# scratch directory.

set(cases one two three four five six seven)
list(SORT cases)
file(MAKE_DIRECTORY ${WORK_DIR})
set(status_file ${WORK_DIR}/shard_status)

foreach(order_args "" "--random=42")
  foreach(total RANGE 1 5)
    set(ran)
    math(EXPR last "${total} - 1")
    foreach(index RANGE ${last})
      file(REMOVE ${status_file})
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TEST_TOTAL_SHARDS=${total} TEST_SHARD_INDEX=${index}
          TEST_SHARD_STATUS_FILE=${status_file}
          ${PROGRAM} seven --log_level=test_suite ${order_args}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
      set(shard "shard ${index} of ${total} ${order_args}")
      if(NOT code EQUAL 0)
        message(FATAL_ERROR "${shard} exited with ${code}:\n${out}${err}")
      endif()
      if(NOT EXISTS ${status_file})
        message(FATAL_ERROR "${shard} did not create its status file")
      endif()
      string(REGEX MATCHALL "Entering test case \"[a-z]+\"" entered "${out}")
      foreach(line ${entered})
        string(REGEX REPLACE "Entering test case \"([a-z]+)\"" "\\1" name "${line}")
        list(APPEND ran ${name})
      endforeach()
    endforeach()
    list(SORT ran)
    if(NOT ran STREQUAL cases)
      message(FATAL_ERROR "${total} shards ${order_args} ran [${ran}] instead of each of [${cases}] once")
    endif()
  endforeach()
endforeach()
