# Installs the build into a fresh temporary prefix and checks that the
# programs and the manual pages are there, that man(1) finds each page, and
# that nothing of the Debian packages' own (their changelogs, lintian's
# overrides) is.
# Usage: cmake -DBUILD_DIR= -DBINDIR= -DMANDIR= -DPROGRAMS= -DPAGES= -DSOURCE_DIR= -P check_install.cmake

execute_process(COMMAND mktemp -d RESULT_VARIABLE status OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no temporary directory")
endif()

function(fail text)
  file(REMOVE_RECURSE ${prefix})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("cmake --install failed:\n${out}")
endif()

foreach(program ${PROGRAMS})
  set(path ${prefix}/${BINDIR}/${program})
  if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
    fail("${program} is not installed as ${path}")
  endif()
  execute_process(COMMAND test -x ${path} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("${path} is not executable")
  endif()
endforeach()

foreach(page ${PAGES})
  get_filename_component(name ${page} NAME_WE)
  get_filename_component(section ${page} EXT)
  string(SUBSTRING ${section} 1 -1 section)
  set(path ${prefix}/${MANDIR}/man${section}/${page})
  if(NOT EXISTS ${path})
    fail("${page} is not installed as ${path}")
  endif()
  file(SHA256 ${path} installed)
  file(SHA256 ${SOURCE_DIR}/${page} source)
  if(NOT installed STREQUAL source)
    fail("${path} differs from ${SOURCE_DIR}/${page}")
  endif()
  execute_process(COMMAND man -M ${prefix}/${MANDIR} -w ${section} ${name}
    RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT found STREQUAL path)
    fail("man does not find ${name}(${section}) under ${prefix}/${MANDIR}: ${found}")
  endif()
endforeach()

file(GLOB_RECURSE debian_files LIST_DIRECTORIES false ${prefix}/*)
list(FILTER debian_files INCLUDE REGEX "changelog\\.Debian|/lintian/")
if(debian_files)
  fail("an install into a prefix holds the packages' own files: ${debian_files}")
endif()

file(REMOVE_RECURSE ${prefix})
