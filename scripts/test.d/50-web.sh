#!/usr/bin/env bash
# The web app's stage of scripts/test.sh: builds the web preset, stages it with the native test
# build's generated audio, and runs the browser tests (tests/e2e) against hushgrove-server from
# that build in each engine a phone brings: Debian's Chromium, WebKitGTK (MiniBrowser under Xvfb)
# and firefox-esr; HUSHGROVE_ENGINES=chromium,webkit,firefox picks some. Screenshots go to
# test-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$PWD/build/native"
scripts/run.d/build-web.sh "$native"
export HUSHGROVE_SERVER="$native/server/hushgrove-server"
export HUSHGROVE_PACKS="$native/packs"
# The test server is built with AddressSanitizer; a leak report at shutdown is not a test failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd tests/e2e
if [ ! -d node_modules/selenium-webdriver ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
node --test --test-concurrency=1 --test-reporter=spec ./*.test.js
