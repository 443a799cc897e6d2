#!/usr/bin/env bash
# xvfb.sh start|stop DIR, or xvfb.sh run DIR PROGRAM [ARGS...]: one virtual X
# display per build tree for the window tests, on the first free display
# number; its number and process id are kept in DIR/xvfb. `run` starts the
# display when none runs and runs the program on it.
set -euo pipefail
action=$1 dir=$(realpath -m "$2")
shift 2
state=$dir/xvfb
mkdir -p "$state"

running() { [ -f "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; }

start() {
  running && return 0
  rm -f "$state/display"
  # Not holding the lock: later callers wait on it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" >"$state/log" 2>&1 9>&- &
  echo $! >"$state/pid"
  for _ in $(seq 100); do
    [ -s "$state/display" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start: $(cat "$state/log")" >&2
  return 1
}

case $action in
  start) (flock 9; start) 9>"$state/lock" ;;
  stop)
    if running; then kill "$(cat "$state/pid")"; fi
    rm -f "$state/pid" "$state/display" ;;
  run)
    (flock 9; start) 9>"$state/lock"
    export DISPLAY=":$(head -1 "$state/display")"
    exec "$@" ;;
  *) echo "usage: xvfb.sh start|stop DIR | run DIR PROGRAM..." >&2; exit 2 ;;
esac
