#!/usr/bin/env bash
# Fuzzes the PDF lexer and parser under ASan/UBSan (libFuzzer, clang-14) for a long run,
# seeded with the real PDFs that Debian packages put under /usr/share/doc. Not part of CI.
# Usage: tools/fuzz-pdf.sh [SECONDS=600] [BUILD_DIR=build-fuzz]
# Exit status: 0 when the run ended clean, libFuzzer's status (crash, leak, UB) otherwise.
set -euo pipefail
secs=${1:-600}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$src/build-fuzz}
command -v clang++-14 >/dev/null || { echo "clang++-14 not found (apt-get install clang-14)"; exit 2; }

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVORDA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 ||
  { tail -20 "$build.configure.log"; exit 2; }
cmake --build "$build" --target fuzz_pdf -j 8 >/dev/null

work="$build/fuzz"
mkdir -p "$work/seeds" "$work/corpus"
n=0
while IFS= read -r -d '' f; do
  name=seed$n.pdf
  case "$f" in
    *.pdf.gz) gzip -dc "$f" >"$work/seeds/$name" 2>/dev/null || continue ;;
    *) cp "$f" "$work/seeds/$name" ;;
  esac
  head -c 5 "$work/seeds/$name" | grep -q '%PDF-' || { rm -f "$work/seeds/$name"; continue; }
  n=$((n + 1))
done < <(find /usr/share/doc -type f \( -name '*.pdf' -o -name '*.pdf.gz' \) -print0 2>/dev/null)
if [[ $n -eq 0 ]]; then
  echo "no PDF under /usr/share/doc: install a package that ships one (e.g. libtasn1-doc)"
  exit 2
fi
biggest=$(find "$work/seeds" -type f -printf '%s\n' | sort -n | tail -1)
echo "seeds: $n real PDFs from /usr/share/doc (largest $biggest bytes), $secs s"

cd "$work"
set +e
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  ./fuzz_pdf -max_total_time="$secs" -max_len="$biggest" -rss_limit_mb=4096 -timeout=30 \
  -print_final_stats=1 -artifact_prefix="$work/" corpus seeds >"$work/log" 2>&1
rc=$?
set -e
# A clean log matches none of the fault lines: grep's "no match" is no failure here.
grep -E '^#[0-9]+.*(INITED|DONE|pulse)' "$work/log" | tail -3 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$work/log" || true
grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$work/log" | head -5 || true
ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null || true
echo "fuzz-pdf: exit $rc (log $work/log)"
exit $rc
