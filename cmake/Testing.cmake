include(GoogleTest)
enable_testing()

# albrix_test(NAME SOURCES... [LIBS libs...] [PROPERTIES name value...]): a GoogleTest
# executable run under Wine; PROPERTIES are added to each of its tests (a RESOURCE_LOCK, say).
function(albrix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main shell32)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
endfunction()
