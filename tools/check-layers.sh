#!/usr/bin/env bash
# The layer check (run by ctest): every #include "..." of the source folders names a file
# of its own layer or of a layer listed before it in the layer table of
# docs/ARCHITECTURE.md. Prints each include that reaches a later (higher) layer as
# file:line and fails; passes silently otherwise.
#
#   tools/check-layers.sh [source root]
set -euo pipefail
raiz=${1:-$(dirname "$0")/..}
cd "$raiz"
tabla=docs/ARCHITECTURE.md

# The rows of the table, lowest first: row number TAB entry, one line per backticked
# entry of the first cell ("folder/" or a file pattern "folder/UF*").
filas=$(sed -n '/^## Layers/,/^## [^L]/p' "$tabla" | grep '^| `' |
        awk -F'|' '{ n++; c = $2; while (match(c, /`[^`]+`/)) {
                       print n "\t" substr(c, RSTART + 1, RLENGTH - 2); c = substr(c, RSTART + RLENGTH) } }')
if [ -z "$filas" ]; then
  echo "$tabla: no layer table found" >&2
  exit 1
fi
carpetas=$(cut -f2 <<<"$filas" | sed 's#/[^/]*\*$#/#' | sort -u)

# Every source file of those folders, and every include in them.
ficheros=$(for c in $carpetas; do [ -d "$c" ] && find "${c%/}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.inc' \); done | sort -u)
[ -n "$ficheros" ] || { echo "no source files found under $raiz" >&2; exit 1; }
includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' $ficheros /dev/null || true)

awk -v filas="$filas" -v ficheros="$ficheros" -v includes="$includes" '
function capa(ruta,   i, e, d, p, mejor, largo, n) {
  mejor = 0; largo = -1
  for (i = 1; i <= ne; i++) {
    e = entrada[i]
    if (e ~ /\*$/) {                       # a file pattern inside one folder
      d = e; sub(/[^\/]*\*$/, "", d); p = substr(e, length(d) + 1); sub(/\*$/, "", p)
      n = substr(ruta, length(d) + 1)
      if (substr(ruta, 1, length(d)) == d && index(n, "/") == 0 && substr(n, 1, length(p)) == p) {
        if (length(e) + 1000 > largo) { largo = length(e) + 1000; mejor = fila[i] }
      }
    } else if (substr(ruta, 1, length(e)) == e && length(e) > largo) {
      largo = length(e); mejor = fila[i]
    }
  }
  return mejor
}
BEGIN {
  ne = split(filas, l, "\n")
  for (i = 1; i <= ne; i++) {
    split(l[i], c, "\t"); fila[i] = c[1] + 0; entrada[i] = c[2]
    if (!(fila[i] in nombre)) nombre[fila[i]] = c[2]
  }
  nf = split(ficheros, f, "\n"); for (i = 1; i <= nf; i++) existe[f[i]] = 1
  ni = split(includes, inc, "\n"); malas = 0
  for (i = 1; i <= ni; i++) {
    if (inc[i] == "") continue
    linea = inc[i]
    p1 = index(linea, ":"); fichero = substr(linea, 1, p1 - 1); resto = substr(linea, p1 + 1)
    p2 = index(resto, ":"); num = substr(resto, 1, p2 - 1); texto = substr(resto, p2 + 1)
    match(texto, /"[^"]+"/); destino = substr(texto, RSTART + 1, RLENGTH - 2)
    # Resolved as the compiler does: beside the including file first, then from the root.
    dir = fichero; sub(/[^\/]*$/, "", dir)
    if ((dir destino) in existe) destino = dir destino
    else if (!(destino in existe)) continue   # generated, or outside the layers
    a = capa(fichero); b = capa(destino)
    if (a > 0 && b > a) {
      printf "%s:%s: includes \"%s\" of layer %s, a higher layer than %s in the layer table\n", fichero, num, destino, nombre[b], nombre[a]
      malas++
    }
  }
  if (malas) { printf "%d include(s) against the layer table of docs/ARCHITECTURE.md\n", malas; exit 1 }
}'
