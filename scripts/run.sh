#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the album program.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_and_build
ensure_display
trap stop_display EXIT
program="$build/bin/Albrix.exe"
[ -f "$program" ] || program="$build/bin/SampleWindow.exe"
"$build/wine-run" "$program"
