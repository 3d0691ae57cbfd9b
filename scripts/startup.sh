#!/usr/bin/env bash
# The program's start: scripts/startup.sh [RUNS] (7 when not given). Builds
# the program as the benchmark does (build-bench, Release) and starts it RUNS
# times in each of two ways, in turns: as it is (the threads that read large
# stores readied once its first window is painted) and with those threads left
# unreadied, through the program built with a probe (bench/startup_probe.cpp).
# For each way: the median time from
# the start of the process to its first window painted, and its resident
# memory and threads once idle (three seconds later). Then the memory that
# readying keeps beside the memory that a first pass over the full store
# (32,767 sick leaves) keeps without it. The windows are drawn offscreen, or
# on an X display of their own with YOVRA_STARTUP_X=1 (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ]; then
  echo "usage: scripts/startup.sh [RUNS]" >&2
  exit 2
fi
bash scripts/install-deps.sh
need=(libbenchmark-dev)
[ "${YOVRA_STARTUP_X:-0}" = 1 ] && need+=(xvfb xauth)
for p in "${need[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing package: $p; run this as root (or with sudo)." >&2
      exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p"
  fi
done
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DYOVRA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target yovra yovra_startup_probe yovra_bench -j"${YOVRA_BENCH_JOBS:-4}" >/dev/null

# The program in a folder of its own, with no data but what it ships.
home="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
cp build-bench/bench/yovra_startup_probe "$home/"
cp -r build-bench/Yovra "$home/"
export HOME="$home" XDG_RUNTIME_DIR="$home" QTWEBENGINE_DISABLE_SANDBOX=1
if [ "${YOVRA_STARTUP_X:-0}" = 1 ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY="$display" QT_QPA_PLATFORM=xcb
  where="Xvfb"
else
  export QT_QPA_PLATFORM=offscreen
  where="offscreen"
fi

# One start: "milliseconds kB threads".
start() {
  local t0 out
  t0=$(date +%s%3N)
  out=$(timeout 60 "$home/yovra_startup_probe" "$1" 2>/dev/null) || true
  awk -v t0="$t0" '/^painted/ { ms = $2 - t0 } /^idle/ { kb = $2; th = $4 }
                   END { if (ms == "" || kb == "") print "failed"; else print ms, kb, th }' <<<"$out"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

declare -A ms kb th
for ((i = 0; i < runs; i++)); do
  for way in readied without; do
    read -r m k t < <(start "$way")
    if [ "$m" = failed ]; then
      echo "the program did not show its first window ($way)" >&2
      exit 1
    fi
    ms[$way]+="$m"$'\n' kb[$way]+="$k"$'\n' th[$way]+="$t"$'\n'
  done
done
printf 'start-up (%s, %d runs each, medians): time to the first window painted; idle memory and threads\n' "$where" "$runs"
for way in readied without; do
  label="stores' threads readied after the first window"
  [ "$way" = without ] && label="stores' threads left unreadied"
  printf '  %-48s %6.0f ms %8.1f MB %4d threads\n' "$label" \
    "$(printf '%s' "${ms[$way]}" | median)" "$(printf '%s' "${kb[$way]}" | median | awk '{ print $1 / 1024 }')" \
    "$(printf '%s' "${th[$way]}" | median)"
done

# What readying keeps beside what a first pass keeps, over a full store.
export YOVRA_BENCH_COUNT=32767
data="$(pwd)/build-bench/benchdata-startup"
rm -rf "$data"
build-bench/bench/yovra_bench --generate "$data" >/dev/null
printf 'memory kept once idle (full store, %d records):\n' "$YOVRA_BENCH_COUNT"
for steps in ready pass ready,pass; do
  printf '  %-10s %s\n' "$steps" "$(YOVRA_BENCH_DIR="$data" build-bench/bench/yovra_bench --retained "$steps" 2>/dev/null)"
done
rm -rf "$data"
