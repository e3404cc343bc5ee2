# Runs morvane-scan as a process and checks its exact standard output, standard error and exit
# status. Arguments (-D): PROGRAM, EMULATOR (may be empty), DATA_DIR, FLAGS (a ;-list),
# EXPECTED_OUT (a file with LF line ends), EXPECTED_ERR (text), EXPECTED_STATUS, NEWLINE (LF or
# CRLF: the line end the program must write).
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} ${flags} ${DATA_DIR}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)

if(EXPECTED_OUT)
  file(READ "${EXPECTED_OUT}" expected_out)
else()
  set(expected_out "")
endif()
set(expected_err "${EXPECTED_ERR}\n")
if(NEWLINE STREQUAL "CRLF")
  string(REPLACE "\n" "\r\n" expected_out "${expected_out}")
  string(REPLACE "\n" "\r\n" expected_err "${expected_err}")
endif()

if(NOT out STREQUAL expected_out)
  message(SEND_ERROR "standard output differs.\n--- expected:\n${expected_out}\n--- got:\n${out}")
endif()
if(NOT err STREQUAL expected_err)
  message(SEND_ERROR "standard error differs.\n--- expected:\n${expected_err}\n--- got:\n${err}")
endif()
if(NOT status STREQUAL EXPECTED_STATUS)
  message(SEND_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
