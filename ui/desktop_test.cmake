# Runs ui_test's virtual-desktop tests inside a Wine virtual desktop, where the system's own move
# loop runs, and fails unless they ran and passed. Arguments (-D): EMULATOR, PROGRAM (ui_test, as
# Windows sees it), RESULT (the XML result file, as this machine sees it).
string(REPLACE "/" "\\" result_shown "Z:${RESULT}")
file(REMOVE "${RESULT}")
# The desktop program does not pass on the test's status; the result file tells.
execute_process(COMMAND ${EMULATOR} explorer /desktop=morvane-desktop,1024x768 ${PROGRAM}
  --gtest_filter=MainWindowInAVirtualDesktopTest.* "--gtest_output=xml:${result_shown}")
if(NOT EXISTS "${RESULT}")
  message(FATAL_ERROR "the tests wrote no result")
endif()
file(READ "${RESULT}" result)
message("${result}")
if(NOT result MATCHES "<testsuites tests=\"[1-9]" OR NOT result MATCHES "failures=\"0\"" OR
   result MATCHES "<failure" OR result MATCHES "result=\"skipped\"")
  message(FATAL_ERROR "a virtual-desktop test failed or did not run")
endif()
