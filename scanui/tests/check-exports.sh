#!/usr/bin/env bash
# check-exports.sh OBJDUMP zqui32.dll exports.txt: the library's export table,
# as the build's own objdump shows it, names exactly the listed functions,
# undecorated.
set -euo pipefail
objdump=$1 library=$2 expected=$3
actual=$("$objdump" -p "$library" | awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && NF == 0 {on = 0}
  on {print $NF}' | sort)
if ! diff <(sort "$expected") <(echo "$actual"); then
  echo "the export table differs from $expected"
  exit 1
fi
echo "$(echo "$actual" | wc -l) exports:" $actual
