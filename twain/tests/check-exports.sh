#!/usr/bin/env bash
# check-exports.sh OBJDUMP ZqTW32.ds ZqTW32.def: the source's export table, as
# the build's own objdump shows it, holds exactly the names of the .def file.
set -euo pipefail
objdump=$1 library=$2 def=$3
expected=$(awk 'on && NF {print $1} /^EXPORTS/ {on = 1}' "$def" | sort)
actual=$("$objdump" -p "$library" | awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && NF == 0 {on = 0}
  on {print $NF}' | sort)
if [ "$expected" != "$actual" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  echo "export table differs from $def"
  exit 1
fi
echo "exports:" $actual
