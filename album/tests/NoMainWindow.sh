#!/usr/bin/env bash
# Albrix started where it cannot make its main window (its process has no display to open)
# says why on its error output (no message box can be shown there either), writes nothing
# into "info.dat" and ends with an error code.
#   NoMainWindow.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/dist/Albrix/." "$work/"
display=:9999
while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((${display#:} + 1)); done

set +e
DISPLAY=$display timeout 60 "$build/wine-run" "$work/Albrix.exe" </dev/null >/dev/null 2>"$work/errors.txt"
code=$?
set -e
said=$(iconv -f GBK -t UTF-8 "$work/errors.txt")
fail() { echo "$1"; echo "error output: $said"; exit 1; }
[ "$code" -ne 0 ] || fail "exit code 0"
[ "$code" -ne 124 ] || fail "still running after 60 s"
grep -q "无法创建程序的主窗口，程序不能运行。" <<<"$said" || fail "no explanation on the error output"
[ ! -e "$work/info.dat" ] || fail "info.dat written: $(cat "$work/info.dat")"
echo "exit code $code; said: $said"
