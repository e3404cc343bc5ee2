# Runs morvane-scan as a process and checks its exact standard output, standard error and exit
# status. Arguments (-D): PROGRAM, EMULATOR (may be empty), DATA_DIR, FLAGS (a ;-list),
# EXPECTED_OUT (a file with LF line ends; none for empty output), EXPECTED_ERR (text),
# EXPECTED_STATUS, NEWLINE (LF or CRLF: the line end the program must write).
separate_arguments(flags UNIX_COMMAND "${FLAGS}")

# The output goes through files and is compared as hex: both execute_process and a plain
# file(READ) drop the CR of CR LF, which is exactly what must be checked.
string(RANDOM LENGTH 12 run)
set(out_file "${CMAKE_CURRENT_BINARY_DIR}/process-test-${run}.out")
set(err_file "${CMAKE_CURRENT_BINARY_DIR}/process-test-${run}.err")
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} ${flags} ${DATA_DIR}
  OUTPUT_FILE "${out_file}"
  ERROR_FILE "${err_file}"
  RESULT_VARIABLE status)
file(READ "${out_file}" out HEX)
file(READ "${err_file}" err HEX)
file(REMOVE "${out_file}" "${err_file}")

set(expected_out "")
if(EXPECTED_OUT)
  file(READ "${EXPECTED_OUT}" expected_out)
endif()
set(expected_err "${EXPECTED_ERR}\n")
if(NEWLINE STREQUAL "CRLF")
  string(REPLACE "\n" "\r\n" expected_out "${expected_out}")
  string(REPLACE "\n" "\r\n" expected_err "${expected_err}")
endif()
string(HEX "${expected_out}" expected_out)
string(HEX "${expected_err}" expected_err)

if(NOT out STREQUAL expected_out)
  message(SEND_ERROR "standard output differs.\n--- expected:\n${expected_out}\n--- got:\n${out}")
endif()
if(NOT err STREQUAL expected_err)
  message(SEND_ERROR "standard error differs.\n--- expected:\n${expected_err}\n--- got:\n${err}")
endif()
if(NOT status STREQUAL EXPECTED_STATUS)
  message(SEND_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
