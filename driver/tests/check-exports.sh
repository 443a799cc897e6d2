#!/usr/bin/env bash
# check-exports.sh OBJDUMP ZqDrv32.dll expected-names.txt: every documented
# SC_, SH_, SS_, Enum_ and Find_ export must be in the library's export table
# as the build's own objdump shows it.
set -euo pipefail
objdump=$1 dll=$2 expected=$3
actual=$("$objdump" -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && NF == 0 {on = 0} on {print $NF}' |
  grep -E '^(SC_|SH_|SS_|Enum_|Find_)' | sort -u)
missing=$(comm -23 "$expected" <(echo "$actual"))
extra=$(comm -13 "$expected" <(echo "$actual"))
total=$(wc -l < "$expected")
found=$((total - $(echo -n "$missing" | grep -c . || true)))
[ -n "$missing" ] && echo "missing exports:" $missing
[ -n "$extra" ] && echo "undocumented exports:" $extra
echo "$found passed, $((total - found)) failed"
[ -z "$missing" ] && [ -z "$extra" ]
