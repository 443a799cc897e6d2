#!/usr/bin/env bash
# install-twain-source.sh WINE_RUN FOLDER [FOLDER...]
# Installs ZqTW32.ds where the prefix's source manager loads sources from:
# C:\windows\twain_32 (C:\windows\twain_64 for the x86_64 twin), as sane.ds,
# in place of Wine's own. The scan user interface finds the source as the one
# .ds of its own folder, so its libraries and INI files lie beside it and no
# other .ds does. The files come from the FOLDERs in order (a later one's
# file replaces an earlier one's). The folder must also be on the library
# search path of the acquiring application (PATH or WINEPATH).
# Prints the installed folder as Wine names it, then its path on this machine.
set -euo pipefail
run=$(realpath "$1")
shift
prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$run")
arch=$(sed -n 's/^export WINEARCH=\(.*\)$/\1/p' "$run")
[ -n "$prefix" ] && [ -n "$arch" ] || { echo "install-twain-source: $run names no prefix" >&2; exit 1; }
"$run" cmd /c exit >/dev/null 2>&1 || true  # makes the prefix when it is new
folder=twain_32
[ "$arch" = win64 ] && folder=twain_64
target=$prefix/drive_c/windows/$folder
mkdir -p "$target"
rm -f "$target"/*.ds "$target"/*.dll "$target"/*.ini
libraries=(ZqTW32.ds zqui32.dll ZqDrv32.dll Duma.dll Duma32.dll ZqRes32g.dll zqoem32.dll ZqStr32.dll)
for from in "$@"; do
  for file in "${libraries[@]}" "$from"/*.ini; do
    file=$(basename "$file")
    [ -f "$from/$file" ] || continue
    name=$file
    [ "$file" = ZqTW32.ds ] && name=sane.ds
    cp "$from/$file" "$target/$name"
  done
done
[ -f "$target/sane.ds" ] || { echo "install-twain-source: no ZqTW32.ds in $*" >&2; exit 1; }
echo "C:\\windows\\$folder"
echo "$target"
