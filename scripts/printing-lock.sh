#!/usr/bin/env bash
# printing-lock.sh SECONDS COMMAND [ARGUMENT...]
# Runs COMMAND holding the lock of the printing tests, which every build tree
# on this machine shares: they count the files of CUPS's one PDF folder
# (scripts/cups-pdf-printer.sh). COMMAND gets SECONDS from the moment the
# lock is had, so a wait for another tree's printing test is not taken from
# its own time; the caller's time-out allows for that wait. The lock lies in
# /tmp, which every machine has and every user may write (ZQ_PRINTING_LOCK_FILE
# names another file). Neither COMMAND nor the Wine processes it starts hold
# the lock. Without the lock COMMAND is not run: it would count other trees'
# files.
set -uo pipefail
seconds=$1
shift
lock=${ZQ_PRINTING_LOCK_FILE:-/tmp/zq-cups-pdf-jobs.lock}
refused() {
  echo "printing-lock: $1 $lock (a file of another user may be left there); the test is not run" >&2
  exit 1
}
[ -e "$lock" ] || : 2>/dev/null >>"$lock"
# Opened for reading: a file of another user in /tmp may not be opened to write.
exec 9<"$lock" || refused "cannot open"
flock -n 9
status=$?
if [ $status = 1 ]; then
  echo "printing-lock: waiting for $lock (another build tree's printing test)"
  start=$SECONDS
  flock 9 || refused "cannot lock"
  echo "printing-lock: had the lock after $((SECONDS - start)) s"
elif [ $status != 0 ]; then
  refused "cannot lock"
fi
timeout -k 10 "$seconds" "$@" 9<&-
status=$?
[ $status = 124 ] && echo "printing-lock: $1 did not end within $seconds s"
exit $status
