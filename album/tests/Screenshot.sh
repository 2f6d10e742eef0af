#!/usr/bin/env bash
# Starts Albrix from a copy of the program folder the build assembles, waits until its main window is recorded
# in "info.dat", and saves a picture of Wine's desktop with that window; with "hover", after the pointer rests
# on the album button and its tip shows.
#   Screenshot.sh BUILD_FOLDER OUTPUT.png [hover]
set -euo pipefail
build=$1
out=$2
hover=${3:-}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/dist/Albrix/." "$work/"
"$build/wine-run" "$work/Albrix.exe" </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do
  grep -q '^hWnd=' "$work/info.dat" 2>/dev/null && break
  sleep 0.1
done
grep -q '^hWnd=' "$work/info.dat"
sleep 1  # the window paints
if [ "$hover" = hover ]; then
  hwnd=$(sed -n 's/^hWnd=\([0-9]*\).*/\1/p' "$work/info.dat" | head -1)
  "$build/wine-run" "$build/bin/HoverMainButton.exe" "$hwnd"
fi
mkdir -p "$(dirname "$out")"
import -window root -crop 1024x768+0+0 +repage "$out"
test -s "$out"
