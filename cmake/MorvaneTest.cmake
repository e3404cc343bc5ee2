include(GoogleTest)

# Every test has a time limit, so one that hangs fails instead of stalling the run. A program run
# under Wine is one test for all its cases, and Wine is slow to start.
set(MORVANE_TEST_TIMEOUT 120)
set(MORVANE_PROGRAM_TEST_TIMEOUT 600)

# morvane_test(NAME SOURCES... LIBS ...) builds one test program. Natively every test case becomes
# its own ctest entry; under Wine the program is one entry, since each Wine start costs a second.
# Nothing at all when BUILD_TESTING is off.
function(morvane_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${MORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
  target_compile_definitions(${name} PRIVATE MORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${MORVANE_PROGRAM_TEST_TIMEOUT})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT ${MORVANE_TEST_TIMEOUT})
  endif()
endfunction()

# morvane_test_timeouts(), called at the end of a CMakeLists.txt that calls add_test, gives each
# of its tests that has no time limit of its own the usual one.
function(morvane_test_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${MORVANE_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
