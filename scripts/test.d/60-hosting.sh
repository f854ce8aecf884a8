#!/usr/bin/env bash
# The hosting recipe of deploy/, brought up on loopback in a temporary folder and checked:
# PostgreSQL (initdb, pg_ctl), two hushgrove-server instances sharing it, nginx with a
# self-signed certificate in front. Checks the app's files and caching through nginx, the three
# service requests and a pack, a list added through instance 1 served by instance 2, and
# instance 1 killed with SIGKILL during a load of requests without one failed request.
# PostgreSQL refuses to run as root: under root its programs run as the "postgres" user.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
server="${HUSHGROVE_SERVER:-$root/build/native/server/hushgrove-server}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
tmp=$(mktemp -d /tmp/hushgrove-hosting-XXXXXX)
chmod 755 "$tmp"
pids=()

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -f "$tmp/nginx.pid" ] && kill "$(cat "$tmp/nginx.pid")" 2>/dev/null || true
  [ -d "$tmp/pg" ] && as_postgres "$pg_bin/pg_ctl" -D "$tmp/pg" -m immediate -s stop 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "hosting: FAILED: $*" >&2
  for log in "$tmp"/*.log "$tmp"/pgsock/*.log; do echo "--- $log" >&2; tail -20 "$log" >&2; done
  exit 1
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# PostgreSQL on 127.0.0.1 with a database for the instances.
pg_port=$(free_port)
mkdir -p "$tmp/pg" "$tmp/pgsock"
[ "$(id -u)" -eq 0 ] && chown postgres "$tmp/pg" "$tmp/pgsock"
as_postgres "$pg_bin/initdb" -D "$tmp/pg" -U hushgrove -A trust -E UTF8 --no-sync --no-instructions >"$tmp/initdb.log"
as_postgres "$pg_bin/pg_ctl" -D "$tmp/pg" -l "$tmp/pgsock/postgres.log" -w -s \
  -o "-k $tmp/pgsock -p $pg_port -c listen_addresses=127.0.0.1 -c fsync=off" start
as_postgres "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U hushgrove hushgrove
db="postgresql://hushgrove@127.0.0.1:$pg_port/hushgrove"

# The web root: the staged app when built, and files whose caching and variants are checked.
mkdir -p "$tmp/web" "$tmp/packs/en"
[ -d build/web-root ] && cp -r build/web-root/. "$tmp/web/"
[ -f "$tmp/web/index.html" ] || echo '<!doctype html><title>Hushgrove</title>' >"$tmp/web/index.html"
python3 -c 'print("const tables = 1;" * 400)' >"$tmp/web/hosting-check.0123abcd.js"
gzip -9 -k -n "$tmp/web/hosting-check.0123abcd.js"
brotli -q 11 -k "$tmp/web/hosting-check.0123abcd.js"
echo '{"clips":[]}' >"$tmp/packs/en/manifest.json"
head -c 100000 /dev/urandom >"$tmp/packs/en/clips.bin"

# Two instances on one database.
ports=()
for i in 1 2; do
  port=$(free_port)
  "$server" --port "$port" --db "$db" --packs "$tmp/packs" --max-per-address 0 \
    >"$tmp/instance$i.out" 2>"$tmp/instance$i.log" &
  pids+=($!)
  ports+=("$port")
done
for i in 1 2; do
  for _ in $(seq 100); do grep -q "is running" "$tmp/instance$i.out" 2>/dev/null && break; sleep 0.1; done
  grep -q "is running" "$tmp/instance$i.out" || fail "instance $i did not start"
done

# nginx with the site from deploy/ and a self-signed certificate.
https_port=$(free_port)
http_port=$(free_port)
openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 1 \
  -keyout "$tmp/tls.key" -out "$tmp/tls.crt" 2>/dev/null
mkdir -p "$tmp/nginx-temp"
brotli_module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so
{
  [ -f "$brotli_module" ] && echo "load_module $brotli_module;"
  [ "$(id -u)" -eq 0 ] && echo "user root;"
  cat <<EOF
worker_processes 2;
pid $tmp/nginx.pid;
error_log $tmp/nginx-error.log;
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  client_body_temp_path $tmp/nginx-temp/body;
  proxy_temp_path $tmp/nginx-temp/proxy;
  fastcgi_temp_path $tmp/nginx-temp/fastcgi;
  uwsgi_temp_path $tmp/nginx-temp/uwsgi;
  scgi_temp_path $tmp/nginx-temp/scgi;
  include $tmp/site.conf;
}
EOF
} >"$tmp/nginx.conf"
deploy/render-site.sh localhost "127.0.0.1:$https_port" "127.0.0.1:$http_port" "$tmp/tls.crt" \
  "$tmp/tls.key" "$tmp/web" "$tmp/access.log" "${ports[@]}" >"$tmp/site.conf"
[ -f "$brotli_module" ] || sed -i 's/^\(\s*brotli_static on;\)/# \1/' "$tmp/site.conf"
nginx -t -q -c "$tmp/nginx.conf" -p "$tmp" 2>"$tmp/nginx-check.log" || fail "nginx rejects the site"
nginx -c "$tmp/nginx.conf" -p "$tmp"

base="https://127.0.0.1:$https_port"
code=$(python3 -c 'import json; print(json.load(open("server/config.default.json"))["community"]["accessCode"])')
auth=$(python3 -c '
import base64, hashlib, json
c = json.load(open("server/config.default.json"))["contentPacks"]
text = c["gameId"] + ":" + c["publicApiKey"]
print(base64.b64encode(hashlib.sha256(text.encode()).digest()).decode())')
game=$(python3 -c 'import json; print(json.load(open("server/config.default.json"))["contentPacks"]["gameId"])')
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
  reply=$(curl_h -H 'Accept-Encoding: gzip, br' "$base/hosting-check.0123abcd.js")
  [ "$(echo "$reply" | header content-encoding)" = br ] || fail "staged brotli variant not sent"
fi
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$http_port/")" = 301 ] || fail "plain HTTP is not redirected"

# The three service requests and a pack, through nginx to the instances.
for rm in meta search; do
  [ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/bridge.php?spw=$code&rm=$rm")" = 200 ] || fail "rm=$rm"
done
first_id=$(curl -sk "$base/bridge.php?spw=$code&rm=search" | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["dhuid"])')
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/bridge.php?spw=$code&rm=display&id=$first_id")" = 200 ] || fail "rm=display"
[ "$(curl -sk -o /dev/null -w '%{http_code}' -H "X-Authorization: $auth" "$base/api/asset-bundles/$game/en/clips.bin")" = 200 ] || fail "pack through nginx"
[ "$(curl -sk -o /dev/null -w '%{http_code}' "$base/api/asset-bundles/$game/en/clips.bin")" = 401 ] || fail "pack without authorization"
grep -q "$code" "$tmp/access.log" && fail "the access log holds the access code"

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
echo "hosting: nginx + 2 instances + PostgreSQL passed ($(grep 'requests in' "$tmp/wrk.log" | xargs), instance 1 killed mid-load)"
