#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the album program on the sample data
# in the program folder the build assembles (build/dist/Albrix).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_and_build
ensure_display
trap stop_display EXIT
"$build/wine-run" "$build/dist/Albrix/Albrix.exe"
