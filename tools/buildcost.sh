#!/usr/bin/env bash
# Where a build's time went, by area, from ninja's log of the last build of a
# build folder: the job-seconds (each job's own wall time, summed) of the
# product's objects, the test programs' objects, precompiled headers,
# generated code (moc), links and archives, and the heaviest units.
#
#   tools/buildcost.sh [build-folder] [how-many-heaviest]
#
# Job-seconds do not depend on how many jobs ran at once as long as the
# machine was not overloaded; compare figures of builds made alike (a clean
# build, ccache off: CCACHE_DISABLE=1).
set -euo pipefail
build=${1:-build}
top=${2:-15}
log=$build/.ninja_log
[[ -f $log ]] || { echo "no ninja log in $build (build it first)" >&2; exit 1; }

# A log keeps the newest run of each output; the outputs of one job share
# its start, end and command hash, and are counted once.
awk -v top="$top" '
BEGIN { FS = "\t" }
/^#/ { next }
{
  key = $1 "\t" $2 "\t" $5
  if (key in seen) next
  seen[key] = 1
  secs = ($2 - $1) / 1000.0
  out = $4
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
END {
  printf "%-28s %10s %7s %7s\n", "area", "job-s", "jobs", "share"
  for (a in sum) printf "%-28s %10.1f %7d %6.1f%%\n", a, sum[a], n[a], 100 * sum[a] / total | "sort -k1,1"
  close("sort -k1,1")
  printf "%-28s %10.1f\n", "total", total
  printf "\nheaviest units (s):\n"
  for (u in units) printf "%8.1f  %s\n", units[u], u | ("sort -rn | head -" top)
}' "$log"
