# Lints one manual page: groff must print nothing at the strictest warning
# level, and man -l must render it in a UTF-8 locale without a complaint.
# Usage: cmake -DPAGE=<file> -P check_page.cmake

get_filename_component(name ${PAGE} NAME_WE)
get_filename_component(section ${PAGE} EXT)
string(SUBSTRING ${section} 1 -1 section)
# The title as a pattern, e.g. DICROWS\(1\).
string(TOUPPER "${name}\\(${section}\\)" title)

# The pages hold UTF-8 Japanese, hence the input encoding and a device that
# has the glyphs.
execute_process(COMMAND groff -K utf8 -man -Tutf8 -ww -z ${PAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff complains about ${PAGE} (status ${status}):\n${out}")
endif()

find_program(MAN man)
if(NOT MAN)
  message(FATAL_ERROR "man(1) is missing: install the man-db package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 ${MAN} -l ${PAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE rendered ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} failed (status ${status}):\n${errors}")
endif()
# Justified text may put more than one blank between words.
foreach(expected "${title}" "\nNAME\n +${name} +- " "\nSEE ALSO\n")
  if(NOT rendered MATCHES "${expected}")
    message(FATAL_ERROR "man -l ${PAGE} does not show \"${expected}\":\n${rendered}")
  endif()
endforeach()
