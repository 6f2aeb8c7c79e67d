#!/usr/bin/env bash
# Builds the program (and, unless GLIMMER_TESTS=OFF, the tests) and prints the
# path of VarazIveviduradu.exe. BUILD_TYPE: Debug (the default) or Release; BUILD_DIR:
# the build folder (build, or build-release for Release); BUILD_JOBS: parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${BUILD_TYPE:-Debug}
if [ "$type" = Release ]; then build=${BUILD_DIR:-$root/build-release}; else build=${BUILD_DIR:-$root/build}; fi
tests=${GLIMMER_TESTS:-ON}
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null; }
# A folder made with another compiler (before the product moved to the win32 thread model)
# starts afresh: CMake keeps the compiler it first found.
case "$(cached CMAKE_CXX_COMPILER_AR)" in
  ''|*-win32) ;;
  *) rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" ;;
esac
# A folder configured for another build type or test choice is configured again.
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/build.ninja" ] ||
   [ "$(cached CMAKE_BUILD_TYPE)" != "$type" ] || [ "$(cached GLIMMER_TESTS)" != "$tests" ]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE="$type" -DGLIMMER_TESTS="$tests" >&2
fi
cmake --build "$build" -- -j"${BUILD_JOBS:-$(nproc)}" >&2
echo "$build/VarazIveviduradu.exe"
