#!/usr/bin/env bash
# The catalogue of 10,000 lists through the hosting stack of deploy/ on loopback (nginx with TLS
# and HTTP/1.1 keep-alive clients, two release hushgrove-server instances, one PostgreSQL):
# replies per second and reply times (p50, p99) from wrk with 1,000 connections, gzip accepted.
# usage: bench/hosting_load.sh [SECONDS]   (default 20; needs the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-20}"
export HUSHGROVE_SERVER="${HUSHGROVE_SERVER:-$root/build/release/server/hushgrove-server}"
export NGINX_WORKERS="${NGINX_WORKERS:-4}"
# Every wrk connection comes from 127.0.0.1.
export PER_ADDRESS_CAP=4096
# shellcheck source=../deploy/loopback-stack.sh
source deploy/loopback-stack.sh

python3 - "$tmp/lists.json" <<'PY'
import json, sys
lists = [{"listname": f"Generated list number {i}", "authname": "Bench",
          "difficulty": "3579"[i % 4], "category": str(1 + i % 3), "Language": "en",
          "wordlist": "one,two,three,four,five,six,seven,eight,nine,ten"} for i in range(10000)]
json.dump(lists, open(sys.argv[1], "w"))
PY
"$server" lists add "$tmp/lists.json" --db "$db" >/dev/null
sleep 1.5  # both instances pick up the change
echo "cores: $(nproc); nginx workers: $NGINX_WORKERS; instances: ${#ports[@]}; ${seconds}s"
wrk -t 8 -c 1000 -d "${seconds}s" --latency -H 'Accept-Encoding: gzip' \
  "$base/bridge.php?spw=$code&rm=search"
