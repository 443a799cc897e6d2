#!/usr/bin/env bash
# resource-header-deps.sh NINJA BUILD_DIR
# In a built tree, every resource object is rebuilt when a file its resource
# script includes changes: a header, a header included by one, or another
# script. The included files are read from the #include lines themselves,
# resolved as the preprocessor does (the including file's folder for "...",
# then the object's -I folders); what none of those holds is the toolchain's.
# Ninja rebuilds an object when one of its inputs or recorded dependencies is
# newer than it, so each included file must be among those. Nothing in the tree
# is touched: the other tests of the tree may be running.
set -euo pipefail
ninja=$1
cd "$2"

# find_include NAME FOLDER...: the first FOLDER/NAME that exists.
find_include() {
  local name=$1 folder
  shift
  for folder in "$@"; do
    [ -f "$folder/$name" ] && { realpath "$folder/$name"; return; }
  done
  return 0
}

# included FILE: the files FILE includes, at any depth (uses `folders`).
included() {
  local file=$1 line name found
  while IFS= read -r line; do
    name=${line:1}
    if [ "${line:0:1}" = '"' ]; then
      found=$(find_include "$name" "$(dirname "$file")" "${folders[@]}")
    else
      found=$(find_include "$name" "${folders[@]}")
    fi
    [ -n "$found" ] && [ -z "${seen[$found]:-}" ] || continue
    seen[$found]=1
    echo "$found"
    included "$found"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<][^">]*\).*/\1/p' "$file")
}

objects=$("$ninja" -t targets all | sed -n 's/^\(.*\): RC_COMPILER__.*/\1/p')
[ -n "$objects" ] || { echo "no resource objects in $PWD"; exit 1; }

failed=0
for object in $objects; do
  # The resource compiler's own arguments: its -I folders and the script.
  eval "set -- $("$ninja" -t commands -s "$object")"
  folders=() script=
  while [ $# -gt 0 ]; do
    case $1 in
      -I) folders+=("$2"); shift ;;
      -I?*) folders+=("${1#-I}") ;;
      *.rc) script=$(realpath "$1") ;;
    esac
    shift
  done
  # What Ninja compares the object with: its inputs (order-only ones aside)
  # and the dependencies recorded when it was built.
  known=$( { "$ninja" -t query "$object" | sed -n '/^  input:/,/^  outputs:/s/^    \(| \)\{0,1\}\([^|].*\)/\2/p'
             "$ninja" -t deps "$object" | sed -n 's/^    //p'; } | xargs -r realpath -m)
  declare -A seen=()
  for file in $(included "$script"); do
    if ! grep -qxF "$file" <<<"$known"; then
      echo "$object: a change to $file would not rebuild it"
      failed=1
    fi
  done
  unset seen
done
exit $failed
