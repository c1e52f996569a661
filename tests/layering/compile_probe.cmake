# Compiles SOURCE with COMPILER against a target's INCLUDES, DEFINITIONS
# and OPTIONS. EXPECT is "builds", or the header the compiler must fail to
# find: any other failure, or a build, fails the probe.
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
# GCC's words, then Clang's.
string(REPLACE "+" "\\+" header "${EXPECT}")
string(REPLACE "." "\\." header "${header}")
if(NOT errors MATCHES "error: ${header}: No such file or directory|error: '${header}' file not found")
  message(FATAL_ERROR "This should fail for want of ${EXPECT}, and fails otherwise:\n${lines}\n${errors}")
endif()
