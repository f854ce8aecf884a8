#!/usr/bin/env bash
# Installs what is missing, builds the release tools and runs the app.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release
if [ -x scripts/run.d/serve.sh ]; then
  exec scripts/run.d/serve.sh "$@"
fi
echo "The web app is not built yet; playing a headless sample game instead."
exec build/release/tools/sim/hushgrove-sim content/scenarios/sample.json
