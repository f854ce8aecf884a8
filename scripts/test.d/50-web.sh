#!/usr/bin/env bash
# The web app's stage of scripts/test.sh: builds the web preset, stages it with the native test
# build's generated audio, and runs the browser tests (tests/e2e) against hushgrove-server from
# that build in each engine a phone brings: Debian's Chromium, WebKitGTK (MiniBrowser under Xvfb)
# and firefox-esr; HUSHGROVE_ENGINES=chromium,webkit,firefox picks some. Screenshots go to
# test-artifacts/.
# Chromium's device voices come from speech-dispatcher's espeak-ng module, which plays into a
# PulseAudio null sink: speech then takes its real time (a pause can be seen to hold it) and ends
# although the machine has no sound card. Both run in a runtime folder of this run's own.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$PWD/build/native"
scripts/run.d/build-web.sh "$native"
export HUSHGROVE_SERVER="$native/server/hushgrove-server"
export HUSHGROVE_PACKS="$native/packs"
# The test server is built with AddressSanitizer; a leak report at shutdown is not a test failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

speech="$(mktemp -d)"
mkdir -p "$speech/config/speech-dispatcher" "$speech/run"
chmod 700 "$speech/run"
printf '%s\n' 'AudioOutputMethod "pulse"' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' \
  'DefaultModule espeak-ng' >"$speech/config/speech-dispatcher/speechd.conf"
stop_speech() {
  for pid in "$speech/run/speech-dispatcher/pid/speech-dispatcher.pid" "$speech/run/pulse/pid"; do
    if [ -f "$pid" ]; then kill "$(cat "$pid")" 2>/dev/null || true; fi
  done
  rm -rf "$speech"
}
trap stop_speech EXIT
# Chromium finds speech-dispatcher (which it starts on first use) and PulseAudio through these.
export XDG_CONFIG_HOME="$speech/config" XDG_RUNTIME_DIR="$speech/run"
HOME="$speech" pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=yes \
  --load="module-null-sink sink_name=silent" --load="module-native-protocol-unix" \
  --log-target=file:"$speech/pulse.log"
cd tests/e2e
if [ ! -d node_modules/selenium-webdriver ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
# HUSHGROVE_E2E_FILES (a space list, e.g. "community.test.js game.test.js") runs some files only.
# shellcheck disable=SC2086
node --test --test-concurrency=1 --test-reporter=spec ${HUSHGROVE_E2E_FILES:-./*.test.js}
