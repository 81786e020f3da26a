#!/usr/bin/env bash
# A draft print of a full application end to end, from the form to the PDF (goal: under 1 s).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench="$build/bench/bench_impreso"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_impreso >/dev/null
read -r _ documento _ borrador _ paginas < <("$bench" "$build/VORDA2018" 5 2>/dev/null)
echo "impresos: draft print of a full application (every field and grid, 3 companies; $paginas page documents)"
figura "print document (info)" "$documento" "ms" "-" - "none" "1"
figura "draft PDF" "$borrador" "ms" "fixed limit" 1000 "< anchor" "v < a"
exit $estado
