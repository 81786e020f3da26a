#!/usr/bin/env bash
# Start-up list loading: the program start's CargarListadosInicio over the shipped lists
# against the same over empty lists, in the same run. Goal: the lists add under 100 ms.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
prog="$build/bench/bench_lists"
if [[ ! -x "$prog" ]]; then
  cmake --build "$build" --target bench_lists >/dev/null
fi
out=$("$prog" "$build/VORDA2018" 15)
shipped=$(awk '$1 == "shipped" { print $2 }' <<<"$out")
empty=$(awk '$1 == "empty" { print $2 }' <<<"$out")
entries=$(awk '$1 == "entries" { print $2 }' <<<"$out")
iae=$(awk '$1 == "iae-lookup" { print $2 }' <<<"$out")
echo "start-up lists ($entries entries): shipped lists against empty lists, same run"
figura "shipped lists" "$shipped" "ms" "empty lists" "$empty" "anchor + 100 ms" "v - a < 100"
figura "IAE lookup filled (info)" "$iae" "ms" "-" - "none" "1"
exit $estado
