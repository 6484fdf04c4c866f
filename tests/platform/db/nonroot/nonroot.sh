#!/usr/bin/env bash
# The embedded engine of an ordinary user (design.md, "Database"). Debian's
# lock folder of the engine is open to the firebird group only, so each
# user's engine works in a Firebird root and a lock folder of his own.
#
# The current user makes a database with tolvar-admin; another user (uid
# 65534 when this runs as root, else the current user again) then opens that
# same database with tolvar-admin, makes the demo of his own, and runs the
# database layer's tests of two processes sharing one database file and of
# the private folders: once with a runtime folder of his own and once
# without one (the temporary folder). Each user's root and lock folder must
# be his own.
#
#   nonroot.sh TOLVAR_ADMIN TEST_DB SCHEMA_DIR
set -euo pipefail
admin=$1 testdb=$2 schema=$3

fail() { echo "FAILED: $*" >&2; exit 1; }

self=$(id -u)
if [ "$self" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
  other=65534
else
  other=$self
fi

work=$(mktemp -d /tmp/tolvar-nonroot-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"

# Build folders may be closed to the other user: he runs copies.
mkdir "$work/bin" "$work/shared"
cp "$admin" "$testdb" "$work/bin/"
cp -r "$schema" "$work/db"
chmod -R a+rX "$work/bin" "$work/db"

# Each user's home, runtime folder and temporary folder, his alone.
for who in self other; do
  uid=${!who}
  mkdir -p "$work/$who/home" "$work/$who/run" "$work/$who/tmp"
  chmod 0700 "$work/$who/home" "$work/$who/run" "$work/$who/tmp"
  [ "$uid" -eq "$self" ] || chown -R "$uid:$uid" "$work/$who"
done

# run WHO runtime|noruntime COMMAND...: with a clean environment of that
# user's own folders.
run() {
  local who=$1 rt=$2; shift 2
  local uid=${!who}
  local vars=(HOME="$work/$who/home" TMPDIR="$work/$who/tmp" PATH=/usr/sbin:/usr/bin:/sbin:/bin
              LC_ALL=C.UTF-8 TZ=Europe/Tallinn TOLVAR_DEMO_DAY=2026-12-31 QT_QPA_PLATFORM=offscreen)
  [ "$rt" = runtime ] && vars+=(XDG_RUNTIME_DIR="$work/$who/run")
  echo "--- as uid $uid ($rt): $*"
  if [ "$uid" -ne "$self" ]; then
    setpriv --reuid="$uid" --regid="$uid" --clear-groups -- env -i "${vars[@]}" "$@"
  else
    env -i "${vars[@]}" "$@"
  fi
}

# check_folder PATH UID [MODE]: a real folder of that user (and that mode).
check_folder() {
  [ -d "$1" ] && [ ! -L "$1" ] || fail "$1 is not a folder"
  [ "$(stat -c %u "$1")" = "$2" ] || fail "$1 belongs to uid $(stat -c %u "$1"), not $2"
  [ -z "${3:-}" ] || [ "$(stat -c %a "$1")" = "$3" ] || fail "$1 has mode $(stat -c %a "$1"), not $3"
}

db=$work/shared/common.fdb

# 1. The current user makes a database.
run self runtime "$work/bin/tolvar-admin" create common "$db" --schema "$work/db"
check_folder "$work/self/run/tolvar-firebird" "$self"
check_folder "$work/self/run/tolvar-firebird-lock" "$self" 700

# 2. The other user opens the same database and writes to it: the file is
#    handed to him as an administrator would.
[ "$other" -eq "$self" ] || chown -R "$other:$other" "$work/shared"
run other runtime "$work/bin/tolvar-admin" add-user "$db" KEEGI --code KG --first-name Ei --last-name Keegi
check_folder "$work/other/run/tolvar-firebird" "$other"
check_folder "$work/other/run/tolvar-firebird-lock" "$other" 700

# 3. ... makes the demo installation of his own (`make run` as he runs it),
run other runtime "$work/bin/tolvar-admin" demo --dir "$work/other/home/demo" \
  --ini "$work/other/home/tolvarini.ini" --schema "$work/db"

# 4. ... and two processes of his share one database file, agreeing on the
#    lock folder without being told.
run other runtime "$work/bin/$(basename "$testdb")" --gtest_filter='SecondProcess.*:ClientFolders.*'

# 5. Without a runtime folder his root and lock folder go to his temporary
#    folder (unless the system keeps a runtime folder for him).
run other noruntime "$work/bin/$(basename "$testdb")" \
  --gtest_filter='SecondProcess.*:ClientFolders.EngineWorksInTheUsersOwnRootAndLockFolder'
if [ ! -d "/run/user/$other" ]; then
  check_folder "$work/other/tmp/tolvar-firebird-$other" "$other"
  check_folder "$work/other/tmp/tolvar-firebird-$other-lock" "$other" 700
fi

# 6. Two users, two roots: nothing of one is in the other's folders.
if [ "$other" -ne "$self" ]; then
  for f in "$work/self/run/tolvar-firebird" "$work/self/run/tolvar-firebird-lock"; do
    [ -z "$(find "$f" -maxdepth 1 -user "$other" -print -quit)" ] || fail "$f holds files of uid $other"
  done
  for f in "$work/other/run/tolvar-firebird" "$work/other/run/tolvar-firebird-lock"; do
    [ -z "$(find "$f" -maxdepth 1 -user "$self" -print -quit)" ] || fail "$f holds files of uid $self"
  done
fi
echo "the embedded engine works for uid $other"
