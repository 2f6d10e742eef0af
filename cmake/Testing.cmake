include(GoogleTest)
enable_testing()

# Tests save their screenshots here; any one of them may be the first to run.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artifacts)

# albrix_test(NAME SOURCES... [LIBS libs...] [LOCKS locks...] [PROPERTIES name value...]): a
# GoogleTest executable run under Wine; PROPERTIES are added to each of its tests, and each
# test holds every resource lock of LOCKS.
function(albrix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LOCKS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main shell32)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
  if(T_LOCKS)
    # A property value holding a list does not survive the discovery's argument passing (two
    # locks become one lock and a stray property), so the locks are set on the discovered
    # tests by a script CTest reads after the discovery's own.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
    file(WRITE ${script}
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES RESOURCE_LOCK \"${T_LOCKS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# A test that turns the bitmap build/artifacts/<picture>.bmp, written by the tests of
# `fixture`, into <picture>.png, where ImageMagick is installed.
function(albrix_png_artifact test picture fixture)
  find_program(ALBRIX_IMAGEMAGICK_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(ALBRIX_IMAGEMAGICK_CONVERT)
    add_test(NAME ${test}
      COMMAND ${ALBRIX_IMAGEMAGICK_CONVERT} ${CMAKE_BINARY_DIR}/artifacts/${picture}.bmp
              ${CMAKE_BINARY_DIR}/artifacts/${picture}.png)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${fixture})
  endif()
endfunction()
