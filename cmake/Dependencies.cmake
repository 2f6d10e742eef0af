# Third-party code, built from Debian's packages with the project's toolchain.

# GoogleTest from Debian's googletest sources.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# On Windows GoogleTest keeps its per-thread state (SCOPED_TRACE, failure reporting) with a
# helper thread per thread that uses it, blocked until that thread ends; for the main thread
# it is still blocked when the process exits, and Wine, killing it during ExitProcess,
# sometimes crashes the whole process after every test passed. The tests make their
# assertions on one thread at a time, so GoogleTest's single-threaded form serves them and
# starts no thread; tests/support/GoogleTestHandle gives that form the one piece it lacks on
# Windows, read ahead of every source that uses GoogleTest.
target_compile_definitions(gtest PUBLIC GTEST_IS_THREADSAFE=0)
target_compile_options(gtest PUBLIC
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/GoogleTestHandle.h>")
target_sources(gtest PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GoogleTestHandle.cpp)

# zlib and its minizip contrib from Debian's zlib sources: the ZIP format of the archive tool.
file(GLOB zlib_dir LIST_DIRECTORIES true ${ALBRIX_DEPS_DIR}/zlib-*)
list(FILTER zlib_dir INCLUDE REGEX "/zlib-[^/]*$")
list(GET zlib_dir 0 zlib_dir)
add_library(zlibstatic STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
  ${zlib_dir}/infback.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
  ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(zlibstatic SYSTEM PUBLIC ${zlib_dir})
target_compile_options(zlibstatic PRIVATE -w)
add_library(minizip STATIC
  ${zlib_dir}/contrib/minizip/ioapi.c ${zlib_dir}/contrib/minizip/iowin32.c
  ${zlib_dir}/contrib/minizip/unzip.c ${zlib_dir}/contrib/minizip/zip.c)
target_include_directories(minizip SYSTEM PUBLIC ${zlib_dir}/contrib/minizip)
target_compile_definitions(minizip PRIVATE NOCRYPT NOUNCRYPT)
target_compile_options(minizip PRIVATE -w)
target_link_libraries(minizip PUBLIC zlibstatic)

# SQLite from Debian's sqlite3 sources: the amalgamation is generated in the build folder
# (its generator needs tclsh and the host compiler) and compiled with the project's
# toolchain. The catalogue's data layer is its only user.
set(sqlite_src ${ALBRIX_DEPS_DIR}/sqlite3-3.40.1)
set(sqlite_gen ${CMAKE_BINARY_DIR}/sqlite-amalgamation)
add_custom_command(
  OUTPUT ${sqlite_gen}/sqlite3.c ${sqlite_gen}/sqlite3.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sqlite_gen}
  COMMAND sh -c "cd '${sqlite_gen}' && env -u CC -u CFLAGS '${sqlite_src}/configure' --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null"
  DEPENDS ${sqlite_src}/VERSION
  COMMENT "Generating the SQLite amalgamation"
  VERBATIM)
add_library(sqlite3 STATIC ${sqlite_gen}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${sqlite_gen})
# Read-only, single-threaded use: no extension loading, no shared cache.
target_compile_definitions(sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_SHARED_CACHE
                                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_THREADSAFE=0)
target_compile_options(sqlite3 PRIVATE -w -O2)

# libxml2's HTML parser from Debian's libxml2 sources: the album's HTML view parses pages with
# it. Text reaches it as UTF-8 (the view decodes with the platform), so it needs no iconv;
# only the tree, the HTML parser and what they use are built, with native threads.
file(GLOB libxml2_dir LIST_DIRECTORIES true ${ALBRIX_DEPS_DIR}/libxml2-*)
list(FILTER libxml2_dir INCLUDE REGEX "/libxml2-[^/]*$")
list(GET libxml2_dir 0 libxml2_dir)
set(libxml2_gen ${CMAKE_BINARY_DIR}/libxml2-config)
foreach(feature THREADS TREE HTML SAX1 OUTPUT)
  set(WITH_${feature} 1)
endforeach()
foreach(feature THREAD_ALLOC PUSH READER PATTERN WRITER FTP HTTP VALID LEGACY C14N CATALOG DOCB XPATH XPTR
                XINCLUDE ICONV ICU ISO8859X DEBUG MEM_DEBUG RUN_DEBUG REGEXPS SCHEMAS SCHEMATRON MODULES
                ZLIB LZMA TRIO)
  set(WITH_${feature} 0)
endforeach()
set(VERSION 2.9.14)
set(LIBXML_VERSION_NUMBER 20914)
set(LIBXML_VERSION_EXTRA "")
set(MODULE_EXTENSION ".dll")
configure_file(${libxml2_dir}/include/libxml/xmlversion.h.in ${libxml2_gen}/libxml/xmlversion.h @ONLY)
file(WRITE ${libxml2_gen}/config.h.in
  "#include <win32config.h>\n#define HAVE_STDINT_H 1\n#define HAVE_LIMITS_H 1\n#define HAVE_STRING_H 1\n")
configure_file(${libxml2_gen}/config.h.in ${libxml2_gen}/config.h COPYONLY)
set(libxml2_sources)
foreach(source SAX2 HTMLparser HTMLtree buf chvalid dict encoding entities error globals hash list parser
               parserInternals threads tree uri valid xmlIO xmlmemory xmlsave xmlstring)
  list(APPEND libxml2_sources ${libxml2_dir}/${source}.c)
endforeach()
add_library(libxml2 STATIC ${libxml2_sources})
target_include_directories(libxml2 SYSTEM BEFORE PUBLIC ${libxml2_gen} ${libxml2_dir}/include)
target_compile_definitions(libxml2 PUBLIC LIBXML_STATIC PRIVATE HAVE_WIN32_THREADS)
target_compile_options(libxml2 PRIVATE -w -O2)
