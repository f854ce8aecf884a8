#!/usr/bin/env bash
# Files while the database hangs: one release hushgrove-server instance of the loopback hosting
# stack (deploy/loopback-stack.sh, PostgreSQL) serves a narration pack's manifest to wrk's keep-alive
# clients for SECONDS, first with the database well, then with every PostgreSQL process stopped
# (SIGSTOP) while other clients keep asking for lists. Prints wrk's reply times for both runs and
# the p99 ratio.
# usage: bench/store_pause_load.sh [SECONDS]   (default 10; needs the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-10}"
export HUSHGROVE_SERVER="${HUSHGROVE_SERVER:-$root/build/release/server/hushgrove-server}"
export PER_ADDRESS_CAP=4096
# shellcheck source=../deploy/loopback-stack.sh
source deploy/loopback-stack.sh

direct="http://127.0.0.1:${ports[0]}"
p99() { awk '$1 == "99%" { print $2 }' "$1"; }
run() {
  # The stack's instances serve packs (nginx serves the app's files itself).
  wrk -t 4 -c 200 -d "${seconds}s" --latency -H "X-Authorization: $auth" \
    "$direct/api/asset-bundles/$game/en/manifest.json" >"$tmp/wrk-$1.log" 2>&1
  echo "$1: $(grep 'Requests/sec' "$tmp/wrk-$1.log" | xargs), p99 $(p99 "$tmp/wrk-$1.log"), $(grep -E 'Non-2xx|Socket errors' "$tmp/wrk-$1.log" | xargs)"
}
run healthy

postgres_pids() {
  local main
  main=$(head -1 "$tmp/pg/postmaster.pid")
  echo "$main" $(pgrep -P "$main")
}
# Lists asked for all the while: each waits for the store's time-out.
(while true; do curl -s -o /dev/null --max-time 5 "$direct/bridge.php?spw=$code&rm=display&id=1"; done) &
lists=$!
kill -STOP $(postgres_pids)
run paused
kill -CONT $(postgres_pids)
kill "$lists"
echo "display during the pause: $(curl -s -o /dev/null -w '%{http_code}' "$direct/bridge.php?spw=$code&rm=display&id=1") after resuming"
echo "cores: $(nproc); ${seconds}s each; one instance, 200 keep-alive connections"
