# Shared by the scripts of this folder, which run with -P and get from their
# test: CXX, CXX_STANDARD, GENERATOR and SANITIZE, the build under test's
# compiler, language standard, generator and sanitizers.

# run(<command>...) runs one step and stops the script, showing the step's
# output, unless it exits with 0, or with <code> for run(EXIT <code> ...).
# The step's standard output and error, together, are left in run_output.
function(run)
  set(command ${ARGN})
  set(expected 0)
  if(ARGV0 STREQUAL "EXIT")
    set(expected ${ARGV1})
    list(REMOVE_AT command 0 1)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL expected)
    message(FATAL_ERROR "exit ${rc} instead of ${expected}: ${command}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# A sanitized library needs the sanitizer runtime in what links it too.
set(sanitize_flags)
if(SANITIZE)
  set(sanitize_flags -fsanitize=${SANITIZE})
endif()

# The flags that configure a project the way the build under test was.
set(project_flags -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_STANDARD=${CXX_STANDARD})
if(SANITIZE)
  list(APPEND project_flags -DCMAKE_CXX_FLAGS=${sanitize_flags} -DCMAKE_EXE_LINKER_FLAGS=${sanitize_flags})
endif()

# Lists the files under <dir>, relative to it, into <var>.
function(files_under var dir)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(${var} "${files}" PARENT_SCOPE)
endfunction()
