#!/bin/sh
# wine-test-jobs.sh [SUITES]: how many tests of one Windows suite run at a
# time when SUITES of them (1) run side by side: the cores shared out, at
# least two each. A test under Wine waits for windows, pipes and the printer
# much of its time but also runs its scanner, its program and its server;
# more tests than cores made their own time-outs and waits the tighter bound.
suites=${1:-1}
jobs=$(($(nproc) / suites))
[ "$jobs" -ge 2 ] || jobs=2
echo "$jobs"
