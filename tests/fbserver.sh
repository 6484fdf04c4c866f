#!/usr/bin/env bash
# Starts or stops the Firebird server of the tests: Debian's server binary
# with a root of its own (a free port on 127.0.0.1, own lock folder, own
# security database and SYSDBA password), so that it never touches a server
# of the machine nor the test server of another build folder.
#
#   fbserver.sh start ROOT PORT SYSROOT   PORT "auto" picks a free port
#   fbserver.sh stop ROOT
#
# start writes the address for the tests ("127.0.0.1/PORT") to ROOT/address
# and the SYSDBA password to ROOT/sysdba.password. A server left running by
# an interrupted run is stopped first: the one in ROOT/firebird.pid, and any
# test server whose root is this one or no longer exists (its build folder
# was removed, with its pid file).
set -euo pipefail
umask 077
cmd=$1 root=$2 port=${3:-auto} sysroot=${4:-}
pidfile=$root/firebird.pid
marker=TOLVAR_TEST_FBSERVER_ROOT   # in the environment of every server started here

# The root a process was started for as a test server; nothing for any
# other process (or one that ended, or that we may not look at).
root_of() {
  { tr '\0' '\n' < "/proc/$1/environ"; } 2>/dev/null | sed -n "s/^$marker=//p" | head -n 1 || true
}

stop_pid() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

# The server's processor time, in the log of a build that keeps the tests'
# times (TOLVAR_TEST_TIMES, tools/timedtest.sh): the engine's work for the
# server suites is done there, not in the tests' processes.
log_times() {
  [ -n "${TOLVAR_TEST_TIMES_LOG:-}" ] || return 0
  local tick stat
  tick=$(getconf CLK_TCK)
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  # utime, stime, cutime and cstime are the 12th to 15th fields after the name.
  echo "$stat" | awk -v tick="$tick" '{
    printf "%.2f\t%.2f\t-\t-\t(test server)\n", ($12 + $14) / tick, ($13 + $15) / tick }' \
    >>"$TOLVAR_TEST_TIMES_LOG"
}

stop() {
  local pid r
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # A pid may have been given to another process since: only ours goes.
    if [ -n "$pid" ] && [ "$(root_of "$pid")" = "$root" ]; then
      log_times "$pid"
      stop_pid "$pid"
    fi
    rm -f "$pidfile"
  fi
  # Every test server we may see: "/proc/PID/environ:MARKER=ROOT" lines.
  { grep -a -z -H "^$marker=" /proc/[0-9]*/environ 2>/dev/null || true; } | tr '\0' '\n' |
    while IFS= read -r line; do
      pid=${line#/proc/}; pid=${pid%%/*}
      r=${line#*:"$marker="}
      if [ "$r" = "$root" ] || [ ! -d "$r" ]; then
        echo "stopping a test server left behind (pid $pid, root $r)"
        stop_pid "$pid"
      fi
    done
}

# True when something on this machine has the TCP port open, listening or
# connected (IPv4 or IPv6).
port_in_use() {
  local hex
  hex=$(printf '%04X' "$1")
  grep -q ":$hex " /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# True when the process listens on 127.0.0.1:port itself.
listens_on() {
  local pid=$1 hex inode
  hex=$(printf '0100007F:%04X' "$2")
  for inode in $(awk -v a="$hex" '$2 == a && $4 == "0A" { print $10 }' /proc/net/tcp 2>/dev/null); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

free_port() {
  local p
  # Below the kernel's range of outgoing ports (32768 and up).
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 12000))
    port_in_use "$p" || { echo "$p"; return 0; }
  done
  echo "no free port found" >&2
  return 1
}

write_conf() {
  cat > "$root/firebird.conf" <<CONF
ServerMode = Super
UdfAccess = None
SecurityDatabase = $root/security3.fdb
CONF
  if [ -n "${1:-}" ]; then
    printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\n' "$1" >> "$root/firebird.conf"
  fi
}

# Starts the server on the port; true once it listens there itself.
start_on() {
  local p=$1 pid
  write_conf "$p"
  env "$marker=$root" FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" \
    setsid /usr/sbin/firebird >>"$root/server.log" 2>&1 < /dev/null &
  pid=$!
  echo "$pid" > "$pidfile"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    listens_on "$pid" "$p" && return 0
    sleep 0.1
  done
  stop_pid "$pid"
  rm -f "$pidfile"
  return 1
}

case $cmd in
start)
  [ -n "$sysroot" ] || { echo "usage: $0 start ROOT PORT SYSROOT" >&2; exit 2; }
  stop
  rm -rf "$root"
  mkdir -p "$root/lock" "$root/data"
  for f in UDF firebird.msg include intl lib plugins plugins.conf fbtrace.conf; do
    if [ -e "$sysroot/$f" ]; then ln -s "$sysroot/$f" "$root/$f"; fi
  done
  printf 'security.db = %s/security3.fdb\n' "$root" > "$root/databases.conf"
  write_conf
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # The package's security database when we may read it (root); a user
  # outside the firebird group makes an empty one, where the first user
  # made creates the user tables.
  stock=/var/lib/firebird/3.0/system/security3.fdb
  if [ -r "$stock" ]; then
    cp "$stock" "$root/security3.fdb"
    open_db="connect '$root/security3.fdb' user SYSDBA;"
  else
    open_db="create database '$root/security3.fdb' user SYSDBA;"
  fi
  echo "$open_db create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock isql-fb -q
  printf '%s\n' "$password" > "$root/sysdba.password"

  if [ "$port" = auto ]; then
    for _ in $(seq 5); do
      p=$(free_port)
      if start_on "$p"; then port=$p; break; fi
      echo "test server did not take port $p; trying another" >&2
    done
    [ "$port" != auto ] || { echo "test server did not start" >&2; cat "$root/server.log" >&2; exit 1; }
  else
    if port_in_use "$port"; then echo "port $port is taken by another program" >&2; exit 1; fi
    start_on "$port" || { echo "test server did not start" >&2; cat "$root/server.log" >&2; exit 1; }
  fi
  printf '127.0.0.1/%s\n' "$port" > "$root/address.tmp"
  mv "$root/address.tmp" "$root/address"
  echo "test server on 127.0.0.1:$port (pid $(cat "$pidfile"))"
  ;;
stop)
  stop
  rm -f "$root/address"
  ;;
*)
  echo "usage: $0 start ROOT PORT SYSROOT | stop ROOT" >&2
  exit 2
  ;;
esac
