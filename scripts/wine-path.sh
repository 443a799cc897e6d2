#!/bin/sh
# wine-path.sh WINE_RUN PATH: the path of this machine as Windows programs
# of the build tree name it, converted by winepath.exe through the tree's
# runner (never through Wine's `winepath` command, which needs 32-bit code).
# Fails when no name comes back, so that no program is started with an empty
# path.
windows=$("$1" winepath.exe -w "$2" 2>/dev/null | tr -d '\r')
if [ -z "$windows" ]; then
  echo "wine-path.sh: $1 converted no path for $2" >&2
  exit 1
fi
printf '%s\n' "$windows"
