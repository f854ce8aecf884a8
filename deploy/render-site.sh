#!/usr/bin/env bash
# Fills in deploy/nginx/hushgrove.conf and prints the site on stdout.
# usage: render-site.sh SERVER_NAME HTTPS_LISTEN HTTP_LISTEN CERT KEY WEB_ROOT ACCESS_LOG ERROR_LOG PORT...
#   e.g. render-site.sh tables.example.org 443 80 /etc/ssl/hg.pem /etc/ssl/hg.key \
#          /srv/hushgrove/web-root /var/log/nginx/hushgrove.log /var/log/nginx/hushgrove.error.log \
#          8081 8082
set -euo pipefail
[ $# -ge 9 ] || { sed -n '2,6p' "$0" >&2; exit 2; }
name=$1 listen=$2 http_listen=$3 cert=$4 key=$5 web_root=${6%/} access_log=$7 error_log=$8
shift 8
upstreams=""
for port in "$@"; do
  upstreams+="server 127.0.0.1:${port} max_fails=1 fail_timeout=1s; "
done
sed -e "s|__SERVER_NAME__|${name}|g" -e "s|__LISTEN__|${listen}|g" \
    -e "s|__HTTP_LISTEN__|${http_listen}|g" -e "s|__CERT__|${cert}|g" -e "s|__KEY__|${key}|g" \
    -e "s|__WEB_ROOT__|${web_root}|g" -e "s|__ACCESS_LOG__|${access_log}|g" \
    -e "s|__ERROR_LOG__|${error_log}|g" \
    -e "s|__UPSTREAMS__|${upstreams}|g" "$(dirname "$0")/nginx/hushgrove.conf"
