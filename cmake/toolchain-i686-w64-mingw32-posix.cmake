# The tests' build: the posix thread model, which GoogleTest needs for std::mutex.
set(GLIMMER_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-i686-w64-mingw32.cmake)
