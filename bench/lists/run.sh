#!/usr/bin/env bash
# Start-up list loading: the program start's CargarListadosInicio over the shipped lists
# against the same over empty lists, in the same run. Goal: the lists add under 100 ms.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
prog="$build/bench/bench_lists"
if [[ ! -x "$prog" ]]; then
  cmake --build "$build" --target bench_lists >/dev/null
fi
out=$("$prog" "$build/VORDA2018" 15)
shipped=$(awk '$1 == "shipped" { print $2 }' <<<"$out")
empty=$(awk '$1 == "empty" { print $2 }' <<<"$out")
entries=$(awk '$1 == "entries" { print $2 }' <<<"$out")
iae=$(awk '$1 == "iae-lookup" { print $2 }' <<<"$out")
added=$(awk -v a="$shipped" -v b="$empty" 'BEGIN { printf "%.1f", a - b }')
status=0
verdict="ok"
if ! awk -v d="$added" 'BEGIN { exit !(d < 100) }'; then verdict="SLOWER THAN GOAL"; status=1; fi
printf 'start-up lists (%s entries): shipped %.1f ms, empty %.1f ms, added %s ms (goal < 100) %s\n' \
  "$entries" "$shipped" "$empty" "$added" "$verdict"
printf 'IAE lookup filled in %.1f ms (for information)\n' "$iae"
exit $status
