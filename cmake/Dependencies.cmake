# Third-party code, built from Debian's packages with the project's toolchain.

# GoogleTest from Debian's googletest sources.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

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
