#!/usr/bin/env bash
# Recomputing every budget summary of an application with 500 rows in each grid and 20
# companies with 3 rows in each of their breakdown tables (goal: under 20 ms); then the
# same with 500 rows in each of every company's tables too, for the record.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench="$build/bench/bench_resumenes"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_resumenes >/dev/null
for filas in 3 500; do
  read -r _ logic < <("$bench" 5 "$filas" 2>/dev/null)
  echo "summaries: 500 rows in each grid, 20 companies with $filas rows in each breakdown table"
  if [[ $filas == 3 ]]; then
    figura "every summary recomputed" "$logic" "ms" "fixed limit" 20 "< anchor" "v < a"
  else
    figura "every summary recomputed" "$logic" "ms" "(for the record)" - "none" "1"
  fi
done
exit $estado
