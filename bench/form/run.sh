#!/usr/bin/env bash
# Open and save of an application with 500 rows in each budget grid of the applicant and
# 20 companies (goal: under 150 ms each); then the same with 500 rows in each of every
# company's budget grids too, for the record.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench="$build/bench/bench_form"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_form >/dev/null
grande="$build/bench/bench_filas"
[[ -x "$grande" ]] || cmake --build "$build" --target bench_filas >/dev/null
status=0
for filas in 3 500; do
  read -r _ open _ save _ change _ bytes _ window < <("$bench" 5 "$filas" 2>/dev/null)
  echo "form: 500 rows in each applicant budget grid, 20 companies with $filas rows in each of their grids ($bytes bytes)"
  echo "  open:        ${open} ms (window ${window} ms)"
  echo "  save:        ${save} ms"
  echo "  change test: ${change} ms"
  if [[ $filas == 3 ]]; then
    if awk -v a="$open" -v b="$save" 'BEGIN { exit !(a < 150 && b < 150) }'; then
      echo "  OK: both under 150 ms"
    else
      echo "  SLOWER than 150 ms"; status=1
    fi
  fi
done
# One grid of 100,000 rows, each fitted to its text (goal: open under 2 s).
read -r _ n _ open < <("$grande" 3 100000 2>/dev/null)
echo "form: $n rows in one grid"
echo "  open:        ${open} ms"
if awk -v a="$open" 'BEGIN { exit !(a < 2000) }'; then
  echo "  OK: under 2 s"
else
  echo "  SLOWER than 2 s"; status=1
fi
exit $status
