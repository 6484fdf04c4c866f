#!/usr/bin/env bash
# Where a build's time went, by area, from ninja's log of the last build of a
# build folder: the job-seconds (each job's own wall time, summed) of the
# product's objects, the test programs' objects, precompiled headers,
# generated code (moc), links and archives, and the heaviest units; with
# the tests' processor time where the folder keeps it (TOLVAR_TEST_TIMES).
#
#   tools/buildcost.sh [build-folder] [how-many-heaviest]
#
# Job-seconds do not depend on how many jobs ran at once as long as the
# machine was not overloaded; compare figures of builds made alike (a clean
# build, ccache off: CCACHE_DISABLE=1). A build folder configured with
# -DTOLVAR_UNIT_TIMES=ON also keeps each compilation's processor time and
# memory (unittimes.tsv), which a loaded machine hardly changes: they are
# printed after the job-seconds.
set -euo pipefail
build=${1:-build}
top=${2:-15}
log=$build/.ninja_log
[[ -f $log ]] || { echo "no ninja log in $build (build it first)" >&2; exit 1; }

# The log is appended to by every build: only an output's last line counts,
# and only while the output exists (a unit that a new configuration no longer
# makes stays in the log). The outputs of one job share its start, end and
# command hash, and are counted once.
awk -v top="$top" -v build="$build" '
BEGIN { FS = "\t" }
/^#/ { next }
{ last[$4] = $0 }
END {
  for (o in last) {
    path = o ~ /^\// ? o : build "/" o
    if (o ~ /\.o$/ && system("test -e \"" path "\"") != 0) continue
    split(last[o], f, "\t")
    key = f[1] "\t" f[2] "\t" f[5]
    if (key in seen) continue
    seen[key] = 1
    count(f[1], f[2], f[4])
  }
  report()
}
function count(start, end, out,    secs, area) {
  secs = (end - start) / 1000.0
  if (out ~ /\.gch$/ || out ~ /cmake_pch/) area = "precompiled headers"
  else if (out ~ /_autogen/ || out ~ /mocs_compilation/ && out !~ /\.o$/) area = "generated code (moc)"
  else if (out ~ /\.o$/ && out ~ /^(tests|build\/tests)\//) area = "test objects"
  else if (out ~ /\.o$/ && out ~ /^bench\//) area = "bench objects"
  else if (out ~ /\.o$/) area = "product objects"
  else if (out ~ /\.a$/) area = "archives"
  else if (out ~ /(^|\/)(test_[a-z]+|bench_[a-z_]+)$/) area = "links: tests and benches"
  else if (out ~ /\.so$/ || out ~ /^bin\//) area = "links: programs"
  else area = "other (configure, copies)"
  sum[area] += secs
  n[area] += 1
  total += secs
  if (out ~ /\.o$/) { units[out] = secs }
}
function report(    a, u) {
  printf "%-28s %10s %7s %7s\n", "area", "job-s", "jobs", "share"
  for (a in sum) printf "%-28s %10.1f %7d %6.1f%%\n", a, sum[a], n[a], 100 * sum[a] / total | "sort -k1,1"
  close("sort -k1,1")
  printf "%-28s %10.1f\n", "total", total
  printf "\nheaviest units (s):\n"
  for (u in units) printf "%8.1f  %s\n", units[u], u | ("sort -rn | head -" top)
}' "$log"

tests=$build/testtimes.tsv
if [[ -f $tests ]]; then
  # A build configured with -DTOLVAR_TEST_TIMES=ON keeps each test's
  # processor time (tools/timedtest.sh) and the test server's; the log grows
  # with every run, and a test's last line counts.
  awk -v top="$top" '
  BEGIN { FS = "\t" }
  NF == 5 { cpu[$5] = $1 + $2; wall[$5] = $4; mem[$5] = $3 }
  END {
    for (t in cpu) { total += cpu[t]; if (t != "(test server)") own += cpu[t] }
    printf "\n%-28s %10.1f\n%-28s %10.1f\n%-28s %10.1f\n", "tests: processor time", total,
      "  in the tests processes", own, "  in the test server", total - own
    printf "\nheaviest tests (cpu-s, wall-s, peak MB):\n"
    for (t in cpu) printf "%8.1f %7s %6d  %s\n", cpu[t], wall[t], mem[t] / 1024, t | ("sort -rn | head -" top)
  }' "$tests"
fi

times=$build/unittimes.tsv
[[ -f $times ]] || exit 0
# The log grows with every build: a unit's last line counts, while its
# object exists.
awk -v top="$top" -v build="$build" '
BEGIN { FS = "\t" }
NF == 4 { cpu[$4] = $1 + $2; mem[$4] = $3 }
END {
  for (o in cpu) {
    path = o ~ /^\// ? o : build "/" o
    if (system("test -e \"" path "\"") != 0) continue
    if (o ~ /\.gch$/ || o ~ /cmake_pch/) area = "precompiled headers"
    else if (o ~ /mocs_compilation/) area = "moc units"
    else if (o ~ /^(tests|build\/tests)\//) area = "test objects"
    else if (o ~ /^bench\//) area = "bench objects"
    else area = "product objects"
    kept[o] = 1; sum[area] += cpu[o]; n[area] += 1; total += cpu[o]
    if (mem[o] > peak[area]) peak[area] = mem[o]
  }
  printf "\n%-28s %10s %7s %7s %9s\n", "processor time", "cpu-s", "units", "share", "peak MB"
  for (a in sum) printf "%-28s %10.1f %7d %6.1f%% %9d\n", a, sum[a], n[a], 100 * sum[a] / total, peak[a] / 1024 | "sort -k1,1"
  close("sort -k1,1")
  printf "%-28s %10.1f\n", "total", total
  printf "\nheaviest units (cpu-s, peak MB):\n"
  for (o in kept) printf "%8.1f %6d  %s\n", cpu[o], mem[o] / 1024, o | ("sort -rn | head -" top)
}' "$times"
