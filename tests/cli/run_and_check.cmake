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
# Checks what one stream received against its options NAME (a regex) and NAME_EMPTY.
function(check_stream name text)
  if(${name}_EMPTY AND NOT text STREQUAL "")
    message(FATAL_ERROR "expected nothing on ${name}, got:\n${text}")
  endif()
  if(DEFINED ${name} AND NOT text MATCHES "${${name}}")
    message(FATAL_ERROR "${name} does not match ${${name}}:\n${text}")
  endif()
endfunction()
check_stream(STDOUT "${out}")
check_stream(STDERR "${err}")
