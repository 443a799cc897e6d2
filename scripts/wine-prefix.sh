#!/bin/sh
# wine-prefix.sh PREFIX WINEARCH: creates the Wine prefix once; concurrent
# callers wait for the first. No crash debugger is ever started in it.
prefix="$1" arch="$2"
[ -f "$prefix/.zq-ready" ] && exit 0
case $arch in
  win64) loader=/usr/lib/wine/wine64 ;;
  *) loader=wine ;;
esac
run="$(dirname "$0")/wine-exec.sh"
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.zq-ready" ]; then
    export WINEPREFIX="$prefix" WINEARCH="$arch" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
    timeout 300 "$run" "$loader" wineboot.exe -i >/dev/null 2>&1 &&
      "$run" "$loader" reg.exe delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
    timeout 60 wineserver -w
    [ -f "$prefix/system.reg" ] && touch "$prefix/.zq-ready"
  fi
) 9>"$prefix.lock"
[ -f "$prefix/.zq-ready" ]
