#!/bin/sh
# Writes an INI file as the programs read it: code page 936 text with CR LF line ends.
# Usage: to-ini.sh UTF8-SOURCE OUT
set -eu
iconv -f UTF-8 -t GBK "$1" | sed 's/$/\r/' >"$2"
