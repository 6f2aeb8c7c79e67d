# Cross build for 32-bit Windows with Debian's mingw-w64. The product uses the win32 thread
# model: it starts no C++ threads, and the posix model's winpthread imports kernel32 functions
# that Windows 2000 and XP lack. toolchain-i686-w64-mingw32-posix.cmake (the tests: GoogleTest
# needs std::mutex) sets GLIMMER_THREAD_MODEL before including this file.
if(NOT GLIMMER_THREAD_MODEL)
  set(GLIMMER_THREAD_MODEL win32)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${GLIMMER_THREAD_MODEL})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${GLIMMER_THREAD_MODEL})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test executables run under Wine; tests/wine-run.sh picks the prefix of the run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine-run.sh)
