#!/usr/bin/env bash
# Recomputing every budget summary of an application with 500 rows in each grid and 20
# companies with 3 rows in each of their breakdown tables (goal: under 20 ms); then the
# same with 500 rows in each of every company's tables too, for the record.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench="$build/bench/bench_resumenes"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_resumenes >/dev/null
status=0
for filas in 3 500; do
  read -r _ logic < <("$bench" 5 "$filas" 2>/dev/null)
  echo "summaries: 500 rows in each grid, 20 companies with $filas rows in each breakdown table"
  echo "  every summary recomputed: ${logic} ms"
  if [[ $filas == 3 ]]; then
    if awk -v a="$logic" 'BEGIN { exit !(a < 20) }'; then
      echo "  OK: under 20 ms"
    else
      echo "  SLOWER than 20 ms"; status=1
    fi
  fi
done
exit $status
