#!/usr/bin/env bash
# Builds the Release exe and writes the download: dist/VarazIveviduradu-<version>.zip
# (the exe, README.txt and LICENSE.txt) and dist/SHA256SUMS beside it. The same commit
# gives the same bytes in any folder and on any machine with the same Debian packages.
# BUILD_DIR (default build-package/) and DIST_DIR (default dist/) may be set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
build=${BUILD_DIR:-$root/build-package}
dist=${DIST_DIR:-$root/dist}
exe=$(BUILD_DIR=$build BUILD_TYPE=Release GLIMMER_TESTS=OFF "$root/scripts/build.sh")
python3 "$root/scripts/package.py" --root "$root" --exe "$exe" --dist "$dist"
