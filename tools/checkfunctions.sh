#!/usr/bin/env bash
# Lists the product functions whose body passes 150 lines: every .cpp of the
# tree outside tests/ and bench/ (the build folder is not in git). A long body
# is where a reader loses the thread, so it is cut into named steps.
#
# The body is what lies between a function's braces, counted in lines between
# the line of its opening and the line of its closing brace. The matcher skips
# comments, string and character literals (raw strings too, and the digit
# separators of numbers), preprocessor lines and the #else/#elif branches of
# a conditional, so that a brace in any of them counts for nothing. Namespaces
# and extern "C" blocks are scopes, not functions; so are class bodies, whose
# inline members are functions of their own. The brace of an initialiser, a
# table or an enum at namespace or class scope opens data, not a function. A
# lambda counts within the function that holds it.
#
# Prints "file:line: name: N lines" for each and fails when any is listed.
# Usage: tools/checkfunctions.sh [file or folder ...], from anywhere in the
# tree; without arguments it checks the whole tree. LIMIT=n sets the limit.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=${LIMIT:-150}
if [ $# -gt 0 ]; then
  files=$(find "$@" -name '*.cpp' -type f | sed 's|^\./||' | grep -v -E '^(tests|bench|build[^/]*)/' || true)
else
  files=$(git ls-files -- '*.cpp' ':!tests' ':!bench')
fi
[ -n "$files" ] || { echo "No .cpp files to check" >&2; exit 2; }

printf '%s\n' "$files" | LIMIT="$limit" /usr/bin/env python3 -c '
import os, re, sys

LIMIT = int(os.environ["LIMIT"])


def strip(src):
    """The source with comments, literals and preprocessor lines blanked,
    newlines kept so that line numbers stay true."""
    out = []
    i, n = 0, len(src)
    at_line_start = True
    skipping = 0      # depth of #if inside a skipped #else branch
    cond = []         # for each open #if: True once its first branch ended

    def blank(text):
        out.append(re.sub(r"[^\n]", " ", text))

    while i < n:
        c = src[i]
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            j = i
            while True:
                e = src.find("\n", j)
                if e < 0:
                    e = n
                if e > 0 and src[e - 1] == "\\" and e < n:
                    j = e + 1
                    continue
                break
            line = src[i:e]
            word = re.match(r"#\s*(\w*)", line).group(1)
            if word in ("if", "ifdef", "ifndef"):
                cond.append(False)
                if skipping:
                    skipping += 1
            elif word in ("else", "elif"):
                if cond and not skipping:
                    skipping = 1
            elif word == "endif":
                if skipping:
                    skipping -= 1
                if cond:
                    cond.pop()
            blank(line)
            i = e
            continue
        if skipping:
            e = src.find("\n", i)
            if e < 0:
                e = n
            blank(src[i:e])
            i = e
            if i < n:
                out.append("\n")
                i += 1
                at_line_start = True
            continue
        at_line_start = False
        if c == "\n":
            out.append(c)
            i += 1
            at_line_start = True
            continue
        if src.startswith("//", i):
            e = src.find("\n", i)
            if e < 0:
                e = n
            blank(src[i:e])
            i = e
            continue
        if src.startswith("/*", i):
            e = src.find("*/", i + 2)
            e = n if e < 0 else e + 2
            blank(src[i:e])
            out.append(" ")
            i = e
            continue
        m = c in "uULR" and re.match(r"(?:u8|u|U|L)?R\"([^()\\\s]{0,16})\(", src[i:i + 40])
        if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            end = ")" + m.group(1) + "\""
            e = src.find(end, i + m.end())
            e = n if e < 0 else e + len(end)
            out.append("\"\"")
            blank(src[i + 2:e])
            i = e
            continue
        if c == "\"" or c == "\x27":
            if c == "\x27":
                # A digit separator (1\x27000) sits inside a number.
                k = i - 1
                while k >= 0 and (src[k].isalnum() or src[k] in "_."):
                    k -= 1
                word = src[k + 1:i]
                if word and word[0].isdigit():
                    out.append(" ")
                    i += 1
                    continue
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + c)
            blank(src[i + 2:j])
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


QUALIFIERS = re.compile(
    r"\)\s*(?:(?:const|volatile|noexcept(?:\s*\([^()]*\))?|override|final|mutable|&&?|"
    r"throw\s*\([^()]*\))\s*)*(?:->\s*[^{;]+)?$")
INIT_LIST = re.compile(r"\)\s*(?:noexcept\s*)?:(?!:)")


def kind(header):
    """What a brace opens, from the text since the last ; { or } before it."""
    h = " ".join(header.split())
    h = re.sub(r"\[\[[^\]]*\]\]", " ", h).strip()
    h = re.sub(r"^template\s*<.*?>\s*(?=\w)", "", h)
    if re.match(r"^(?:inline\s+)?namespace\b", h) or re.match(r"^extern\s*\"\"$", h):
        return "scope"
    if re.match(r"^(?:typedef\s+)?(?:class|struct|union)\b[^(=]*$", h):
        return "scope"
    if re.match(r"^(?:typedef\s+)?enum\b", h):
        return "data"
    bare = re.sub(r"\boperator\s*(?:\(\)|[^\s(]+)", "operator", h)
    depth = 0
    for ch in bare:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == "=" and depth == 0:
            return "data"
    if "(" in bare and (QUALIFIERS.search(bare) or INIT_LIST.search(bare)):
        return "function"
    return "data"


def name_of(header):
    h = " ".join(header.split())
    m = INIT_LIST.search(h)
    if m:
        h = h[:m.start() + 1]
    h = h.split("->")[0]
    # The last call-like name at the outer level: a macro before the
    # function (one with no semicolon) stands earlier.
    best, depth = None, 0
    for m in re.finditer(r"[()]", h):
        if m.group() == "(":
            if depth == 0:
                w = re.search(r"((?:[A-Za-z_]\w*(?:<[^()]*?>)?::)*(?:operator\s*(?:\(\)|[^\s(]+)|~?[A-Za-z_]\w*))\s*$",
                              h[:m.start()])
                if w:
                    best = re.sub(r"\s+", "", w.group(1))
            depth += 1
        else:
            depth -= 1
    return best or h[:40]


def check(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        s = strip(f.read())
    found = []
    line = 1
    header_start = 0
    stack = []        # one entry a brace: ("scope"|"data"|"function"|"inner", line, header)
    i, n = 0, len(s)
    while i < n:
        c = s[i]
        if c == "\n":
            line += 1
        elif c == ";" and (not stack or stack[-1][0] == "scope"):
            header_start = i + 1
        elif c == "{":
            if stack and stack[-1][0] != "scope":
                stack.append(("inner", line, ""))
            else:
                header = s[header_start:i]
                if INIT_LIST.search(" ".join(header.split())) and re.search(r"[\w>]\s*$", header):
                    # A member initialised with braces inside an initialiser
                    # list: the body is still to come.
                    depth, j = 1, i + 1
                    while j < n and depth:
                        if s[j] == "{":
                            depth += 1
                        elif s[j] == "}":
                            depth -= 1
                        elif s[j] == "\n":
                            line += 1
                        j += 1
                    i = j
                    continue
                stack.append((kind(header), line, header))
            header_start = i + 1
        elif c == "}":
            if stack:
                k, start, header = stack.pop()
                if k == "function" and line - start - 1 > LIMIT:
                    found.append((start, name_of(header), line - start - 1))
            if not stack or stack[-1][0] == "scope":
                header_start = i + 1
        i += 1
    return found


listed = 0
for path in sys.stdin.read().split():
    for start, name, length in check(path):
        print(f"{path}:{start}: {name}: {length} lines")
        listed += 1
if listed:
    print(f"{listed} functions pass {LIMIT} lines: cut them into named steps", file=sys.stderr)
    sys.exit(1)
'
