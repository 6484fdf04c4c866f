#!/usr/bin/env bash
# Checks the include directions of the tree against the link graph that
# CMake wrote at configure time (cmake/IncludeRules.cmake):
#  - a folder of the programs (not of tests/ or bench/, whose programs
#    gather many folders) includes only from itself and from the folders it
#    links, directly or through them;
#  - no layer includes a higher one: platform, common, then warehouse,
#    payroll and fixedassets, then programs, then tests and bench;
#  - a data-module file (a header declaring a Tdm class and its source, or
#    a source file outside tests/ defining members of one) includes no window header (one
#    declaring a Tfm class).
# Prints every violation as file:line and fails when there is one.
# Usage: tools/checkincludes.sh <build folder>, from anywhere in the tree.
set -euo pipefail
build=${1:?usage: $0 <build folder>}
rules="$(cd "$build" && pwd)/includerules.txt"
cd "$(dirname "$0")/.."
[ -f "$rules" ] || { echo "No $rules: configure the build first" >&2; exit 2; }

files=$(git ls-files '*.cpp' '*.h' '*.inc')
windows=$(grep -l -E '^class ((Tfm|TFrm|Tdlg)[A-Za-z0-9_]*[^;]*|[A-Za-z0-9_]+( final)? : public (QDialog|QWidget|QMainWindow|QFrame)\b.*)$' \
           -- $(git ls-files '*.h') || true)
datamodules=$( (grep -l -E '^class Tdm[A-Za-z0-9_]*[^;]*$' -- $(git ls-files '*.h' ':!tests' ':!programs')
                git grep -l -E '^[A-Za-z_][^;(]*\bTdm[A-Za-z0-9_]*::~?[A-Za-z_0-9]+\(' -- '*.cpp' ':!tests' ':!programs') || true)

# Include lines as "file:line:path".
includes=$(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' -- $files \
           | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2:\3/' || true)

{
  echo "#rules"; cat "$rules"
  echo "#windows"; printf '%s\n' $windows
  echo "#datamodules"; printf '%s\n' $datamodules
  echo "#includes"; printf '%s\n' "$includes"
} | awk '
function layer(folder,   top) {
  top = folder; sub(/\/.*/, "", top)
  if (top == "platform") return 0
  if (top == "common") return 1
  if (top == "warehouse" || top == "payroll" || top == "fixedassets") return 2
  if (top == "programs") return 3
  return 4
}
function owner(path,   best, f) {
  best = ""
  for (f in isfolder)
    if (index(path, f "/") == 1 && length(f) > length(best)) best = f
  return best
}
function stem(path) { sub(/\.(h|cpp|inc)$/, "", path); return path }
/^#/ { section = substr($0, 2); next }
section == "rules" {
  isfolder[$1] = 1
  for (i = 2; i <= NF; i++) { link[$1, $i] = 1; isfolder[$i] = 1 }
  next
}
section == "windows" && $0 != "" { window[$0] = 1; next }
section == "datamodules" && $0 != "" { datamodule[$0] = 1; datamodule[stem($0) ".cpp"] = 1; next }
section == "includes" && $0 != "" {
  n = split($0, part, ":"); file = part[1]; line = part[2]; inc = part[3]
  if (index(inc, "/") == 0) next
  if (!(file in ownerof)) ownerof[file] = owner(file)
  if (!(inc in ownerof)) ownerof[inc] = owner(inc)
  from = ownerof[file]; to = ownerof[inc]
  if (from == "" || to == "" || from == to) {
    # same folder: only the window rule applies
  } else if (layer(to) > layer(from)) {
    msg[++bad] = file ":" line ": includes " inc ": " from " is below " to
    next
  } else if (layer(from) < 4) {
    checks[++nchecks] = file SUBSEP line SUBSEP inc SUBSEP from SUBSEP to
  }
  if ((file in datamodule) && (inc in window) && stem(inc) != stem(file))
    msg[++bad] = file ":" line ": includes the window header " inc " into a data module"
  next
}
END {
  # Everything a folder links, through the folders it links.
  changed = 1
  while (changed) {
    changed = 0
    for (k in link) {
      split(k, ab, SUBSEP)
      for (f in isfolder)
        if (((ab[2], f) in link) && !((ab[1], f) in link)) { link[ab[1], f] = 1; changed = 1 }
    }
  }
  for (i = 1; i <= nchecks; i++) {
    split(checks[i], c, SUBSEP)
    if (!((c[4], c[5]) in link))
      msg[++bad] = c[1] ":" c[2] ": includes " c[3] ", but " c[4] " does not link " c[5]
  }
  for (i = 1; i <= bad; i++) print msg[i] > "/dev/stderr"
  if (bad) { print bad " include(s) against the direction of the layers" > "/dev/stderr"; exit 1 }
}'
