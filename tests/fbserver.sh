#!/usr/bin/env bash
# Starts or stops the Firebird server of the tests: Debian's server binary
# with a root of its own (own port on 127.0.0.1, own security database and
# SYSDBA password), so that it never touches a server of the machine.
set -euo pipefail
cmd=$1 root=$2 port=$3 sysroot=$4
pidfile=$root/firebird.pid

stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
  fi
}

case $cmd in
start)
  stop
  rm -rf "$root"
  mkdir -p "$root/lock" "$root/data"
  for f in UDF firebird.msg include intl lib plugins plugins.conf fbtrace.conf; do
    [ -e "$sysroot/$f" ] && ln -s "$sysroot/$f" "$root/$f"
  done
  security=$(ls /var/lib/firebird/3.0/system/security3.fdb 2>/dev/null || true)
  [ -n "$security" ] || { echo "no stock security database found" >&2; exit 1; }
  cp "$security" "$root/security3.fdb"
  printf 'security.db = %s/security3.fdb\n' "$root" > "$root/databases.conf"
  cat > "$root/firebird.conf" <<CONF
ServerMode = Super
UdfAccess = None
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
CONF
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock isql-fb -q -user SYSDBA "$root/security3.fdb"
  printf '%s\n' "$password" > "$root/sysdba.password"
  chmod 600 "$root/sysdba.password"
  if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
    echo "port $port is taken by another program" >&2; exit 1
  fi
  FIREBIRD=$root FIREBIRD_LOCK=$root/lock setsid /usr/sbin/firebird >"$root/server.log" 2>&1 < /dev/null &
  echo $! > "$pidfile"
  for _ in $(seq 100); do
    kill -0 "$(cat "$pidfile")" 2>/dev/null || break
    if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then echo "test server on 127.0.0.1:$port"; exit 0; fi
    sleep 0.1
  done
  echo "test server did not start" >&2; cat "$root/server.log" >&2; exit 1
  ;;
stop)
  stop
  ;;
esac
