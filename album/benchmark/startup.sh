#!/usr/bin/env bash
# Figures, not a test: the album's start-up against a minimal window's (StartupBenchmark),
# with the Wine server and both programs pinned to one processor.
#   bash album/benchmark/startup.sh BUILD_FOLDER [ROUNDS]
# ALBRIX_CPU chooses the processor (default: the last one). Nothing else may use the build's
# Wine prefix meanwhile: the run starts and stops its Wine server.
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cpu=${ALBRIX_CPU:-$(($(nproc) - 1))}
export ALBRIX_BUILD=$build
unset DISPLAY
source "$root/scripts/lib.sh"
ensure_display
cleanup() { "$build/wine-run" --stop; stop_display; }
trap cleanup EXIT
taskset -c "$cpu" "$build/wine-run" --start
taskset -c "$cpu" "$build/wine-run" "$build/bin/StartupBenchmark.exe" "${2:-15}"
