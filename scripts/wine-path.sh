#!/bin/sh
# wine-path.sh [-u] WINE_RUN PATH: the path of this machine as Windows
# programs of the build tree name it (with -u: the path of this machine that
# a Windows name stands for), converted by winepath.exe through the tree's
# runner (never through Wine's `winepath` command, which needs 32-bit code).
# Fails when no name comes back, so that no program is started with an empty
# path and no check looks at one.
direction=-w
if [ "$1" = -u ]; then
  direction=-u
  shift
fi
converted=$("$1" winepath.exe "$direction" "$2" 2>/dev/null | tr -d '\r')
if [ -z "$converted" ]; then
  echo "wine-path.sh: $1 converted no path for $2" >&2
  exit 1
fi
printf '%s\n' "$converted"
