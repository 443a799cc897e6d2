#!/usr/bin/env bash
# printing-lock.sh runs its command only while it holds the lock, and passes on
# the command's status.
set -uo pipefail
script=$(dirname "$0")/../printing-lock.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# lock file | expected status | whether the command runs
cases=(
  "$tmp/free.lock|3|runs"
  "$tmp/not-a-folder/printing.lock|1|refused"  # cannot be made nor opened
)
: >"$tmp/not-a-folder"
for case in "${cases[@]}"; do
  IFS='|' read -r lock expected runs <<<"$case"
  rm -f "$tmp/ran"
  output=$(ZQ_PRINTING_LOCK_FILE=$lock bash "$script" 10 bash -c "touch $tmp/ran; exit 3" 2>&1)
  status=$?
  [ $status = "$expected" ] || fail "$lock: status $status, not $expected: $output"
  if [ "$runs" = runs ]; then
    [ -e "$tmp/ran" ] || fail "$lock: the command did not run: $output"
  else
    [ ! -e "$tmp/ran" ] || fail "$lock: the command ran without the lock: $output"
    grep -q "printing-lock: cannot open $lock" <<<"$output" || fail "$lock: no reason given: $output"
  fi
done
exit $failed
