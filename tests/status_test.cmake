# Exit status and messages of a command-line tool, one test per row:
#   status_test(NAME RC [checks...] -- ARGUMENTS)
# registers ${status_prefix}_NAME, running ${status_tool} (both set by the caller's folder).
# The checks are the options of tests/cli/run_and_check.cmake (INPUT=, FULL=ON, STDOUT=,
# STDOUT_EMPTY=ON, STDERR=, STDERR_EMPTY=ON); every row compares the exit status explicitly.
# ARGUMENTS of "SHELL script" run the script by sh instead, with the tool as $0 and $dir a
# temporary folder of its own, removed when the script ends; the script holds no ";" (a
# list separator here: printf writes it as \073).
function(status_test name rc)
  list(FIND ARGN "--" split)
  list(SUBLIST ARGN 0 ${split} checks)
  math(EXPR first "${split} + 1")
  list(SUBLIST ARGN ${first} -1 words)
  set(defines)
  foreach(check IN LISTS checks)
    list(APPEND defines "-D${check}")
  endforeach()
  set(command "${status_tool};${words}")
  list(GET words 0 head)
  if(head STREQUAL "SHELL")
    list(GET words 1 script)
    set(command "sh;-c;dir=$(mktemp -d) && trap 'rm -rf \"$dir\"' EXIT && ${script};${status_tool}")
  endif()
  add_test(NAME ${status_prefix}_${name}
    COMMAND ${CMAKE_COMMAND}
      "-DCOMMAND=${command}"
      -DWORKDIR=${PROJECT_SOURCE_DIR}
      -DEXPECT_RC=${rc}
      ${defines}
      -P ${PROJECT_SOURCE_DIR}/tests/cli/run_and_check.cmake)
endfunction()
