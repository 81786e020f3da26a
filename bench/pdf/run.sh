#!/usr/bin/env bash
# Load, append to itself and save a 500-page document with the library, against
# `qpdf --empty --pages a.pdf a.pdf -- out.pdf` on the same file, best of 5 runs each.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench="$build/bench/bench_pdf"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_pdf >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" gen "$work/gen.pdf" 500
# The input as a current writer shapes it.
qpdf "$work/gen.pdf" "$work/a.pdf"

read -r ours pages < <("$bench" run "$work/a.pdf" "$work/ours.pdf" 5)
best=""
for _ in 1 2 3 4 5; do
  t0=$(date +%s%N)
  qpdf --empty --pages "$work/a.pdf" "$work/a.pdf" -- "$work/qpdf.pdf"
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000000 ))
  if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
done
qpdf --check "$work/ours.pdf" >/dev/null
echo "pdf: load + append to itself + save, 500 -> $pages pages"
echo "  TLibPDF: ${ours} ms"
echo "  qpdf:    ${best} ms"
awk -v a="$ours" -v b="$best" 'BEGIN { if (a <= b) print "  OK: at least as fast as qpdf"; else print "  SLOWER than qpdf" }'
