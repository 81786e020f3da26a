#!/usr/bin/env bash
# Load, append to itself and save a 500-page document with the library, against
# `qpdf --empty --pages a.pdf a.pdf -- out.pdf` on the same file in the same run, best of 5
# each. Goal: the library at least as fast as qpdf.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench="$build/bench/bench_pdf"
[[ -x "$bench" ]] || cmake --build "$build" --target bench_pdf >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" gen "$work/gen.pdf" 500
# The input as a current writer shapes it.
qpdf "$work/gen.pdf" "$work/a.pdf"

read -r ours pages < <("$bench" run "$work/a.pdf" "$work/ours.pdf" 5)
theirs=$(best_ms qpdf --empty --pages "$work/a.pdf" "$work/a.pdf" -- "$work/qpdf.pdf")
qpdf --check "$work/ours.pdf" >/dev/null
echo "pdf: load + append to itself + save, 500 -> $pages pages, best of 5"
figura "TLibPDF append" "$ours" "ms" "qpdf --empty --pages" "$theirs" "<= anchor" "v <= a"
exit $estado
