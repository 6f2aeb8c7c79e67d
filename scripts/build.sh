#!/usr/bin/env bash
# Builds the program (and, unless GLIMMER_TESTS=OFF, the tests) and prints the
# path of VarazIveviduradu.exe. BUILD_DIR, BUILD_TYPE and BUILD_JOBS may be set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
type=${BUILD_TYPE:-Debug}
tests=${GLIMMER_TESTS:-ON}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE="$type" -DGLIMMER_TESTS="$tests" >&2
fi
cmake --build "$build" -- -j"${BUILD_JOBS:-$(nproc)}" >&2
echo "$build/VarazIveviduradu.exe"
