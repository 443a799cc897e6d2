#!/usr/bin/env bash
# check-ordinals.sh OBJDUMP ZqPoll.dll ZqPoll.def: the library's export table,
# as the build's own objdump shows it, holds exactly the names of the .def
# file at their ordinals.
set -euo pipefail
objdump=$1 dll=$2 def=$3
expected=$(awk '$2 ~ /^@[0-9]+$/ {sub("@", "", $2); print $2, $1}' "$def" | sort -n)
# objdump numbers the names from the ordinal base.
actual=$("$objdump" -p "$dll" | awk '/^Ordinal Base/ {base = $3}
  /^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && NF == 0 {on = 0}
  on {gsub(/[\[\]]/, ""); print $1 + base, $NF}' | sort -n)
if [ "$expected" != "$actual" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  echo "export table differs from $def"
  exit 1
fi
echo "$(echo "$expected" | wc -l) exports at their ordinals"
