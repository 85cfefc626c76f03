# Makes the archive's one object of the library's objects, with no global
# name but the zelko_ functions: linked into one relocatable object (the
# groups of inline functions dissolved, so that no consumer's copy of one
# can take the place of the library's), stripped of the compiler's
# intermediate form (which a consumer's link-time optimisation would read,
# names and all), and every other name made local. With COMPILER and
# LTO_FLAGS (an optimised build), the objects' intermediate form is first
# optimised into machine code across them all, as the shared library is.
# Usage: cmake -DLINKER= -DOBJCOPY= -DNM= -DOUTPUT= [-DCOMPILER= "-DLTO_FLAGS="] -P localize_objects.cmake OBJECT...

set(objects "")
math(EXPR last "${CMAKE_ARGC} - 1")
set(after_script FALSE)
foreach(i RANGE 1 ${last})
  if(after_script)
    list(APPEND objects "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "localize_objects\\.cmake$")
    set(after_script TRUE)
  endif()
endforeach()
if(NOT objects)
  message(FATAL_ERROR "localize_objects.cmake: no objects")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(linked ${OUTPUT}.linked)
set(plain ${OUTPUT}.plain)
if(COMPILER AND LTO_FLAGS)
  separate_arguments(lto_flags UNIX_COMMAND "${LTO_FLAGS}")
  run(${COMPILER} -r -nostdlib -flinker-output=nolto-rel ${lto_flags} -Wl,--force-group-allocation -o ${linked}
    ${objects})
else()
  run(${LINKER} -r --force-group-allocation -o ${linked} ${objects})
endif()
run(${OBJCOPY} --remove-section=.gnu.lto_* --remove-section=.gnu.debuglto_* ${linked} ${plain})
# A name bound once per program (an inline variable's) cannot be made
# local as it is: it is made weak first.
run(${NM} --defined-only ${plain})
string(REGEX MATCHALL "[0-9a-fA-F]+ u [^\n]+" unique "${out}")
set(weaken "")
foreach(line IN LISTS unique)
  string(REGEX REPLACE "^[0-9a-fA-F]+ u " "" name "${line}")
  list(APPEND weaken --weaken-symbol=${name})
endforeach()
if(weaken)
  run(${OBJCOPY} ${weaken} ${plain})
endif()
run(${OBJCOPY} --wildcard --keep-global-symbol=zelko_* ${plain} ${OUTPUT})
file(REMOVE ${linked} ${plain})
