# Runs a command in the source folder and checks its exit status, compared explicitly,
# and what it wrote:
#   -DCOMMAND="prog;arg;..." -DWORKDIR=dir -DEXPECT_RC=n
#   [-DINPUT=file]             standard input (else none)
#   [-DFULL=ON]                standard output goes to /dev/full, where every write fails
#   [-DSTDOUT=regex | -DSTDOUT_EMPTY=ON]  what standard output must match, or that it is empty
#   [-DSTDERR=regex | -DSTDERR_EMPTY=ON]  the same for standard error
set(args COMMAND ${COMMAND} WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(DEFINED INPUT)
  list(APPEND args INPUT_FILE ${INPUT})
else()
  list(APPEND args INPUT_FILE /dev/null)
endif()
if(FULL)
  list(APPEND args OUTPUT_FILE /dev/full)
else()
  list(APPEND args OUTPUT_VARIABLE out)
endif()
execute_process(${args})

if(NOT rc STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(STDOUT_EMPTY AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard output, got:\n${out}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "standard output does not match ${STDOUT}:\n${out}")
endif()
if(STDERR_EMPTY AND NOT err STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard error, got:\n${err}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "standard error does not match ${STDERR}:\n${err}")
endif()
