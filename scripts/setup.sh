#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks to build and test the product:
# the i686 mingw-w64 toolchain, 32-bit Wine, Xvfb, fonts, and the Debian source packages
# the build compiles with that toolchain. Idempotent; quiet when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/.deps"

packages=(wine wine32:i386 wine64 g++-mingw-w64-i686 mingw-w64-tools xvfb xauth
          fonts-wqy-microhei fonts-wine googletest tcl locales imagemagick dpkg-dev
          python3 zip unzip cmake ninja-build g++ make libsqlite3-dev xdotool)

missing=()
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

have_src() { [ -f /etc/apt/sources.list.d/deb-src.sources ]; }

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ -n "${need_i386:-}" ] || [ ${#missing[@]} -gt 0 ] || ! have_src; then
  echo "setup: installing ${missing[*]:-source lists}" >&2
  [ -n "${need_i386:-}" ] && sudo_ dpkg --add-architecture i386
  if ! have_src; then
    sudo_ tee /etc/apt/sources.list.d/deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  sudo_ apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

# A Chinese locale, so that Wine's ANSI code page is 936.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo "setup: generating zh_CN.UTF-8" >&2
  sudo_ localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

# Source packages compiled with the cross toolchain (never committed).
mkdir -p "$deps"
fetch_src() { # name glob
  local name=$1 glob=$2
  if ! compgen -G "$deps/$glob" >/dev/null; then
    echo "setup: fetching source of $name" >&2
    (cd "$deps" && apt-get source -qq "$name" >/dev/null 2>&1) || (cd "$deps" && apt-get source "$name")
  fi
}
fetch_src sqlite3 'sqlite3-*/'
fetch_src zlib 'zlib-*/'
fetch_src libxml2 'libxml2-*/'
if ! compgen -G "$deps/mingw-w64-*/" >/dev/null && ! [ -d "$deps/mingw-idl" ]; then
  echo "setup: fetching mingw-w64 IDL files" >&2
  (cd "$deps" && apt-get source --download-only -qq mingw-w64 >/dev/null 2>&1)
  tarball=$(ls "$deps"/mingw-w64_*.orig.tar.* | head -1)
  mkdir -p "$deps/mingw-idl"
  tar -xf "$tarball" -C "$deps/mingw-idl" --wildcards --strip-components=3 '*/mingw-w64-headers/include/*.idl'
  rm -f "$deps"/mingw-w64_*
fi
exit 0
