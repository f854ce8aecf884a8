#!/usr/bin/env bash
# Restarts hushgrove-server instances one at a time, each only once the one before is ready again
# (its /readyz answers 200), so that nginx always has an instance to send requests to: after an
# upgrade (install the new binary over the running one first) or to pick up new flags.
# usage: rolling-restart.sh PORT...        e.g. rolling-restart.sh 8081 8082
#   HUSHGROVE_RESTART  the command that restarts one instance, with %s for its port
#                      (default: systemctl restart hushgrove-server@%s)
#   READY_TIMEOUT      seconds to wait for an instance's /readyz (default 30)
#   SETTLE             seconds to wait after one is ready before the next goes down (default 2.5):
#                      nginx leaves an instance that failed out for its fail_timeout (1 s in
#                      deploy/nginx/hushgrove.conf) counted in whole seconds, so up to 2 s after
#                      the last failure; restarting the next one sooner leaves nginx none to use
set -euo pipefail
[ $# -ge 1 ] || { sed -n '5,12p' "$0" >&2; exit 2; }
restart="${HUSHGROVE_RESTART:-systemctl restart hushgrove-server@%s}"
ready_timeout="${READY_TIMEOUT:-30}"
settle="${SETTLE:-2.5}"
for port in "$@"; do
  # shellcheck disable=SC2059
  command=$(printf "$restart" "$port")
  echo "rolling-restart: restarting the instance on port $port"
  bash -c "$command"
  deadline=$((SECONDS + ready_timeout))
  until [ "$(curl -s -o /dev/null -m 2 -w '%{http_code}' "http://127.0.0.1:$port/readyz")" = 200 ]; do
    if [ $SECONDS -ge $deadline ]; then
      echo "rolling-restart: the instance on port $port is not ready after ${ready_timeout}s; stopped here" >&2
      exit 1
    fi
    sleep 0.1
  done
  sleep "$settle"
done
echo "rolling-restart: $# instance(s) restarted"
