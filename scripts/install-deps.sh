#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it does nothing (and prints nothing) when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ googletest libgtest-dev libbenchmark-dev
  mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  xvfb x11-apps imagemagick python3-pil
  libcharls-dev libvips-dev
  clang libclang-rt-14-dev
  # Printing of the control center's jobs: CUPS with a PDF printer, read back as pictures.
  cups printer-driver-cups-pdf libcups2:i386 poppler-utils
  fp-utils  # chmcmd, the compiler of the control center's help file
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt-get update -qq
fi
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
