#!/usr/bin/env bash
# Builds the web app (the web preset) and stages it with its content and the generated audio of
# the given native build into build/web-root. Used by serve.sh and the browser tests.
# usage: build-web.sh NATIVE_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
native_build="${1:-build/release}"
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten runs its JS tools with the system Node
cmake --preset web >/dev/null
cmake --build --preset web
python3 tools/web/stage.py --web web --core build/web --content content \
  --audio "$native_build/audio" --out build/web-root
