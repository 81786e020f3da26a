#!/usr/bin/env bash
# The prints of a full application end to end, each from the main window's menu action to
# the PDF on disk: the draft (goal: under 1 s) and the final print with a 15 MB project
# memory inside it (goal: under 2 s).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench="$build/bench/bench_impreso"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_impreso >/dev/null
read -r _ documento _ borrador _ paginas _ final _ memoria _ < <("$bench" "$build/VORDA2018" 5 2>/dev/null)
echo "impresos: prints of a full application (every field and grid, 3 companies; $paginas page documents), menu action to PDF"
figura "print document (info)" "$documento" "ms" "-" - "none" "1"
figura "draft PDF" "$borrador" "ms" "fixed limit" 1000 "< anchor" "v < a"
figura "final PDF, $((memoria / 1048576)) MB memory" "$final" "ms" "fixed limit" 2000 "< anchor" "v < a"
exit $estado
