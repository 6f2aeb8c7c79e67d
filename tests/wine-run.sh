#!/usr/bin/env bash
# Runs a Windows test executable under Wine in the prefix of the current test
# run (WINEPREFIX, set by scripts/test.sh); refuses to touch ~/.wine.
set -u
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run: WINEPREFIX is not set; run the tests through scripts/test.sh" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
exec wine "$@"
