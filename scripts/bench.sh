#!/usr/bin/env bash
# Builds the store benchmark, generates a full sick-leave store (32,767 records)
# and a person store (20,000 people) once, and runs every routine beside one
# raw libxml2 parse + save (look-ups: one raw parse) of the same file, each in
# its own process. One line per routine: its time and memory and their ratios
# to the raw figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing package: libbenchmark-dev; run this as root (or with sudo)." >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DYOVRA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target yovra_bench -j"$(nproc)" >/dev/null
bench=build-bench/bench/yovra_bench
data="$(pwd)/build-bench/benchdata"
if [ ! -f "$data/full/Yovra/DB/Yovra_DB.xml" ] || [ ! -f "$data/full/Yovra/DB/Yovra_Person_DB.xml" ]; then
  "$bench" --generate "$data"
fi

# time_ms delta_MB of one benchmark, run alone in a fresh process.
run() {
  YOVRA_BENCH_DIR="$data" "$bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR==1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
             { if ($(col["error_occurred"]) == "true") { print "error"; exit }
               print $(col["real_time"]), $(col["delta_MB"]) }'
}

read -r raw_bl_save raw_bl_save_mem < <(run BM_RawParseSave_BL)
read -r raw_bl_parse raw_bl_parse_mem < <(run BM_RawParse_BL)
read -r raw_p_save raw_p_save_mem < <(run BM_RawParseSave_Persons)
read -r raw_p_parse raw_p_parse_mem < <(run BM_RawParse_Persons)
printf 'raw libxml2, sick-leave store: parse+save %.0f ms, parse %.0f ms, %.0f MB\n' \
  "$raw_bl_save" "$raw_bl_parse" "$raw_bl_parse_mem"
printf 'raw libxml2, person store:     parse+save %.0f ms, parse %.0f ms, %.0f MB\n' \
  "$raw_p_save" "$raw_p_parse" "$raw_p_parse_mem"

line() {  # name benchmark raw_time raw_label raw_mem
  local t m
  read -r t m < <(run "$2")
  if [ "$t" = "error" ]; then
    printf '%-26s failed\n' "$1"
    return
  fi
  awk -v n="$1" -v t="$t" -v m="$m" -v rt="$3" -v rl="$4" -v rm="$5" 'BEGIN {
    printf "%-26s %7.0f ms  %.2f x raw %-10s  %6.0f MB  %.2f x raw parse memory\n", n, t, t / rt, rl, m, m / rm }'
}

line SaveBLToDB BM_SaveBLToDB "$raw_bl_save" parse+save "$raw_bl_parse_mem"
line "LoadBLFromDB (number)" BM_LoadBLFromDB "$raw_bl_parse" parse "$raw_bl_parse_mem"
line "LoadBLFromDB (three keys)" BM_LoadBLFromDB_ThreeKeys "$raw_bl_parse" parse "$raw_bl_parse_mem"
line CheckBLNull BM_CheckBLNull "$raw_bl_parse" parse "$raw_bl_parse_mem"
line FindBLCorr BM_FindBLCorr "$raw_bl_parse" parse "$raw_bl_parse_mem"
line SetBLExported BM_SetBLExported "$raw_bl_save" parse+save "$raw_bl_parse_mem"
line SetBLPrinted BM_SetBLPrinted "$raw_bl_save" parse+save "$raw_bl_parse_mem"
line SaveOsigurenDB BM_SaveOsigurenDB "$raw_p_save" parse+save "$raw_p_parse_mem"
line LoadOsigurenDB BM_LoadOsigurenDB "$raw_p_parse" parse "$raw_p_parse_mem"
