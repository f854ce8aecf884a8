# Brings the hosting recipe of deploy/ up on loopback in a temporary folder: PostgreSQL (initdb,
# pg_ctl), two hushgrove-server instances sharing it, nginx with the site from deploy/ and a
# self-signed certificate. Sourced from the repository root (with $root set) by the hosting test
# stage and the hosting benchmark, which then use $base, $db, $ports, $pids, $code, $auth, $game,
# $server and $tmp; an EXIT trap takes it all down. HUSHGROVE_SERVER picks the server binary,
# NGINX_WORKERS nginx's worker count (2), PER_ADDRESS_CAP nginx's connections per client address
# (256, as in the site). PostgreSQL refuses to run as root: under root its programs run as the
# "postgres" user the package creates.
server="${HUSHGROVE_SERVER:-$root/build/native/server/hushgrove-server}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
tmp=$(mktemp -d /tmp/hushgrove-hosting-XXXXXX)
chmod 755 "$tmp"
pids=()

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # (|| true: under set -e a kill of an instance already gone would end the trap, and the run, with 1)
  for file in "$tmp"/instance*.pid; do [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null || true; done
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
# Local (Unix socket) connections with Debian's default, peer: the system user must be the role.
as_postgres "$pg_bin/initdb" -D "$tmp/pg" -U hushgrove --auth-local=peer --auth-host=trust -E UTF8 \
  --no-sync --no-instructions >"$tmp/initdb.log"
pg_start() {  # also after a test stopped it
  as_postgres "$pg_bin/pg_ctl" -D "$tmp/pg" -l "$tmp/pgsock/postgres.log" -w -s \
    -o "-k $tmp/pgsock -p $pg_port -c listen_addresses=127.0.0.1 -c fsync=off" start
}
pg_start
as_postgres "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U hushgrove hushgrove
db="postgresql://hushgrove@127.0.0.1:$pg_port/hushgrove"

# The web root: the staged app when built, and files whose caching and variants are checked.
mkdir -p "$tmp/web" "$tmp/packs/en"
[ -d build/web-root ] && cp -r build/web-root/. "$tmp/web/"
[ -f "$tmp/web/index.html" ] || echo '<!doctype html><title>Hushgrove</title>' >"$tmp/web/index.html"
[ -f "$tmp/web/manifest.webmanifest" ] || echo '{"name":"Hushgrove"}' >"$tmp/web/manifest.webmanifest"
python3 -c 'print("const tables = 1;" * 400)' >"$tmp/web/hosting-check.0123abcd.js"
gzip -9 -k -n "$tmp/web/hosting-check.0123abcd.js"
brotli -q 11 -k "$tmp/web/hosting-check.0123abcd.js"
echo '{"clips":[]}' >"$tmp/packs/en/manifest.json"
head -c 100000 /dev/urandom >"$tmp/packs/en/clips.bin"

# The instances share one room key, so one re-creates the rooms of another that is gone.
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$tmp/room.key"

# Two instances on one database. $tmp/start-instance.sh I PORT starts instance I in the
# background (its pid in $tmp/instanceI.pid, its output appended to $tmp/instanceI.out and .log);
# $tmp/restart-instance.sh PORT stops the instance on PORT with SIGTERM and starts it again, as
# systemctl restart does (deploy/rolling-restart.sh runs it as HUSHGROVE_RESTART).
cat >"$tmp/start-instance.sh" <<EOF
#!/usr/bin/env bash
"$server" --port "\$2" --db "$db" --packs "$tmp/packs" --max-per-address 0 \\
  --trusted-proxy 127.0.0.1 --room-key "$tmp/room.key" \\
  >>"$tmp/instance\$1.out" 2>>"$tmp/instance\$1.log" </dev/null &
echo \$! >"$tmp/instance\$1.pid"
EOF
cat >"$tmp/restart-instance.sh" <<EOF
#!/usr/bin/env bash
set -eu
for i in 1 2; do [ "\$(cat "$tmp/instance\$i.port")" = "\$1" ] && break; done
pid=\$(cat "$tmp/instance\$i.pid")
kill -TERM "\$pid"
while kill -0 "\$pid" 2>/dev/null; do sleep 0.02; done
bash "$tmp/start-instance.sh" "\$i" "\$1"
EOF
ports=()
for i in 1 2; do
  port=$(free_port)
  echo "$port" >"$tmp/instance$i.port"
  bash "$tmp/start-instance.sh" "$i" "$port"
  pids+=("$(cat "$tmp/instance$i.pid")")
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
worker_processes ${NGINX_WORKERS:-2};
worker_rlimit_nofile 16384;
pid $tmp/nginx.pid;
error_log $tmp/nginx-error.log;
events { worker_connections 8192; }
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
  "$tmp/tls.key" "$tmp/web" "$tmp/access.log" "$tmp/nginx-services.log" "${ports[@]}" >"$tmp/site.conf"
[ -f "$brotli_module" ] || sed -i 's/^\(\s*brotli_static on;\)/# \1/' "$tmp/site.conf"
sed -i "s/limit_conn hushgrove_per_address 256;/limit_conn hushgrove_per_address ${PER_ADDRESS_CAP:-256};/" "$tmp/site.conf"
"$nginx_bin" -t -q -c "$tmp/nginx.conf" -p "$tmp" 2>"$tmp/nginx-check.log" || fail "nginx rejects the site"
"$nginx_bin" -c "$tmp/nginx.conf" -p "$tmp"

base="https://127.0.0.1:$https_port"
code=$(python3 -c 'import json; print(json.load(open("server/config.default.json"))["community"]["accessCode"])')
auth=$(python3 -c '
import base64, hashlib, json
c = json.load(open("server/config.default.json"))["contentPacks"]
text = c["gameId"] + ":" + c["publicApiKey"]
print(base64.b64encode(hashlib.sha256(text.encode()).digest()).decode())')
game=$(python3 -c 'import json; print(json.load(open("server/config.default.json"))["contentPacks"]["gameId"])')
