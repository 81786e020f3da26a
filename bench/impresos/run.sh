#!/usr/bin/env bash
# A draft print of a full application end to end, from the form to the PDF (goal: under 1 s).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench="$build/bench/bench_impreso"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_impreso >/dev/null
read -r _ documento _ borrador _ paginas < <("$bench" "$build/VORDA2018" 5 2>/dev/null)
echo "impresos: draft print of a full application (every field and grid, 3 companies; $paginas page documents)"
echo "  print document: ${documento} ms"
echo "  draft PDF:      ${borrador} ms (goal: under 1000 ms)"
if awk -v a="$borrador" 'BEGIN { exit !(a < 1000) }'; then
  echo "  OK: under 1 s"
else
  echo "  SLOWER than 1 s"; exit 1
fi
