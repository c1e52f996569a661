# Compiles SOURCE with COMPILER against a target's INCLUDES, DEFINITIONS
# and OPTIONS. EXPECT is "builds"; "missing:HEADER", the compiler must fail
# to find HEADER; or "refused:TEXT", a guard's #error must stop it with a
# message holding TEXT. Any other failure, or a build, fails the probe.
list(TRANSFORM INCLUDES PREPEND -I)
list(TRANSFORM DEFINITIONS PREPEND -D)
# The compiler's own words, not a translation of them.
set(ENV{LC_ALL} C)
execute_process(COMMAND ${COMPILER} -std=${STANDARD} -fsyntax-only ${OPTIONS} ${DEFINITIONS} ${INCLUDES} ${SOURCE}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
file(READ ${SOURCE} lines)
if(EXPECT STREQUAL "builds")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "This should build and does not:\n${lines}\n${errors}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "This should not build and does:\n${lines}")
endif()
if(EXPECT MATCHES "^missing:(.+)")
  # GCC's words, then Clang's.
  set(wanted "${CMAKE_MATCH_1}")
  string(REPLACE "+" "\\+" header "${wanted}")
  string(REPLACE "." "\\." header "${header}")
  if(NOT errors MATCHES "error: ${header}: No such file or directory|error: '${header}' file not found")
    message(FATAL_ERROR "This should fail for want of ${wanted}, and fails otherwise:\n${lines}\n${errors}")
  endif()
elseif(EXPECT MATCHES "^refused:(.+)")
  set(wanted "${CMAKE_MATCH_1}")
  string(FIND "${errors}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "This should be refused with \"${wanted}\", and fails otherwise:\n${lines}\n${errors}")
  endif()
else()
  message(FATAL_ERROR "EXPECT=${EXPECT}: builds, missing:HEADER or refused:TEXT")
endif()
