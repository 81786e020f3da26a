#!/usr/bin/env bash
# Open, change test and save of an application with 500 rows in each budget grid of the
# applicant and 20 companies (goal: under 150 ms each), first with 3 rows in each of the
# companies' grids, then with 500 there too (the 13.5 MB file); then one grid of 100,000 rows.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench="$build/bench/bench_form"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_form >/dev/null
grande="$build/bench/bench_filas"
[[ -x "$grande" ]] || cmake --build "$build" --target bench_filas >/dev/null
for filas in 3 500; do
  read -r _ open _ save _ change _ bytes _ window < <("$bench" 5 "$filas" 2>/dev/null)
  echo "form: 500 rows in each applicant grid, 20 companies with $filas rows in each grid ($bytes bytes, best of 5)"
  figura "open (window $window ms)" "$open" "ms" "fixed limit" 150 "< anchor" "v < a"
  figura "change test" "$change" "ms" "fixed limit" 150 "< anchor" "v < a"
  figura "save" "$save" "ms" "fixed limit" 150 "< anchor" "v < a"
done
read -r _ n _ open < <("$grande" 3 100000 2>/dev/null)
echo "form: $n rows in one grid"
figura "open" "$open" "ms" "fixed limit" 2000 "< anchor" "v < a"
exit $estado
