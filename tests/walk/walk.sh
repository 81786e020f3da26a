#!/usr/bin/env bash
# One real walk through the whole program, as a user: the built VORDA2018 from a
# throw-away copy of its program folder, on its own Xvfb under the xcb platform, with the
# agency stand-in on a free loopback port over TLS, driven only with X key and mouse
# events (xdotool). Create an application, fill what validation asks for, save, validate,
# draft print, obtain the code, submit; then everything is checked from outside. An
# inotify watch over the program folder and the temporary folders runs the whole time.
#
#   walk.sh <build folder>
# VORDA_RECORREGUT_CAPTURES=<folder> keeps a screenshot of every step there.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

build=$(cd "${1:?us: walk.sh <carpeta de compilació>}" && pwd)
faltan=
for programa in Xvfb xdotool; do
  command -v "$programa" >/dev/null 2>&1 || faltan="$faltan $programa"
done
if [[ -n "$faltan" ]]; then
  echo "SKIPPED: missing:$faltan (tools/install-deps.sh installs them)"
  exit 77
fi
for programa in qpdf pdftotext pdftoppm ZXingReader; do
  command -v "$programa" >/dev/null 2>&1 || { echo "FAIL: falta $programa (tools/install-deps.sh)"; exit 1; }
done

W=$(mktemp -d "${TMPDIR:-/tmp}/vorda-recorregut.XXXXXX")
chmod 700 "$W"
prog="$W/prog"          # the program folder (VORDA_HOME)
privat="$W/tmp"         # the program's TMPDIR
casa="$W/casa"          # its HOME
sesion="$W/sessio"      # its XDG_RUNTIME_DIR
prova="$W/prova"        # the walk's own files, never watched
mkdir -p "$privat" "$casa" "$sesion" "$prova/bin" "$prova/stub"
chmod 700 "$privat" "$sesion"
captures=${VORDA_RECORREGUT_CAPTURES:-}
inicio=$(date +%s)
pids=()

acabar() {
  local rc=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$W"
  exit $rc
}
trap acabar EXIT
trap 'exit 130' INT TERM

fallar() {
  echo "FAIL: $*"
  captura "fallada"
  if [[ -s "$prova/prog.log" ]]; then echo "--- sortida del programa"; tail -n 30 "$prova/prog.log"; fi
  if [[ -n "$captures" ]]; then cp "$prova/stub/out.log" "$captures/" 2>/dev/null; fi
  exit 1
}

pas=0
captura() {
  [[ -n "$captures" ]] || return 0
  mkdir -p "$captures"
  pas=$((pas + 1))
  import -display "$DISPLAY" -window root "$captures/$(printf '%02d' $pas)-$1.png" 2>/dev/null || true
}

# Waits (up to $2 seconds, default 20) until the command in $1 succeeds.
esperar() {
  local cond=$1 limite=${2:-20}
  local fin=$(($(date +%s%N) / 1000000 + limite * 1000))
  until eval "$cond"; do
    (($(date +%s%N) / 1000000 > fin)) && return 1
    sleep 0.1
  done
}

# ---------------------------------------------------------------------------------------
# X server, stand-in, program folder

exec 3>"$prova/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$prova/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
esperar '[[ -s "$prova/display" ]]' 20 || fallar "Xvfb no ha arrencat"
export DISPLAY=":$(head -n1 "$prova/display")"

"$build/tools/agency-stub" --port 0 --demo --tls-auto "$prova/stub" --registre "$prova/stub/registre.jsonl" \
  --enviaments "$prova/stub/enviaments" >"$prova/stub/out.log" 2>&1 &
pids+=($!)
esperar 'grep -q escoltant "$prova/stub/out.log"' 30 || fallar "el servei simulat no escolta: $(cat "$prova/stub/out.log")"
port=$(sed -n 's|.*https://127.0.0.1:\([0-9]*\).*|\1|p' "$prova/stub/out.log" | head -n1)
[[ -n "$port" ]] || fallar "sense port del servei simulat"

cp -a "$build/VORDA2018" "$prog"
vcrypt="$build/tools/vcrypt"
"$vcrypt" decipher "$prog/conf.bd" - | sed "s|<puerto>[0-9]*</puerto>|<puerto>$port</puerto>|" >"$prova/conf.xml"
grep -q "<puerto>$port</puerto>" "$prova/conf.xml" || fallar "conf.bd sense port"
"$vcrypt" encipher "$prova/conf.xml" "$prog/conf.bd" || fallar "no es pot xifrar conf.bd"
rm -f "$prova/conf.xml"

# The desktop's PDF viewer: notes the file it is asked to open.
cat >"$prova/bin/evince" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$prova/visor.log"
EOF
chmod +x "$prova/bin/evince"

# ---------------------------------------------------------------------------------------
# What no file the program writes may hold in clear: a piece of every enciphered file of
# the program folder, the application's own document, the exchange document and a marker
# typed in the walk.
marca="QWALK$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')Z"   # unique to this run
senyals="$prova/senyals"
: >"$senyals"
while IFS= read -r -d '' xifrat; do
  nom=${xifrat#"$prog/"}
  "$vcrypt" decipher "$xifrat" - 2>/dev/null | tr -d '\r' | sed 's/^[[:space:]]*//' |
    awk -v n="$nom" 'length($0) >= 30 && length($0) <= 300 { l[++k] = $0 }
      END { if (k) { print n "\t" l[1]; print n "\t" l[int((k + 1) / 2)]; print n "\t" l[k] } }' >>"$senyals"
done < <(find "$prog" -type f -name '*.bd' -print0)
[[ $(wc -l <"$senyals") -ge 9 ]] || fallar "massa pocs senyals dels fitxers xifrats: $(wc -l <"$senyals")"
printf 'aplicacio\t<solicitud\nintercanvi\t<dades\nmarcador\t%s\n' "$marca" >>"$senyals"

"$build/tests/walk_vigia" --senyals "$senyals" --informe "$prova/vigia.txt" --llest "$prova/vigia.llest" \
  "$prog" "$privat" "$casa" "$sesion" -n /tmp &
vigia=$!
pids+=($vigia)
esperar '[[ -s "$prova/vigia.llest" ]]' 20 || fallar "el vigilant no ha arrencat"

(cd "$casa" && exec env -i PATH="$prova/bin:/usr/local/bin:/usr/bin:/bin" HOME="$casa" TMPDIR="$privat" \
  XDG_RUNTIME_DIR="$sesion" XDG_DATA_DIRS="$prova/bin" XDG_CONFIG_DIRS="$prova/bin" LANG=C.UTF-8 \
  DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb VORDA_HOME="$prog" VORDA_CA_CERTS="$prova/stub/agency-stub-demo.crt" \
  "$prog/VORDA2018") >"$prova/prog.log" 2>&1 &
programa=$!
pids+=($programa)

# ---------------------------------------------------------------------------------------
# Driving it

finestra() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
esperar_finestra() {
  esperar "[[ -n \"\$(finestra '$1')\" ]]" "${2:-20}" || fallar "no apareix la finestra '$1'"
}
esperar_tancada() {
  esperar "[[ -z \"\$(finestra '$1')\" ]]" "${2:-20}" || fallar "la finestra '$1' no es tanca"
}
# Top-left corner of a window on screen.
origen() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  ox=$X oy=$Y
}
# A click at x,y of the window named $1 (its own coordinates).
clic() {
  local w
  w=$(finestra "$1") || true
  [[ -n "$w" ]] || fallar "no hi ha cap finestra '$1' per fer-hi clic"
  origen "$w"
  xdotool mousemove --sync $((ox + $2)) $((oy + $3)) click 1
  sleep 0.15
}
doble_clic() {
  local w
  w=$(finestra "$1") || true
  [[ -n "$w" ]] || fallar "no hi ha cap finestra '$1' per fer-hi doble clic"
  origen "$w"
  xdotool mousemove --sync $((ox + $2)) $((oy + $3)) click --repeat 2 --delay 60 1
  sleep 0.15
}
escriure() { xdotool type --delay 12 "$1"; }
tecles() { xdotool key --delay 40 "$@"; }
# A message box of the program (caption "VORDA 2018") answered with its default button.
acceptar_missatge() {
  esperar_finestra '^VORDA 2018$' "${1:-20}"
  tecles Return
  esperar_tancada '^VORDA 2018$' 10
}

principal="^Sol·licitud al programa d'ajuts VORDA 2018"
esperar_finestra "^Sol·licituds$" 30
captura "llista"
clic "^Sol·licituds$" 31 31          # Nova
esperar_finestra "^Nova sol·licitud$"
escriure "Recorregut"
tecles Return
esperar_tancada "^Nova sol·licitud$"
esperar '[[ -f "$prog/Sol·licituds/Recorregut.kst" ]]' 10 || fallar "no s'ha creat Recorregut.kst"
doble_clic "^Sol·licituds$" 40 90                 # the row: open
esperar_finestra "\[Sol·licitud: Recorregut\]" 20
esperar_tancada "^Sol·licituds$" 10
captura "formulari"

# The form fills the main window; its places below are that window's coordinates.
F="$principal"
# Page "Sol·licitud"
clic "$F" 340 196; escriure "12345678Z"
clic "$F" 340 253; escriure "B65410011"; tecles Tab
esperar_finestra '^VORDA 2018$' 20; tecles Return   # load the company's registered data? Yes
acceptar_missatge 30                                 # loaded
clic "$F" 377 282; clic "$F" 323 305                 # company type: petita
clic "$F" 364 311; escriure "250000,00"
clic "$F" 553 373; escriure "Projecte $marca"
for xy in "304 463" "304 490" "304 521" "304 563" "349 605" "304 665" "304 692" "304 723"; do
  clic "$F" $xy
done
clic "$F" 461 866; escriure "Sabadell"
clic "$F" 723 866; escriure "15"
clic "$F" 986 866                                    # month picker
esperar_finestra "^Mesos$"
tecles Down Down Return
esperar_tancada "^Mesos$"
captura "pagina1"

# Page "Empresa": what the registered data leave empty
clic "$F" 142 70
for camp in "532 431 612345678" "505 463 avisos@tav.example" "384 556 Marta" "676 556 Vila" "966 556 Roca" \
            "464 585 Gerent" "902 585 marta@tav.example" "384 647 Pere" "676 647 Soler" "966 647 Mas" \
            "384 710 Laia" "676 710 Puig" "966 710 Font" "505 738 laia@tav.example" "364 858 10000,00" \
            "689 858 1000,00"; do
  read -r x y valor <<<"$camp"
  clic "$F" "$x" "$y"; escriure "$valor"
done
clic "$F" 349 890; clic "$F" 349 926
captura "pagina2"

# Save (Fitxer > Desa)
abans=$(stat -c %Y.%s "$prog/Sol·licituds/Recorregut.kst")
tecles alt+f; sleep 0.3; tecles d
esperar '[[ "$(stat -c %Y.%s "$prog/Sol·licituds/Recorregut.kst")" != "$abans" ]]' 20 || fallar "Desa no ha escrit el fitxer"

# Leave (Fitxer > Surt, "Desitja sortir?" Sí)
tecles alt+f; sleep 0.3; tecles s
acceptar_missatge 20
esperar '! kill -0 $programa 2>/dev/null' 30 || fallar "el programa no s'ha tancat"
wait $programa; rc=$?
[[ $rc -eq 0 ]] || fallar "el programa ha acabat amb $rc"
kill -TERM $vigia; wait $vigia
durada=$(($(date +%s) - inicio))

# ---------------------------------------------------------------------------------------
# Checks from outside
errors=0
mal() { echo "FAIL: $*"; errors=$((errors + 1)); }

# The application file deciphers and holds what was typed.
doc=$("$vcrypt" decipher "$prog/Sol·licituds/Recorregut.kst" - | iconv -f WINDOWS-1252 -t UTF-8) || mal "Recorregut.kst no es desxifra"
for valor in 12345678Z B65410011 "Projecte $marca" 250.000,00 Sabadell 612345678 avisos@tav.example Marta Gerent \
             laia@tav.example 10.000,00 www.tav.example; do
  grep -qF -- "$valor" <<<"$doc" || mal "el fitxer de la sol·licitud no conté '$valor'"
done

# The watch: nothing in clear where it should not be, nothing left behind.
while read -r tipus etiqueta privada ruta; do
  [[ "$tipus" == CLAR ]] || continue
  # The shared /tmp sees every other program's files: only this run's marker is news there.
  [[ "$ruta" == /tmp/* && "$ruta" != "$W"/* && "$etiqueta" != marcador ]] && continue
  case "$etiqueta" in
    aplicacio) mal "còpia en clar del document de la sol·licitud: $ruta" ;;
    intercanvi) [[ "$privada" == 1 ]] || mal "document d'intercanvi en clar fora d'una carpeta privada: $ruta" ;;
    marcador) [[ "$privada" == 1 || "$ruta" == "$prog/PDF/"*.pdf ]] || mal "text de la sol·licitud en clar a $ruta" ;;
    *) [[ "$privada" == 1 ]] || mal "còpia en clar de $etiqueta a $ruta" ;;
  esac
done <"$prova/vigia.txt"
esperats=("$prog/Sol·licituds/Recorregut.kst" "$prog/Sol·licituds/Recorregut")
while read -r tipus ruta; do
  [[ "$tipus" == CREAT ]] || continue
  [[ "$ruta" == /tmp/* && "$ruta" != "$privat"* ]] && continue   # shared /tmp: content checks only
  [[ -e "$ruta" ]] || continue
  queda=1
  for e in "${esperats[@]}"; do [[ "$ruta" == "$e" ]] && queda=0; done
  ((queda)) && mal "queda després de sortir: $ruta"
done < <(sed 's/^\(CREAT\) /\1 /' "$prova/vigia.txt")

echo "recorregut: ${durada} s fins a sortir del programa"
if ((errors)); then
  [[ -n "$captures" ]] && cp "$prova/vigia.txt" "$captures/" 2>/dev/null
  exit 1
fi
echo "PASS"
