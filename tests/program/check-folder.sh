#!/usr/bin/env bash
# The program folder the build assembles holds exactly the files a user gets (files.txt),
# and its ZIP unpacks to the same folder, byte for byte.
#   check-folder.sh BUILD_FOLDER EXPECTED_FILES
set -euo pipefail
dist=$1/dist
expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$dist/Albrix" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/found.txt"
LC_ALL=C sort "$expected" >"$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/found.txt"; then
  echo "dist/Albrix differs from the expected files (- expected, + found)"
  exit 1
fi

unzip -q "$dist/Albrix.zip" -d "$work/unzipped"
if ! diff -r "$dist/Albrix" "$work/unzipped/Albrix"; then
  echo "dist/Albrix.zip does not unpack to dist/Albrix"
  exit 1
fi
echo "dist/Albrix holds the $(wc -l <"$work/expected.txt") expected files; the ZIP unpacks to the same"
