#!/usr/bin/env bash
# own-wine.sh TREE NAME COMMAND [ARGUMENT...]: runs the test NAME of the build
# tree TREE with a Wine of its own, so that the tests which start the virtual
# scanner, install the TWAIN source, count the port library's shared slots or
# look for windows by title run side by side. The test gets a copy of the
# tree's prepared prefix (TREE/own-wine/prepared) with its own wineserver,
# which keeps the named pipes, mutexes, shared memory and desktop of its
# programs apart from every other test's, its own X display, and a copy of
# the tree's program folder (the programs keep INI files beside themselves).
# Arguments naming the tree's runner (TREE/wine-run) or the program folder
# (TREE/bin) name the copies instead, and so does the working directory.
# The copies, the server with every process it has and the display end with
# the test, also when the test is killed on its time-out: a watcher outside
# the test's processes clears them once the test is gone.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)

clear_own() {  # dir: ends the Wine and the display of one test run, removes its files
  WINEPREFIX=$1/wineprefix wineserver -k 2>/dev/null || true
  "$scripts/xvfb.sh" stop "$1" 2>/dev/null || true
  rm -rf "$1" 2>/dev/null || { sleep 1; rm -rf "$1"; }
}

if [ "$1" = --watch ]; then  # --watch DIR PID: clears DIR once PID has ended
  tail --pid="$3" -s 0.2 -f /dev/null
  clear_own "$2"
  exit 0
fi

# copy FROM TO FIND-TESTS...: TO becomes FROM with hard links for the files
# that the FIND-TESTS select (programs and libraries, which are only read:
# linking them keeps a copy quick and small) and copies of all other files.
copy() {
  cp -al "$1" "$2"
  (cd "$1" && find . -type f ! \( "${@:3}" \) -print0 | xargs -0 -r cp -a --parents --remove-destination -t "$2")
}

given=${1%/} tree=$(realpath "$1") name=$2
shift 2
runs=$tree/own-wine
mkdir -p "$runs"
# Runs whose watcher did not get to clear them (the machine stopped).
for old in "$runs/$name".*; do
  [ -f "$old/pid" ] && ! kill -0 "$(cat "$old/pid")" 2>/dev/null && clear_own "$old"
done
prepared=$runs/prepared
"$scripts/wine-prefix.sh" "$prepared" "$(sed -n 's/^export WINEARCH=//p' "$tree/wine-run")" ||
  { echo "own-wine: $name: the prepared prefix $prepared could not be made" >&2; exit 1; }

own=$(mktemp -d "$runs/$name.XXXX")
echo $$ >"$own/pid"
setsid -f bash "$0" --watch "$own" $$ </dev/null >/dev/null 2>&1
stage="copying the prefix and the programs"
trap 'status=$?; [ $status = 0 ] || [ -z "$stage" ] || echo "own-wine: $name: $stage failed" >&2; clear_own "$own"' EXIT
sed "s|^export WINEPREFIX=.*|export WINEPREFIX=\"$own/wineprefix\"|" "$tree/wine-run" >"$own/wine-run"
chmod +x "$own/wine-run"
# Wine's libraries and programs; its spooler copies printer drivers in again.
copy "$prepared" "$own/wineprefix" \( -path '*/windows/system32/*' -o -path '*/windows/syswow64/*' \
  -o -path '*/windows/winsxs/*' \) ! -path '*/spool/*'
copy "$tree/bin" "$own/bin" -name '*.exe' -o -name '*.dll' -o -name '*.ds'
stage="starting Wine in $own/wineprefix"
source "$scripts/wine-env.sh" "$own" >/dev/null

own_path() {  # path: the path in the test's copies for a path of the tree
  case $1 in
    "$given/wine-run" | "$tree/wine-run") echo "$own/wine-run" ;;
    "$given/bin" | "$given/bin/"*) echo "$own/bin${1#"$given/bin"}" ;;
    "$tree/bin" | "$tree/bin/"*) echo "$own/bin${1#"$tree/bin"}" ;;
    *) echo "$1" ;;
  esac
}
command=()
for argument in "$@"; do command+=("$(own_path "$argument")"); done
cd "$(own_path "$PWD")"
stage=
status=0
"${command[@]}" || status=$?

# A file written in place through one of the links would have changed the
# tree's programs or the prepared prefix for every later test.
written=$(find "$own/wineprefix" "$own/bin" -type f -links +1 -newer "$own/pid")
if [ -n "$written" ]; then
  echo "own-wine: $name wrote into files shared with the tree or other tests (replace them instead):" $written >&2
  rm -rf "$prepared"
  status=1
fi
exit $status
