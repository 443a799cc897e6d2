#!/bin/sh
# Creates the Wine prefix named by $1 once; concurrent callers wait for the first.
prefix="$1"
[ -f "$prefix/.zq-ready" ] && exit 0
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.zq-ready" ]; then
    WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
      wineboot -i >/dev/null 2>&1 && { WINEPREFIX="$prefix" timeout 60 wineserver -w; true; } && touch "$prefix/.zq-ready"
  fi
) 9>"$prefix.lock"
[ -f "$prefix/.zq-ready" ]
