#!/usr/bin/env bash
# A PostgreSQL server of the tests' own: Debian's PostgreSQL in a temporary
# folder under /tmp, listening only on a Unix socket in that folder, trusting
# every local connection (user "zorv"). As root it runs as the user "nobody"
# (initdb and pg_ctl refuse root); as anyone else, as that user.
#
# Usage: pg_test_server.sh start STATE [NAME]   starts the server NAME (default
#            "main"), or starts it again after a halt; prints the URL of its
#            "postgres" database and keeps it in STATE/NAME/url
#        pg_test_server.sh halt STATE NAME      stops it at once, as a crash
#            would (pg_ctl's immediate mode); its data stays for a start
#        pg_test_server.sh stop STATE [NAME]    stops it (every server under
#            STATE without NAME) and removes its folder
set -euo pipefail
command="${1:?start, halt or stop}"
state="${2:?a folder for the servers state}"
name="${3:-}"

bin="${ZORV_PG_BIN:-}"
if [[ -z "$bin" ]]; then
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
fi
[[ -x "$bin/initdb" && -x "$bin/pg_ctl" ]] || { echo "no PostgreSQL server programs (Debian's postgresql)" >&2; exit 2; }

as_owner() {
  if [[ "$(id -u)" -eq 0 ]]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

start() {
  local dir="$state/$1" root
  mkdir -p "$dir"
  if [[ -f "$dir/root" ]]; then
    root="$(cat "$dir/root")"
  else
    # The socket's path must stay short: the folder is under /tmp.
    root="$(mktemp -d /tmp/zorv-pg.XXXXXX)"
    chmod 755 "$root"
    [[ "$(id -u)" -eq 0 ]] && chown nobody:nogroup "$root"
    echo "$root" > "$dir/root"
    (cd "$root" && as_owner "$bin/initdb" -D "$root/data" -U zorv --auth=trust -E UTF8 --locale=C.UTF-8 \
      --no-instructions > "$root/initdb.log" 2>&1) || { cat "$root/initdb.log" >&2; exit 1; }
  fi
  (cd "$root" && as_owner "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $root -c max_connections=200" start > /dev/null) \
    || { cat "$root/server.log" >&2; exit 1; }
  echo "postgresql://zorv@/postgres?host=$root" | tee "$dir/url"
}

halt() {
  local root
  root="$(cat "$state/$1/root")"
  (cd "$root" && as_owner "$bin/pg_ctl" -D "$root/data" -m immediate -w -t 30 stop > /dev/null)
}

stop() {
  local dir="$state/$1" root
  [[ -f "$dir/root" ]] || return 0
  root="$(cat "$dir/root")"
  if [[ -f "$root/data/postmaster.pid" ]]; then
    (cd "$root" && as_owner "$bin/pg_ctl" -D "$root/data" -m fast -w -t 30 stop > /dev/null) \
      || (cd "$root" && as_owner "$bin/pg_ctl" -D "$root/data" -m immediate -w -t 30 stop > /dev/null) || true
  fi
  rm -rf "$root" "$dir"
}

case "$command" in
  start) start "${name:-main}" ;;
  halt) halt "${name:?halt needs a server name}" ;;
  stop)
    if [[ -n "$name" ]]; then
      stop "$name"
    elif [[ -d "$state" ]]; then
      for dir in "$state"/*/; do [[ -d "$dir" ]] && stop "$(basename "$dir")"; done
    fi
    ;;
  *) echo "unknown command: $command" >&2; exit 2 ;;
esac
