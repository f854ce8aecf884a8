#!/usr/bin/env bash
# The hosting recipe of deploy/, brought up on loopback in a temporary folder and checked:
# PostgreSQL (initdb with peer authentication for local users, pg_ctl), two hushgrove-server
# instances sharing it, nginx with a self-signed certificate in front. Checks the app's files,
# their caching, variants (brotli too) and types through nginx, the security headers on every
# kind of reply, the services and a pack, the runtime config, that no log holds the access code,
# /healthz, /readyz and /metrics, a list added through instance 1 served by instance 2, a rolling
# restart of both instances under load (deploy/rolling-restart.sh), PostgreSQL stopped under load
# (no empty 200; /readyz 503 and back), a table room's instance killed mid-game (its phones go on
# on the other within 5 s), instance 1 killed with SIGKILL under load, all without one failed
# request, and the Debian package built, installed and run as its unit says.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
# shellcheck source=../../deploy/loopback-stack.sh
source deploy/loopback-stack.sh

curl_h() { curl -sk --http2 -o /dev/null -D - "$@"; }
header() { grep -i "^$1:" | head -1 | cut -d' ' -f2- | tr -d '\r'; }
status() { head -1 | cut -d' ' -f2; }
package_installed=""
remove_package() {
  [ -n "$package_installed" ] && dpkg --purge hushgrove-server >/dev/null 2>&1
  cleanup
}
trap remove_package EXIT

# The app's files, served by nginx from disk with the app's caching rules.
reply=$(curl_h "$base/")
[ "$(echo "$reply" | head -1 | cut -d' ' -f1)" = "HTTP/2" ] || fail "no HTTP/2: $(echo "$reply" | head -1)"
[ "$(echo "$reply" | status)" = 200 ] || fail "/ did not answer 200"
[ "$(echo "$reply" | header cache-control)" = "no-cache" ] || fail "index.html is not no-cache"
etag=$(curl_h "$base/hosting-check.0123abcd.js" | header etag)
[ "$(curl_h -H "If-None-Match: $etag" "$base/hosting-check.0123abcd.js" | status)" = 304 ] || fail "no 304 for a known ETag"
reply=$(curl_h -H 'Accept-Encoding: gzip' "$base/hosting-check.0123abcd.js")
[ "$(echo "$reply" | header cache-control)" = "public, max-age=31536000, immutable" ] || fail "hashed file not immutable"
[ "$(echo "$reply" | header content-encoding)" = gzip ] || fail "staged gzip variant not sent"
if [ -f "$brotli_module" ]; then
  # Asked for several times: a variant chosen only now and then is a fault too.
  for _ in $(seq 10); do
    reply=$(curl_h -H 'Accept-Encoding: gzip, br' "$base/hosting-check.0123abcd.js")
    [ "$(echo "$reply" | header content-encoding)" = br ] || fail "staged brotli variant not sent: $reply"
  done
fi
[ "$(echo "$reply" | header vary)" = Accept-Encoding ] || fail "no Vary: Accept-Encoding on a file with variants"
reply=$(curl_h "$base/manifest.webmanifest")
[ "$(echo "$reply" | header content-type)" = application/manifest+json ] || fail "the manifest's type: $reply"
reply=$(curl_h "$base/not-staged-yet.js")
[ "$(echo "$reply" | status)" = 404 ] || fail "a missing file is not 404"
[ "$(echo "$reply" | header cache-control)" = no-store ] || fail "a 404 may be cached: $reply"

# The security headers on every kind of reply: a file, a service reply, a refusal, a 404.
for target in / "hosting-check.0123abcd.js" "bridge.php?spw=$code&rm=meta" "bridge.php?spw=wrong" \
  "not-staged-yet.js"; do
  reply=$(curl_h "$base/${target#/}")
  for name in strict-transport-security x-content-type-options content-security-policy \
    referrer-policy permissions-policy; do
    [ -n "$(echo "$reply" | header "$name")" ] || fail "no $name on /${target%%\?*}"
  done
  [ "$(echo "$reply" | header server)" = nginx ] || fail "nginx tells its version: $(echo "$reply" | header server)"
done
[ "$(curl_h "$base/" | header x-content-type-options)" = nosniff ] || fail "X-Content-Type-Options is not nosniff"

# The Content-Security-Policy fits the app: the staged app and a help page open in Chromium
# through nginx with no violation.
if [ -f build/web-root/index.html ] && [ -d tests/e2e/node_modules/playwright-core ]; then
  node tests/e2e/csp-check.js "$base/" >"$tmp/csp.log" 2>&1 || fail "the app through nginx: $(cat "$tmp/csp.log")"
  echo "hosting: the app through nginx in Chromium: $(tail -1 "$tmp/csp.log")"
else
  echo "hosting: warning: no staged app or no browser test tools: the policy is not checked in Chromium" >&2
fi
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$http_port/")" = 301 ] || fail "plain HTTP is not redirected"

# The three service requests and a pack, through nginx to the instances.
for rm in meta search; do
  [ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/bridge.php?spw=$code&rm=$rm")" = 200 ] || fail "rm=$rm"
done
served=$(curl -sk "$base/deployment.json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["community"]["accessCode"])')
[ "$served" = "$code" ] || fail "/deployment.json through nginx does not give the access code"
first_id=$(curl -sk "$base/bridge.php?spw=$code&rm=search" | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["dhuid"])')
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/bridge.php?spw=$code&rm=display&id=$first_id")" = 200 ] || fail "rm=display"
[ "$(curl -sk -o /dev/null -w '%{http_code}' -H "X-Authorization: $auth" "$base/api/asset-bundles/$game/en/clips.bin")" = 200 ] || fail "pack through nginx"
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/api/asset-bundles/$game/en/clips.bin")" = 401 ] || fail "pack without authorization"
for log in "$tmp/access.log" "$tmp/nginx-services.log" "$tmp/nginx-error.log"; do
  [ -f "$log" ] && grep -q "$code" "$log" && fail "$log holds the access code"
done

# Health and metrics on the instances themselves (nginx does not pass them on).
for port in "${ports[@]}"; do
  [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/healthz")" = 200 ] || fail "/healthz on $port"
  [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/readyz")" = 200 ] || fail "/readyz on $port"
done
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/metrics")" = 404 ] || fail "nginx passes /metrics on"
metric() {  # metric PORT NAME{LABELS}: its value, 0 when absent
  curl -s "http://127.0.0.1:$1/metrics" | awk -v name="$2" '$1 == name { print $2; found = 1 } END { if (!found) print 0 }'
}
counter='hushgrove_requests_total{endpoint="bridge_meta",status="200"}'
before=$(metric "${ports[0]}" "$counter")
for _ in 1 2 3 4 5; do curl -s -o /dev/null "http://127.0.0.1:${ports[0]}/bridge.php?spw=$code&rm=meta"; done
after=$(metric "${ports[0]}" "$counter")
[ "$after" = "$((before + 5))" ] || fail "/metrics counted $before then $after meta replies, not 5 more"
curl -s "http://127.0.0.1:${ports[0]}/metrics" | grep -q "$code" && fail "/metrics shows the access code"

# A list added through instance 1 (its "lists add" on the shared database) served by instance 2.
echo '{"listname":"Hosting check","authname":"Ida","difficulty":"5","category":"1","Language":"en","wordlist":"rake,hose,spade,shed,barrow"}' >"$tmp/list.json"
"$server" lists add "$tmp/list.json" --db "$db" >"$tmp/lists-add.log" 2>&1 || fail "lists add"
found=""
for _ in $(seq 20); do
  if curl -s "http://127.0.0.1:${ports[1]}/bridge.php?spw=$code&rm=search" | grep -q '"Hosting check"'; then found=yes; break; fi
  sleep 0.1
done
[ -n "$found" ] || fail "instance 2 did not serve the new list within 2 s"

# Both instances restarted one after the other by deploy/rolling-restart.sh (SIGTERM, start,
# wait for /readyz) under a load of requests: nginx sends each to an instance that answers it.
wrk -t 2 -c 16 -d 9s "$base/bridge.php?spw=$code&rm=meta" >"$tmp/wrk-restart.log" 2>&1 &
wrk_pid=$!
sleep 1
HUSHGROVE_RESTART="bash $tmp/restart-instance.sh %s" deploy/rolling-restart.sh "${ports[@]}" \
  >"$tmp/rolling-restart.log" 2>&1 || fail "rolling restart"
wait "$wrk_pid" || fail "wrk failed"
grep -q "requests in" "$tmp/wrk-restart.log" || fail "wrk made no requests"
if grep -Eq "Non-2xx|Socket errors" "$tmp/wrk-restart.log"; then
  awk "{print \$5, \$7, \$NF}" "$tmp/access.log" | sort | uniq -c >&2; fail "clients saw failures during the rolling restart: $(cat "$tmp/wrk-restart.log")"
fi
echo "hosting: rolling restart of both instances under load: $(grep 'requests in' "$tmp/wrk-restart.log" | xargs), none failed"

# PostgreSQL stopped under a load of requests: the instances answer from the catalogue they
# have (the same bytes as before) or with 503, never with an empty 200; /readyz turns 503, and
# 200 again once PostgreSQL is back.
good_meta=$(curl -s "http://127.0.0.1:${ports[0]}/bridge.php?spw=$code&rm=meta")
python3 - "$base" "$code" "$good_meta" "$tmp/pg-load.stop" >"$tmp/pg-load.log" 2>&1 <<'PY' &
import os, ssl, sys, threading, urllib.error, urllib.request
base, code, good, stop = sys.argv[1:5]
context = ssl._create_unverified_context()
counts, bad, lock = {}, [], threading.Lock()
def client():
    while not os.path.exists(stop):
        try:
            with urllib.request.urlopen(f"{base}/bridge.php?spw={code}&rm=meta", context=context, timeout=10) as r:
                status, body = r.status, r.read().decode()
        except urllib.error.HTTPError as e:
            status, body = e.code, ""
        except Exception as e:  # a failed connection is a failure too
            status, body = repr(e), ""
        with lock:
            counts[status] = counts.get(status, 0) + 1
            if status == 200 and body != good or status not in (200, 503):
                bad.append((status, body[:80]))
threads = [threading.Thread(target=client) for _ in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print("replies:", counts)
print("bad:", len(bad), bad[:5])
sys.exit(1 if bad or not counts.get(200) else 0)
PY
load_pid=$!
sleep 1
as_postgres "$pg_bin/pg_ctl" -D "$tmp/pg" -m fast -s stop
not_ready=""
for _ in $(seq 100); do
  [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:${ports[0]}/readyz")" = 503 ] && { not_ready=yes; break; }
  sleep 0.1
done
touch "$tmp/pg-load.stop"
wait "$load_pid" || fail "replies while PostgreSQL was stopped: $(cat "$tmp/pg-load.log")"
[ -n "$not_ready" ] || fail "/readyz did not turn 503 within 10 s of PostgreSQL stopping"
pg_start
ready=""
for _ in $(seq 100); do
  [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:${ports[0]}/readyz")" = 200 ] && { ready=yes; break; }
  sleep 0.1
done
[ -n "$ready" ] || fail "/readyz did not turn 200 within 10 s of PostgreSQL returning"
echo "hosting: PostgreSQL stopped under load: $(head -1 "$tmp/pg-load.log"), none empty; /readyz 503 and back to 200"

# A table room through nginx: its phones meet on one instance by the code's hash; that instance
# killed mid-game, they all reach the other one, where the host re-creates the room within 5 s.
# The killed instance is started again for what follows.
if [ -d tests/e2e/node_modules/ws ]; then
  node tests/e2e/room-failover.js "$base" "${ports[0]}:$tmp/instance1.pid" "${ports[1]}:$tmp/instance2.pid" \
    >"$tmp/room-failover.log" 2>&1 || fail "table room failover: $(cat "$tmp/room-failover.log")"
  echo "hosting: $(grep '^room failover' "$tmp/room-failover.log")"
  killed_port=$(sed -n 's/^killed //p' "$tmp/room-failover.log")
  for i in 1 2; do
    [ "$(cat "$tmp/instance$i.port")" = "$killed_port" ] || continue
    bash "$tmp/start-instance.sh" "$i" "$killed_port"
    ready=""
    for _ in $(seq 100); do
      [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$killed_port/readyz")" = 200 ] && { ready=yes; break; }
      sleep 0.1
    done
    [ -n "$ready" ] || fail "instance $i did not come back after the room failover"
  done
else
  echo "hosting: warning: no browser test tools (tests/e2e/node_modules): the table room failover is not checked" >&2
fi
# A join link reaches an instance through nginx, as it would the instance itself.
direct=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:${ports[1]}/join/K7QW3M")
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/join/K7QW3M")" = "$direct" ] || fail "/join/ through nginx differs from the instance"
sleep 1.2  # nginx leaves a failed instance out for 1 s: the load below must find both

# Instance 1 killed during a load of requests: nginx retries on instance 2, no client sees a failure.
wrk -t 2 -c 16 -d 6s "$base/bridge.php?spw=$code&rm=meta" >"$tmp/wrk.log" 2>&1 &
wrk_pid=$!
sleep 2
kill -9 "$(cat "$tmp/instance1.pid")"
wait "$wrk_pid" || fail "wrk failed"
grep -q "requests in" "$tmp/wrk.log" || fail "wrk made no requests"
if grep -Eq "Non-2xx|Socket errors" "$tmp/wrk.log"; then fail "clients saw failures: $(cat "$tmp/wrk.log")"; fi
for log in "$tmp/access.log" "$tmp/nginx-services.log" "$tmp/nginx-error.log"; do
  [ -f "$log" ] && grep -q "$code" "$log" && fail "$log holds the access code after an instance failed"
done
echo "hosting: nginx + 2 instances + PostgreSQL passed ($(grep 'requests in' "$tmp/wrk.log" | xargs), instance 1 killed mid-load)"

# The Debian package (CPack, from this build) installed with dpkg, and its unit's own command run
# as the unit runs it (its user, its env file) against PostgreSQL with Debian's default local peer
# authentication: no password, the system user "hushgrove" is the role "hushgrove". Needs root.
if [ "$(id -u)" -ne 0 ]; then
  echo "hosting: not root: the Debian package is not installed and checked" >&2
else
  # One run at a time on a machine: the package is installed system-wide.
  exec {package_lock}>/tmp/hushgrove-package-check.lock
  flock "$package_lock"
  build_dir=$(dirname "$(dirname "$server")")
  (cd "$build_dir" && cpack -G DEB -B "$tmp/package") >"$tmp/cpack.log" 2>&1 || fail "cpack"
  package_installed=yes
  dpkg -i "$tmp"/package/hushgrove-server_*.deb >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i"
  getent passwd hushgrove >/dev/null || fail "the package made no hushgrove user"
  unit=/lib/systemd/system/hushgrove-server@.service
  [ -f "$unit" ] || fail "the package has no unit"
  if [ -f build/web-root/index.html ]; then
    [ -f /usr/share/hushgrove/web-root/index.html ] || fail "the package has no staged web root"
  fi
  package_code=$(python3 -c 'import json; print(json.load(open("/etc/hushgrove/config.json"))["community"]["accessCode"])')
  [ "$package_code" != "$code" ] || fail "the package's config has the shipped access code"
  # The unit's command with its port and the env file's database, whose socket folder is this
  # test's PostgreSQL's.
  package_port=$(free_port)
  package_db=$(sed -n 's/^HUSHGROVE_DB=//p' /etc/hushgrove/server.env |
    sed "s|host=/run/postgresql|host=$tmp/pgsock\&port=$pg_port|")
  command_line=$(sed -n '/^ExecStart=/,/[^\\]$/p' "$unit" | sed 's/^ExecStart=//; s/\\$//' | tr '\n' ' ')
  command_line=${command_line//%i/$package_port}
  # (The URL is quoted in the replacement: an unquoted "&" there stands for the matched text.)
  read -ra package_args <<<"${command_line//\$\{HUSHGROVE_DB\}/"$package_db"}"
  setpriv --reuid=hushgrove --regid=hushgrove --init-groups env HUSHGROVE_DATA_DIR=/var/lib/hushgrove \
    "${package_args[@]}" >"$tmp/package.out" 2>"$tmp/package.log" &
  package_pid=$!
  for _ in $(seq 100); do grep -q "is running" "$tmp/package.out" 2>/dev/null && break; sleep 0.1; done
  grep -q "is running" "$tmp/package.out" || fail "the installed server did not start as its unit says"
  package_base="http://127.0.0.1:$package_port"
  [ "$(curl -s -o /dev/null -w '%{http_code}' "$package_base/bridge.php?spw=$package_code&rm=meta")" = 200 ] ||
    fail "the installed server does not serve the lists with its own access code"
  served=$(curl -s "$package_base/deployment.json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["community"]["accessCode"])')
  [ "$served" = "$package_code" ] || fail "the installed server does not give the app its access code"
  kill -TERM "$package_pid"
  wait "$package_pid" || fail "the installed server did not stop cleanly"
  # Run by hand (no --config, no --seed): the installed binary finds the package's own.
  /usr/bin/hushgrove-server --version | grep -q . || fail "the installed binary has no --version"
  /usr/bin/hushgrove-server --port 0 --db "$tmp/by-hand.sqlite3" >"$tmp/by-hand.out" 2>"$tmp/by-hand.log" &
  by_hand_pid=$!
  for _ in $(seq 100); do grep -q "is running" "$tmp/by-hand.out" 2>/dev/null && break; sleep 0.1; done
  by_hand_port=$(sed -n 's|.*127.0.0.1:\([0-9]*\)/.*|\1|p' "$tmp/by-hand.out")
  [ "$(curl -s "http://127.0.0.1:$by_hand_port/bridge.php?spw=$code&rm=search" | head -c 2)" = '[{' ] ||
    fail "the installed binary run by hand does not serve its seed lists"
  kill -TERM "$by_hand_pid"
  wait "$by_hand_pid" || fail "the installed binary run by hand did not stop cleanly"
  access_log="/var/log/hushgrove/access-$package_port.log"
  grep -q '"/bridge.php"' "$access_log" || fail "the installed server's access log has no request"
  grep -q "$package_code" "$access_log" && fail "the installed server's access log holds the access code"
  rm -f "$access_log"
  echo "hosting: the Debian package installs and serves ($(basename "$tmp"/package/*.deb), peer authentication)"
fi
