#!/usr/bin/env bash
# Installs what is missing, builds the native test preset (ASan/UBSan) and runs every test.
# Further stages (web build, browser tests) hook in through scripts/test.d/*.sh, in name order.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset native
cmake --build --preset native
ctest --preset native
for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $stage"
  bash "$stage"
done
