#!/usr/bin/env bash
# The hosting recipe of deploy/, brought up on loopback in a temporary folder and checked:
# PostgreSQL (initdb, pg_ctl), two hushgrove-server instances sharing it, nginx with a
# self-signed certificate in front. Checks the app's files and caching through nginx, the three
# service requests and a pack, a list added through instance 1 served by instance 2, and
# instance 1 killed with SIGKILL during a load of requests without one failed request.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
# shellcheck source=../../deploy/loopback-stack.sh
source deploy/loopback-stack.sh

curl_h() { curl -sk --http2 -o /dev/null -D - "$@"; }
header() { grep -i "^$1:" | head -1 | cut -d' ' -f2- | tr -d '\r'; }
status() { head -1 | cut -d' ' -f2; }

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

# A list added through instance 1 (its "lists add" on the shared database) served by instance 2.
echo '{"listname":"Hosting check","authname":"Ida","difficulty":"5","category":"1","Language":"en","wordlist":"rake,hose,spade,shed,barrow"}' >"$tmp/list.json"
"$server" lists add "$tmp/list.json" --db "$db" >"$tmp/lists-add.log" 2>&1 || fail "lists add"
found=""
for _ in $(seq 20); do
  if curl -s "http://127.0.0.1:${ports[1]}/bridge.php?spw=$code&rm=search" | grep -q '"Hosting check"'; then found=yes; break; fi
  sleep 0.1
done
[ -n "$found" ] || fail "instance 2 did not serve the new list within 2 s"

# Instance 1 killed during a load of requests: nginx retries on instance 2, no client sees a failure.
wrk -t 2 -c 16 -d 6s "$base/bridge.php?spw=$code&rm=meta" >"$tmp/wrk.log" 2>&1 &
wrk_pid=$!
sleep 2
kill -9 "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
wait "$wrk_pid" || fail "wrk failed"
grep -q "requests in" "$tmp/wrk.log" || fail "wrk made no requests"
if grep -Eq "Non-2xx|Socket errors" "$tmp/wrk.log"; then fail "clients saw failures: $(cat "$tmp/wrk.log")"; fi
for log in "$tmp/access.log" "$tmp/nginx-services.log" "$tmp/nginx-error.log"; do
  [ -f "$log" ] && grep -q "$code" "$log" && fail "$log holds the access code after an instance failed"
done
echo "hosting: nginx + 2 instances + PostgreSQL passed ($(grep 'requests in' "$tmp/wrk.log" | xargs), instance 1 killed mid-load)"
