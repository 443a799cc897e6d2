#!/usr/bin/env bash
# check-exports.sh ZqDrv32.dll expected-names.txt: every documented SC_, SH_,
# SS_, Enum_ and Find_ export must be in the library's export table as
# objdump shows it.
set -euo pipefail
dll=$1 expected=$2
objdump=$(command -v i686-w64-mingw32-objdump || command -v objdump)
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
