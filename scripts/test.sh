#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# SANITIZE=1: the same with AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/);
# any report or leak fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=build
if [ "${SANITIZE:-0}" = 1 ]; then
  build_dir=build-sanitize
  # Leaks that Chromium (inside Qt WebEngine) and fontconfig allocate themselves are
  # listed in scripts/lsan-thirdparty.supp; a leak of this program's own code is reported
  # also when Chromium called it (see there and tests/portal/main.cpp).
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-thirdparty.supp:print_suppressions=0"
fi
BUILD_TYPE="${BUILD_TYPE:-Debug}" bash scripts/build.sh
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
