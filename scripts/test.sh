#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_and_build
ensure_display
cleanup() { "$build/wine-run" --stop; stop_display; }
trap cleanup EXIT
"$build/wine-run" --start
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure
