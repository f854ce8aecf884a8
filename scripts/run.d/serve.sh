#!/usr/bin/env bash
# Builds the web app and starts hushgrove-server on this machine; run by scripts/run.sh after the
# release build. Open the printed address in a browser.
#   --lan       listen on the local network too, so phones at the table can connect
#   --port N    another port (default 8080; 0 picks a free one)
# Other arguments go to hushgrove-server as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
release=build/release
# The narration packs and the generated audio are release-build targets; build them if defined.
for target in narration_packs generated_audio; do
  if cmake --build --preset release --target help | grep -q "^$target:"; then
    cmake --build --preset release --target "$target"
  fi
done
scripts/run.d/build-web.sh "$release"
server="$release/server/hushgrove-server"
if [ ! -x "$server" ]; then
  echo "serve.sh: $server is missing (the release build makes it)" >&2
  exit 1
fi
exec "$server" --web-root build/web-root --packs "$release/packs" --host 127.0.0.1 "$@"
