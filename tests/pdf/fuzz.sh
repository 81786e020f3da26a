#!/usr/bin/env bash
# Builds the libFuzzer target of the PDF lexer and parser into the build folder and runs
# it for a bounded time on seeds made here with qpdf. Fails on any crash, leak or
# undefined behaviour.  Usage: fuzz.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -euo pipefail
src=$1
build=$2
secs=${3:-60}
work="$build/fuzz_pdf"
mkdir -p "$work/seeds" "$work/corpus"
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [[ -z "$cxx" ]]; then
  echo "clang++ not found: fuzzing skipped"
  exit 77
fi

# Rebuilt only when a source is newer than the binary.
stale=1
if [[ -x "$work/fuzz_pdf" ]]; then
  stale=0
  for f in "$src"/pdf/*.cpp "$src"/pdf/*.h "$src/tests/pdf/fuzz_pdf.cpp"; do
    [[ "$f" -nt "$work/fuzz_pdf" ]] && stale=1
  done
fi
if [[ $stale -eq 1 ]]; then
  "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "$src"/pdf/*.cpp "$src/tests/pdf/fuzz_pdf.cpp" -lz -o "$work/fuzz_pdf"
fi

# A small two-page form; its table is left for qpdf to rebuild.
cat > "$work/seeds/raw.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /DR << /Font << /F1 4 0 R >> >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 8 0 R /Annots [5 0 R 6 0 R] /Resources << /Font << /F1 4 0 R >> >> >> endobj
4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
5 0 obj << /FT /Tx /T (Nom\(1\)) /Subtype /Widget /Rect [72 600 300 620] /V <FEFF0041> >> endobj
6 0 obj << /FT /Btn /T (Ok) /Subtype /Widget /Rect [72 560 92 580] /V /Off /AS /Off /Opt [(A) (B)] >> endobj
7 0 obj << /Type /Page /Parent 2 0 R /Contents 8 0 R /Rotate 90 >> endobj
8 0 obj << /Length 9 0 R >> stream
BT /F1 24 Tf 72 100 Td (Pagina) Tj ET
endstream endobj
9 0 obj 37 endobj
trailer << /Size 10 /Root 1 0 R >>
PDF
q() { qpdf "$@" 2>/dev/null || [[ $? -eq 3 ]]; }
q "$work/seeds/raw.pdf" "$work/seeds/classic.pdf"
q --object-streams=generate "$work/seeds/raw.pdf" "$work/seeds/objstm.pdf"
q --linearize "$work/seeds/raw.pdf" "$work/seeds/linear.pdf"
q --qdf "$work/seeds/raw.pdf" "$work/seeds/qdf.pdf"

cd "$work"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  ./fuzz_pdf -max_total_time="$secs" -max_len=16384 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 corpus seeds 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
