# Checks that the example program of a manual page is, byte for byte, the
# file in examples/ that the package test builds: the first .EX ... .EE
# block after ".SH EXAMPLES", with the page's escapes undone.
# Usage: cmake -DPAGE=<page> -DEXAMPLE=<file> -P check_example.cmake

file(READ ${PAGE} page)
string(FIND "${page}" "\n.SH EXAMPLES\n" at)
if(at LESS 0)
  message(FATAL_ERROR "${PAGE} has no EXAMPLES section")
endif()
string(SUBSTRING "${page}" ${at} -1 page)
string(FIND "${page}" "\n.EX\n" start)
string(FIND "${page}" "\n.EE\n" end)
math(EXPR start "${start} + 5")
math(EXPR length "${end} + 1 - ${start}")
string(SUBSTRING "${page}" ${start} ${length} shown)
string(REPLACE "\\-" "-" shown "${shown}")
string(REPLACE "\\&" "" shown "${shown}")
string(REPLACE "\\e" "\\" shown "${shown}")
file(READ ${EXAMPLE} example)
if(NOT shown STREQUAL example)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/example_in_page.txt "${shown}")
  message(FATAL_ERROR "the example in ${PAGE} differs from ${EXAMPLE}; the page's text is in "
    "${CMAKE_CURRENT_BINARY_DIR}/example_in_page.txt")
endif()
