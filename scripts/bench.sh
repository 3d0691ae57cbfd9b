#!/usr/bin/env bash
# The store benchmark at one size: scripts/bench.sh [RECORDS] (or
# YOVRA_BENCH_COUNT; 32,767 when neither is given). Builds the benchmark,
# generates fresh stores of that many records (sick leaves, ЛКК decisions,
# insured persons) and runs every store operation in a process of its own,
# beside one raw libxml2 parse (+ save) of the same file and beside its
# streaming limit measured in the same process in turns (after one round that
# is not timed, where its peak memory is taken): a SAX scan of the file
# for look-ups and reports, read + copy + fsync + rename for anything that
# writes ("copy2": the file read once and copied into two, for the export,
# which writes its own file of the store's size and the store). The report
# window over the whole year's sick leaves has two lines with limits of their
# own: the time from "Справка" to the preview's first page on the screen beside
# the report's data alone (BuildSpravka of the same records), and the report
# written as PDF beside the same texts drawn straight onto a PDF writer.
# One line per operation: its time, its ratio to raw libxml2, its ratio
# to its limit and its peak memory (the highest resident memory of its process
# while it first runs, less what the process held just before: /proc/self/status
# VmHWM, set back through /proc/self/clear_refs). YOVRA_BENCH_ITERATIONS runs
# each operation fewer times than 3 (the full stores take a while). The last
# line names the worst ratio to a limit and the largest peak.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-${YOVRA_BENCH_COUNT:-32767}}"
if ! [[ "$count" =~ ^[0-9]+$ ]] || [ "$count" -lt 2 ] || [ "$count" -gt 32767 ]; then
  echo "usage: scripts/bench.sh [RECORDS from 2 to 32767]" >&2
  exit 2
fi
export YOVRA_BENCH_COUNT="$count"
bash scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing package: libbenchmark-dev; run this as root (or with sudo)." >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DYOVRA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target yovra_bench -j"${YOVRA_BENCH_JOBS:-4}" >/dev/null
bench=build-bench/bench/yovra_bench
# A fresh store for every run, of this size only.
data="$(pwd)/build-bench/benchdata-$count"
rm -rf "$data"
"$bench" --generate "$data" >/dev/null

# The figures of one benchmark, run alone in a fresh process:
# time_ms raw_ms raw_ratio limit_ms limit_ratio peak_MB
run() {
  YOVRA_BENCH_DIR="$data" "$bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR==1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
             { if ($(col["error_occurred"]) == "true") { print "error"; exit }
               print $(col["real_time"]), $(col["raw_ms"]), $(col["ratio"]), $(col["limit_ms"]),
                     $(col["limit_ratio"]), $(col["peak_MB"]) }'
}

printf 'store benchmark: %d records in each store (sick leaves, ЛКК decisions, insured persons)\n' "$count"
printf '%-26s %9s %8s %10s %9s %7s %10s\n' operation "time" "x raw" "raw" "x limit" limit "peak"
worst_ratio=0 worst_op="" peak=0 peak_op="" failed=0
line() {  # name benchmark limit-label
  local t rt r lt lr m
  read -r t rt r lt lr m < <(run "$2") || true
  if [ -z "${t:-}" ] || [ "$t" = "error" ]; then
    printf '%-26s failed\n' "$1"
    failed=1
    return
  fi
  printf '%-26s %6.0f ms %7.2fx %7.0f ms %8.2fx %-6s %6.1f MB\n' "$1" "$t" "$r" "$rt" "$lr" "$3" "$m"
  if awk -v a="$lr" -v b="$worst_ratio" 'BEGIN { exit !(a > b) }'; then worst_ratio=$lr worst_op=$1; fi
  if awk -v a="$m" -v b="$peak" 'BEGIN { exit !(a > b) }'; then peak=$m peak_op=$1; fi
}

line SaveBLToDB BM_SaveBLToDB copy
line "LoadBLFromDB (number)" BM_LoadBLFromDB scan
line "LoadBLFromDB (three keys)" BM_LoadBLFromDB_ThreeKeys scan
line CheckBLNull BM_CheckBLNull scan
line FindBLCorr BM_FindBLCorr scan
line SetBLExported BM_SetBLExported copy
line SetBLPrinted BM_SetBLPrinted copy
line SaveOsigurenDB BM_SaveOsigurenDB copy
line LoadOsigurenDB BM_LoadOsigurenDB scan
line AppendLKKRecord BM_AppendLKKRecord copy
line FindLKKInDB BM_FindLKKInDB scan
line SetLKKExported BM_SetLKKExported copy
line "BuildSpravka (issued)" BM_Spravka_DateIssued scan
line "BuildSpravka (identifier)" BM_Spravka_Identifier scan
line "BuildSpravka (names)" BM_Spravka_Names scan
line "BuildSpravka (number)" BM_Spravka_Number scan
line "BuildSpravka (incapacity)" BM_Spravka_Incapacity scan
line "ExportBLRecords (all)" BM_ExportBLRecords copy2
line LoadBLPrintData BM_FindBLForPrint scan
line "Report preview (1st page)" BM_ReportPreview data
line "Report as PDF" BM_ReportPdf pdf

printf 'bench: %d records; worst ratio to limit %.2f (%s); peak memory %.1f MB (%s)\n' \
  "$count" "$worst_ratio" "$worst_op" "$peak" "$peak_op"
exit "$failed"
