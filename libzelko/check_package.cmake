# Installs the build into a fresh temporary prefix, then builds the C
# example of zelko(3) against the installed library with cc -std=c99,
# through pkg-config shared and static, and through find_package(zelko),
# and runs each on files that the installed dicrows and padgen make from
# the examples.
# The installed programs, pkg-config files and CMake package all say the
# one release version.
# Usage: cmake -DBUILD_DIR= -DBINDIR= -DLIBDIR= -DCC= -DGENERATOR= -DEXTRA_FLAGS= -DSOURCE_DIR= -DVERSION=
#        -P check_package.cmake

include(${CMAKE_CURRENT_LIST_DIR}/check_commands.cmake)
set(prefix ${scratch}/prefix)
set(work ${scratch}/work)
file(MAKE_DIRECTORY ${work})

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file include/zelko/zelko.h ${LIBDIR}/libzelko.a ${LIBDIR}/libzelko.so ${LIBDIR}/libzelko.so.${VERSION}
             ${LIBDIR}/pkgconfig/zelko.pc ${LIBDIR}/pkgconfig/zelko-static.pc ${LIBDIR}/cmake/zelko/zelkoConfig.cmake)
  if(NOT EXISTS ${prefix}/${file})
    fail("${file} is not installed under ${prefix}")
  endif()
endforeach()

file(COPY ${SOURCE_DIR}/examples/zelko.dic ${SOURCE_DIR}/examples/keys.def DESTINATION ${work})
run("dicrows" ${prefix}/${BINDIR}/dicrows)
run("padgen" ${prefix}/${BINDIR}/padgen keys)

# dicrows and padgen take no options but their own.
foreach(program idxdump kmpdump zelkocheck zelkodic zelkolookup zelko-language-server)
  run("${program} --version" ${prefix}/${BINDIR}/${program} --version)
  if(NOT out STREQUAL "${program} (zelko tools) ${VERSION}\n")
    fail("${program} --version says ${out}, not the release ${VERSION}")
  endif()
endforeach()

set(example ${SOURCE_DIR}/examples/zelko_example.c)
set(expected "わかる: 分かる 判る 解る\nわかれ: 別れ 分かれ\nG flag: set\nK01: あ い う え お\n")

# pkg-config, with the shared library found at run time where it was
# installed: outside the system's folders the loader needs to be told.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
foreach(pc zelko zelko-static)
  run("pkg-config --modversion ${pc}" pkg-config --modversion ${pc})
  if(NOT out STREQUAL "${VERSION}\n")
    fail("${pc}.pc says version ${out}, not the release ${VERSION}")
  endif()
endforeach()
run("pkg-config" pkg-config --cflags --libs zelko)
separate_arguments(flags UNIX_COMMAND "${out} ${EXTRA_FLAGS}")
run("building the example with pkg-config"
  ${CC} -std=c99 -Wall -Wextra -Wpedantic -Werror ${example} ${flags} -Wl,-rpath,${prefix}/${LIBDIR}
  -o ${work}/example_shared)
run("the example (shared)" ${work}/example_shared わか K01)
if(NOT out STREQUAL expected)
  fail("the example built with pkg-config printed:\n${out}\ninstead of:\n${expected}")
endif()
run("readelf" readelf -d ${work}/example_shared)
if(NOT out MATCHES "libzelko\\.so\\.2")
  fail("the example built with pkg-config does not load libzelko.so.2:\n${out}")
endif()

# zelko-static, as its flags come: the archive, though the shared library
# lies beside it.
run("pkg-config zelko-static" pkg-config --cflags --libs zelko-static)
separate_arguments(flags UNIX_COMMAND "${out} ${EXTRA_FLAGS}")
run("building the example with zelko-static"
  ${CC} -std=c99 -Wall -Wextra -Wpedantic -Werror ${example} ${flags} -o ${work}/example_static)
run("readelf" readelf -d ${work}/example_static)
if(out MATCHES "libzelko")
  fail("the example built with zelko-static loads libzelko:\n${out}")
endif()
file(RENAME ${prefix}/${LIBDIR} ${prefix}/moved)  # nothing of the prefix is needed at run time
run("the example (static, zelko-static)" ${work}/example_static わか K01)
file(RENAME ${prefix}/moved ${prefix}/${LIBDIR})
if(NOT out STREQUAL expected)
  fail("the example built with zelko-static printed:\n${out}\ninstead of:\n${expected}")
endif()

# find_package, with the static library.
run("configuring a project that finds zelko"
  ${CMAKE_COMMAND} -S ${SOURCE_DIR}/libzelko/package_test -B ${scratch}/consumer -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC} -DEXAMPLE=${example}
  "-DCMAKE_C_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run("building it" ${CMAKE_COMMAND} --build ${scratch}/consumer)
run("the example (static)" ${scratch}/consumer/zelko_example わか K01)
if(NOT out STREQUAL expected)
  fail("the example built with find_package printed:\n${out}\ninstead of:\n${expected}")
endif()

file(REMOVE_RECURSE ${scratch})
