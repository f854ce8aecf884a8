#!/usr/bin/env bash
# Installs every build and test dependency on a fresh Debian machine. Safe to run again.
set -euo pipefail
PKGS=(cmake ninja-build pkg-config g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
      libboost-dev libpq-dev postgresql nginx libnginx-mod-http-brotli-static brotli wrk dpkg-dev
      emscripten espeak-ng festival festvox-us-slt-hts opus-tools sox lame chromium python3 ca-certificates
      unicode-data webkit2gtk-driver xvfb firefox-esr
      speech-dispatcher speech-dispatcher-espeak-ng pulseaudio zbar-tools)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from another source than Debian (whose npm package then conflicts with it):
# ask Debian for it only when there is no npm at all.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
