# Third-party code, built from Debian's packages with the project's toolchain.

# GoogleTest from Debian's googletest sources.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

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
