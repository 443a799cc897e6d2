#!/bin/sh
# wine-test-jobs.sh: how many tests of one Windows suite run at a time. A test
# under Wine waits for windows, pipes and the printer much of its time, so
# each suite runs as many tests as there are cores (at least two), also when
# the i686 and x86_64 suites run side by side.
cores=$(nproc)
[ "$cores" -ge 2 ] || cores=2
echo "$cores"
