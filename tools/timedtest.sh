#!/bin/sh
# The launcher of every test program in a build configured with
# -DTOLVAR_TEST_TIMES=ON: runs the program and appends its processor time
# (its children's too: the programs a road starts, a suite's workers), its
# largest memory and its wall time to a log, one line a run:
#
#   user-s <tab> system-s <tab> max-KB <tab> wall-s <tab> folder[#shard]
#
# (a test that is not a test program names itself in TOLVAR_TEST_TIMES_NAME).
#
# Test wall times in CTest's output follow the other tests' load; on two
# cores the tests are bound by the processor, so what counts is this.
# The test server's own time is logged when it stops (tests/fbserver.sh).
# tools/buildcost.sh sums the log.
log=$1
shift
what=${TOLVAR_TEST_TIMES_NAME:-${TOLVAR_TEST_FOLDER:-$(basename "$1")}}
[ -z "$GTEST_SHARD_INDEX" ] || what="$what#$GTEST_SHARD_INDEX"
exec /usr/bin/time -a -o "$log" -f "%U\t%S\t%M\t%e\t$what" "$@"
