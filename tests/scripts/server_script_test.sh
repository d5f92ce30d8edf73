#!/usr/bin/env bash
# Drives scripts/server as ./run does: a second start reuses the running server, the server
# keeps answering once the shell that started it has gone, and stop ends it.
# Usage: server_script_test.sh SOURCE_DIR SERVER_PROGRAM
set -uo pipefail
root="$1"
export RUREVURU_SERVER_PROGRAM="$2"
export XDG_DATA_HOME="$(mktemp -d)"
# A port below the system's range for outgoing connections (from 32768), where no connection
# of a test running beside this one can hold it, and one that nothing answers on.
pick_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo "$port"
}
export RUREVURU_SERVER_PORT="$(pick_port)"
passed=0
failed=0

check() {
  local what="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}

pid_now() { cat "$XDG_DATA_HOME/rurevuru-server/server.pid" 2>/dev/null; }

cleanup() {
  "$root/scripts/server" stop >/dev/null 2>&1
  # What the server said, when something failed: the folder goes with the test.
  if [ "$failed" -ne 0 ]; then tail -n 5 "$XDG_DATA_HOME/rurevuru-server/server.log" 2>/dev/null; fi
  rm -rf "$XDG_DATA_HOME"
}
trap cleanup EXIT

# The first start runs in a shell that ends at once, as ./run does when its window closes.
check "first start" bash -c "'$root/scripts/server' start"
first="$(pid_now)"
check "answers after the starting shell ended" "$root/scripts/server" status
check "second start" "$root/scripts/server" start
check "second start reuses the server" test "$(pid_now)" = "$first"
check "data folder is the user's alone" test "$(stat -c %a "$XDG_DATA_HOME/rurevuru-server")" = 700
check "stop" "$root/scripts/server" stop
check "no answer once stopped" bash -c "! '$root/scripts/server' status >/dev/null"
check "stop of a stopped server is harmless" "$root/scripts/server" stop

echo "server script: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
