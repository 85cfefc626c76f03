# What the checks of the installed and built library share: a fresh
# temporary directory (scratch), a failure that removes it, and a command
# run in ${work} that fails the check with its output unless it succeeds.

execute_process(COMMAND mktemp -d RESULT_VARIABLE status OUTPUT_VARIABLE scratch OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no temporary directory")
endif()
set(work ${scratch})

function(fail text)
  file(REMOVE_RECURSE ${scratch})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; fails the check with its output unless it succeeds.
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${work}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
