#!/usr/bin/env bash
# Checks that the house notes stay true as folders come and go:
#  - every library folder (a folder under platform/, common/, warehouse/,
#    payroll/, fixedassets/ or programs/ whose CMakeLists.txt makes a library
#    or a program) has its README.md;
#  - ARCHITECTURE.md, the map, links every library folder's README.md;
#  - the map names no folder that is gone: every relative link of the map and
#    of the folders' READMEs leads to a file or folder of the tree (and to a
#    heading of it where the link names one), and every path in backticks in
#    the map that starts at a top folder of the tree and names a folder (its
#    last part has no extension) is a folder of the tree;
#  - the tests mirror the sources: every folder tests/<top>/<folder> is the
#    test folder of the source folder <top>/<folder> (the suites of its parts
#    lie below it), and the README.md of every library folder that has one
#    names it, so that a reader of the source finds its tests.
# Prints every fault with what to do about it and fails when there is one.
# Usage: tools/checkdocs.sh, from anywhere in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."

map=ARCHITECTURE.md
faults=0
fault() {
  echo "$*" >&2
  faults=$((faults + 1))
}

[ -f "$map" ] || { echo "No $map at the root of the tree" >&2; exit 1; }

libraries=$(for top in platform common warehouse payroll fixedassets programs; do
              [ -d "$top" ] && find "$top" -name CMakeLists.txt -print
            done \
            | while read -r cm; do
                if grep -q -E '^[[:space:]]*(tolvar_library|add_library|add_executable)[[:space:]]*\(' "$cm"; then
                  dirname "$cm"
                fi
              done | sort)

for folder in $libraries; do
  [ -f "$folder/README.md" ] \
    || fault "$folder: a library folder without README.md: write what lives there, its main classes and its subsystem"
  grep -q -F "]($folder/README.md)" "$map" \
    || fault "$map: does not link $folder/README.md: add the folder's line under \"The folders\""
done

# Relative link targets of a markdown file, one per line as "line:target".
links() {
  grep -n -o -E '\]\([^)[:space:]]+\)' "$1" | sed -E 's/^([0-9]+):\]\(([^)]*)\)$/\1:\2/' \
    | grep -v -E '^[0-9]+:[a-z]+:' || true
}

# The anchors of a markdown file's headings, as the renderers make them.
anchors() {
  sed -n 's/^#\{1,6\}[[:space:]]\{1,\}//p' "$1" | tr '[:upper:]' '[:lower:]' \
    | sed -e 's/[^a-z0-9_ -]//g' -e 's/ /-/g'
}

for doc in "$map" $(for f in $libraries; do [ -f "$f/README.md" ] && echo "$f/README.md"; done); do
  base=$(dirname "$doc")
  while IFS=: read -r line target; do
    [ -n "$target" ] || continue
    path=${target%%#*}
    file=$base/$path
    [ -n "$path" ] || file=$doc
    if [ ! -e "$file" ]; then
      fault "$doc:$line: links $target, which is not in the tree"
    elif [ "$path" != "$target" ] && [ -f "$file" ] && ! anchors "$file" | grep -q -x -F "${target#*#}"; then
      fault "$doc:$line: links $target, but ${path:-$doc} has no such heading"
    fi
  done < <(links "$doc")
done

# Folder paths in backticks in the map: from a top folder of the tree, with
# no placeholder, and a last part without an extension.
tops=$(git ls-files | sed -n 's,/.*,,p' | sort -u | paste -sd'|')
while IFS=: read -r line path; do
  path=${path%/}
  [ -d "$path" ] || fault "$map:$line: names the folder $path, which is not in the tree"
done < <(grep -n -o -E '`[^`[:space:]]+`' "$map" | sed -E 's/^([0-9]+):`(.*)`$/\1:\2/' \
         | grep -E "^[0-9]+:($tops)/" | grep -v -E '[]<>*[]' | grep -v -E '/[^/]*\.[^/]*$' || true)

# The test tree mirrors the sources. The two suites over every program's
# windows and start stand beside the programs' own folders.
across_programs="tests/programs/surface tests/programs/wiring"
for top in platform common warehouse payroll fixedassets programs; do
  [ -d "tests/$top" ] || continue
  for t in tests/"$top"/*/; do
    t=${t%/}
    case " $across_programs " in *" $t "*) continue ;; esac
    [ -d "${t#tests/}" ] \
      || fault "$t: no source folder ${t#tests/}: move the suite under the test folder of the source folder it tests"
  done
done
for folder in $libraries; do
  case $folder in */*/*) continue ;; esac
  [ -d "tests/$folder" ] && [ -f "$folder/README.md" ] || continue
  grep -q -F "tests/$folder" "$folder/README.md" \
    || fault "$folder/README.md: does not name its tests, tests/$folder/: say what they cover"
done

if [ "$faults" -gt 0 ]; then
  echo "$faults fault(s) in the house notes" >&2
  exit 1
fi
