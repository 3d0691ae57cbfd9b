#!/usr/bin/env bash
# Builds the store benchmark, generates a full sick-leave store (32,767 records),
# a ЛКК decision store (32,767 decisions) and a person store (20,000 people) once, and runs every routine beside one
# raw libxml2 parse + save (look-ups: one raw parse) of the same file, taken in
# turns in one process (one process per routine, for its peak memory). One line
# per routine: its time and memory and their ratios to the raw figures.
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
if [ ! -f "$data/full/Yovra/DB/Yovra_DB.xml" ] || [ ! -f "$data/full/Yovra/DB/Yovra_Person_DB.xml" ] ||
   [ ! -f "$data/full/Yovra/DB/eLKK_DB.xml" ] || [ ! -f "$data/export/Yovra/DB/Yovra_DB.xml" ]; then
  "$bench" --generate "$data"
fi

# The figures of one benchmark, run alone in a fresh process: time_ms delta_MB
# (and, for a routine, raw_ms ratio: the raw parse (+ save) taken in turns with it).
run() {
  YOVRA_BENCH_DIR="$data" "$bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR==1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
             { if ($(col["error_occurred"]) == "true") { print "error"; exit }
               print $(col["real_time"]), $(col["delta_MB"]), (col["raw_ms"] ? $(col["raw_ms"]) : 0),
                     (col["ratio"] ? $(col["ratio"]) : 0) }'
}

read -r raw_bl_save raw_bl_save_mem _ _ < <(run BM_RawParseSave_BL)
read -r raw_bl_parse raw_bl_parse_mem _ _ < <(run BM_RawParse_BL)
read -r raw_p_save raw_p_save_mem _ _ < <(run BM_RawParseSave_Persons)
read -r raw_p_parse raw_p_parse_mem _ _ < <(run BM_RawParse_Persons)
read -r raw_l_save raw_l_save_mem _ _ < <(run BM_RawParseSave_LKK)
read -r raw_l_parse raw_l_parse_mem _ _ < <(run BM_RawParse_LKK)
printf 'raw libxml2, sick-leave store (32,767 records): parse+save %.0f ms, parse %.0f ms, %.0f MB\n' \
  "$raw_bl_save" "$raw_bl_parse" "$raw_bl_parse_mem"
printf 'raw libxml2, person store (20,000 people):      parse+save %.0f ms, parse %.0f ms, %.0f MB\n' \
  "$raw_p_save" "$raw_p_parse" "$raw_p_parse_mem"
printf 'raw libxml2, ЛКК store (32,767 decisions):     parse+save %.0f ms, parse %.0f ms, %.0f MB\n' \
  "$raw_l_save" "$raw_l_parse" "$raw_l_parse_mem"

line() {  # name benchmark raw-label raw-memory
  local t m rt r
  read -r t m rt r < <(run "$2")
  if [ "$t" = "error" ]; then
    printf '%-26s failed\n' "$1"
    return
  fi
  awk -v n="$1" -v t="$t" -v m="$m" -v rt="$rt" -v r="$r" -v rl="$3" -v rm="$4" 'BEGIN {
    printf "%-26s %7.0f ms  %.2f x raw %-10s (%6.0f ms)  %6.0f MB  %.2f x raw parse memory\n",
      n, t, r, rl, rt, m, m / rm }'
}

line SaveBLToDB BM_SaveBLToDB parse+save "$raw_bl_parse_mem"
line "LoadBLFromDB (number)" BM_LoadBLFromDB parse "$raw_bl_parse_mem"
line "LoadBLFromDB (three keys)" BM_LoadBLFromDB_ThreeKeys parse "$raw_bl_parse_mem"
line CheckBLNull BM_CheckBLNull parse "$raw_bl_parse_mem"
line FindBLCorr BM_FindBLCorr parse "$raw_bl_parse_mem"
line SetBLExported BM_SetBLExported parse+save "$raw_bl_parse_mem"
line SetBLPrinted BM_SetBLPrinted parse+save "$raw_bl_parse_mem"
line SaveOsigurenDB BM_SaveOsigurenDB parse+save "$raw_p_parse_mem"
line LoadOsigurenDB BM_LoadOsigurenDB parse "$raw_p_parse_mem"
line AppendLKKRecord BM_AppendLKKRecord parse+save "$raw_l_parse_mem"
line FindLKKInDB BM_FindLKKInDB parse "$raw_l_parse_mem"
line SetLKKExported BM_SetLKKExported parse+save "$raw_l_parse_mem"
line "BuildSpravka (issued)" BM_Spravka_DateIssued parse "$raw_bl_parse_mem"
line "BuildSpravka (identifier)" BM_Spravka_Identifier parse "$raw_bl_parse_mem"
line "BuildSpravka (names)" BM_Spravka_Names parse "$raw_bl_parse_mem"
line "BuildSpravka (number)" BM_Spravka_Number parse "$raw_bl_parse_mem"
line "BuildSpravka (incapacity)" BM_Spravka_Incapacity parse "$raw_bl_parse_mem"
line "ExportBLRecords (32,767)" BM_ExportBLRecords parse+save "$raw_bl_parse_mem"
line FindBLForPrint BM_FindBLForPrint parse "$raw_bl_parse_mem"
