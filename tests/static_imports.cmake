# Fails when the program imports a DLL at load time beyond kernel32 and the C runtime:
# the others are delay-loaded (see the top CMakeLists), so a second instance ends
# without loading them. A new call missing from cmake/delayload/*.def shows up here;
# scripts/make-delay-defs.sh adds it.
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump failed on ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
set(unexpected)
foreach(entry ${names})
  string(REPLACE "DLL Name: " "" dll "${entry}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt)\\.dll$")
    list(APPEND unexpected ${dll})
  endif()
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "no import table found in ${EXE}")
endif()
if(unexpected)
  message(FATAL_ERROR "loaded at start: ${unexpected}; a call missing from cmake/delayload/*.def? "
    "BUILD_DIR=<this build> scripts/make-delay-defs.sh lists it")
endif()
message(STATUS "static imports: ${names}")
