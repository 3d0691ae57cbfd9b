#!/usr/bin/env bash
# Configures and builds into build/ (type: Release unless BUILD_TYPE says otherwise).
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
sanitize=OFF
if [ "${SANITIZE:-0}" = 1 ]; then
  build_dir=build-sanitize
  sanitize=ON
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DYOVRA_SANITIZE="$sanitize" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
