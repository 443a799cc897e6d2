#!/bin/sh
# wine-test-jobs.sh [SUITES]: how many tests of one Windows suite run at a
# time when SUITES of them (1) run side by side: half as many again as the
# cores shared out, at most one per core and at least two each. A test under
# Wine waits for windows, pipes and the printer much of its time but also runs
# its scanner, its program and its server.
suites=${1:-1}
cores=$(nproc)
jobs=$((3 * cores / (2 * suites)))
[ "$jobs" -le "$cores" ] || jobs=$cores
[ "$jobs" -ge 2 ] || jobs=2
echo "$jobs"
