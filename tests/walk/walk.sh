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
# The places clicked are the windows' own coordinates at 1600x1000 (the form fills the main
# window); a change of a page's layout moves them: look at the screenshots and follow it.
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
hi_ha() { [[ -n "$(finestra "$1")" ]]; }
no_hi_ha() { [[ -z "$(finestra "$1")" ]]; }
# Waits (up to $1 seconds) until the command that follows succeeds.
esperar_que() {
  local limite=$1
  shift
  local fin=$(($(date +%s%N) / 1000000 + limite * 1000))
  until "$@"; do
    (($(date +%s%N) / 1000000 > fin)) && return 1
    sleep 0.1
  done
}
esperar_finestra() { esperar_que "${2:-20}" hi_ha "$1" || fallar "no apareix la finestra '$1'"; }
esperar_tancada() { esperar_que "${2:-20}" no_hi_ha "$1" || fallar "la finestra '$1' no es tanca"; }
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
# The page under the pointer from its top, N wheel steps down.
desplacar() {
  xdotool mousemove --sync 800 600
  for _ in $(seq 20); do xdotool click 4; done
  for _ in $(seq "$1"); do xdotool click 5; done
  sleep 0.3
}
escriure() { xdotool type --delay 12 "$1"; }
tecles() { xdotool key --delay 40 "$@"; }
# A message box of the program (caption "VORDA 2018") answered with its default button.
# On a loaded machine the box can be shown before it takes the keyboard: the key is then
# given again, to the box itself, while it is still there.
acceptar_missatge() {
  esperar_finestra '^VORDA 2018$' "${1:-20}"
  local w
  for _ in 1 2 3; do
    w=$(finestra '^VORDA 2018$')
    [[ -z "$w" ]] && return 0
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    tecles Return
    esperar_que 4 no_hi_ha '^VORDA 2018$' && return 0
  done
  fallar "la finestra '^VORDA 2018\$' no es tanca"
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
for xy in "304 492" "304 519" "304 550" "304 592" "349 634" "304 694" "304 721" "304 752"; do
  clic "$F" $xy
done
clic "$F" 461 895; escriure "Sabadell"
clic "$F" 723 895; escriure "15"
clic "$F" 986 895                                    # month picker
esperar_finestra "^Mesos$"
tecles Down Down Return
esperar_tancada "^Mesos$"
captura "pagina1"

# Page "Empresa": what the registered data leave empty, seen five wheel steps down
clic "$F" 142 70
desplacar 5
for camp in "532 160 612345678" "505 192 avisos@tav.example" "384 314 Marta" "676 314 Vila" "966 314 Roca" \
            "464 343 Gerent" "902 343 marta@tav.example" "384 405 Pere" "676 405 Soler" "966 405 Mas" \
            "384 468 Laia" "676 468 Puig" "966 468 Font" "505 496 laia@tav.example" "364 646 10000,00" \
            "689 646 1000,00"; do
  read -r x y valor <<<"$camp"
  clic "$F" "$x" "$y"; escriure "$valor"
done
clic "$F" 349 678; clic "$F" 349 713
captura "pagina2"


# Page "Projecte", "Dades generals"
clic "$F" 228 70
clic "$F" 919 235; esperar_finestra "^Tipus de projecte$"          # sector
doble_clic "^Tipus de projecte$" 91 86; esperar_tancada "^Tipus de projecte$"
clic "$F" 919 264; esperar_finestra "^Codis SIC$"                  # SIC code
escriure "1.1.1"; clic "^Codis SIC$" 324 537; esperar_tancada "^Codis SIC$"
clic "$F" 734 293; esperar_finestra "^Àmbit sectorial$"
doble_clic "^Àmbit sectorial$" 57 104; esperar_tancada "^Àmbit sectorial$"
clic "$F" 734 321; esperar_finestra "^Tecnologies facilitadores$"
doble_clic "^Tecnologies facilitadores$" 57 68; esperar_tancada "^Tecnologies facilitadores$"
clic "$F" 384 351; escriure "0"
clic "$F" 346 380; escriure "01/02/2018"
clic "$F" 577 380; escriure "31/12/2019"
clic "$F" 351 419                                      # advice: No
clic "$F" 620 522; escriure "Resum del projecte $marca"
clic "$F" 559 647; escriure "Carrer Major, 1"
clic "$F" 326 677; escriure "08206"; tecles Tab
captura "projecte"

# "Activitats": one activity over the whole project
clic "$F" 175 104
clic "$F" 587 207; esperar_finestra "^Activitats$"
escriure "Disseny"
clic "^Activitats$" 425 105; escriure "01/02/2018"
clic "^Activitats$" 425 134; escriure "31/12/2019"
clic "^Activitats$" 356 263; escriure "Descripció de l'activitat"
clic "^Activitats$" 356 430; escriure "Resultats"
clic "^Activitats$" 649 550                            # Afegir (the editor stays for the next)
sleep 0.3
clic "^Activitats$" 725 550; esperar_tancada "^Activitats$"

# "Pressupost i desglossaments sol·licitant": one expense of the activity
clic "$F" 417 70
clic "$F" 537 104
clic "$F" 606 179; esperar_finestra "^Desglossament de les altres despeses$"
D="^Desglossament de les altres despeses$"
escriure "Material fungible"
clic "$D" 324 78; esperar_finestra "^Recerca o Desenvolupament$"
doble_clic "^Recerca o Desenvolupament$" 159 46; esperar_tancada "^Recerca o Desenvolupament$"
clic "$D" 324 106; esperar_finestra "^Activitat$"
doble_clic "^Activitat$" 159 34; esperar_tancada "^Activitat$"
clic "$D" 259 134; escriure "200000,00"
clic "$D" 224 187
sleep 0.3
clic "$D" 300 187; esperar_tancada "$D"
clic "$F" 203 104
clic "$F" 306 513                                      # three offers: Sí
captura "pressupost"

# "Empresa": a member of the international group
clic "$F" 142 70
desplacar 10
clic "$F" 605 753; esperar_finestra "^Membres de l'agrupació internacional$"
M="^Membres de l'agrupació internacional$"
escriure "Partner GmbH"
clic "$M" 222 78; escriure "Alemanya"
clic "$M" 172 131
sleep 0.3
clic "$M" 248 131; esperar_tancada "$M"

# "Memòria": the project's memory, a PDF of the user's
mkdir -p "$prova/docs"
printf '%%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\ntrailer<</Size 4/Root 1 0 R>>\n%%%%EOF\n' >"$prova/docs/cru.pdf"
qpdf "$prova/docs/cru.pdf" "$prova/docs/memoria.pdf" 2>/dev/null
qpdf --check "$prova/docs/memoria.pdf" >/dev/null 2>&1 || fallar "no s'ha pogut fer la memòria de prova"
clic "$F" 793 70
clic "$F" 480 166; esperar_finestra "^Obre$"
escriure "$prova/docs/memoria.pdf"; tecles Return
esperar_tancada "^Obre$"
acceptar_missatge 20                                   # "Fitxer adjuntat correctament."
[[ -f "$prog/Sol·licituds/Recorregut/memoria.pdf" ]] || fallar "la memòria no és a la carpeta de la sol·licitud"
captura "memoria"

# Save (Fitxer > Desa)
abans=$(stat -c %i "$prog/Sol·licituds/Recorregut.kst")
clic "$F" 128 38                                       # the tool bar's Desa
esperar '[[ "$(stat -c %i "$prog/Sol·licituds/Recorregut.kst")" != "$abans" ]]' 20 || fallar "Desa no ha escrit el fitxer"

# Validate (Sol·licitud > Validar document): no error rows, so the program says so in a box
# ("Les dades han estat validades amb èxit."); with errors it docks the panel instead.
menu_sol() { clic "$F" 184 8; sleep 0.3; tecles "$1"; }
menu_sol v
esperar_que 20 hi_ha '^VORDA 2018$' || fallar "la validació no ha acabat sense errors (no hi ha el missatge d'èxit)"
captura "validada"
acceptar_missatge 5

# Draft print (Sol·licitud > Generar esborrany): the PDF, opened with the desktop's viewer
esborrany="$prog/PDF/Esborrany_Recorregut.pdf"
menu_sol g
esperar '[[ -s "$prova/visor.log" ]]' 90 || fallar "l'esborrany no s'ha obert amb el visor"
grep -qxF "$esborrany" "$prova/visor.log" || fallar "el visor ha rebut $(cat "$prova/visor.log"), no $esborrany"
captura "esborrany"

# The registration code (Sol·licitud > Obtenir Codi MIRVA): validation again, the consent
# window (Enter accepts), the code from the stand-in, the submission, its success box.
menu_sol o
esperar_finestra "^Confirmació d'obtenció del codi MIRVA.$" 30
captura "consentiment"
tecles Return
esperar_tancada "^Confirmació d'obtenció del codi MIRVA.$" 10
esperar_que 120 hi_ha '^VORDA 2018$' || fallar "l'enviament no ha acabat amb cap missatge"
esperar_que 5 hi_ha "^Avís: Error a l'obtenir el codi " && fallar "l'enviament ha fallat"
captura "enviada"
acceptar_missatge 5
esperar '[[ -s "$prova/stub/enviaments/1-xmlkesta.xml" ]]' 10 || fallar "el servei simulat no ha rebut cap enviament"
codi=$(grep '"tipus":"enviament"' "$prova/stub/registre.jsonl" | sed -n 's/.*"codKESTA":"\([^"]*\)".*/\1/p' | head -n1)
[[ -n "$codi" ]] || fallar "l'enviament no porta codKESTA"

# Final print (Sol·licitud > Imprimir Sol·licitud)
final="$prog/PDF/Recorregut.pdf"
: >"$prova/visor.log"
menu_sol i
esperar_finestra "^Informació Important$" 30                 # the notice before a print with a code
captura "avis"
tecles Return
esperar_tancada "^Informació Important$" 10
esperar '[[ -s "$prova/visor.log" ]]' 90 || fallar "la sol·licitud impresa no s'ha obert amb el visor"
grep -qxF "$final" "$prova/visor.log" || fallar "el visor ha rebut $(cat "$prova/visor.log"), no $final"
captura "impresa"

# Leave (Fitxer > Surt, "Desitja sortir?" Sí)
# Validation and printing refresh fields of the form, so it may ask to keep them: Sí.
tecles alt+f; sleep 0.3; tecles s
viu() { kill -0 $programa 2>/dev/null; }
caixa_o_fi() { ! viu || hi_ha '^VORDA 2018$'; }
for _ in 1 2 3; do
  esperar_que 20 caixa_o_fi || true
  viu || break
  tecles Return
  esperar_que 5 no_hi_ha '^VORDA 2018$' || true
  viu || break
done
esperar '! viu' 30 || fallar "el programa no s'ha tancat"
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
esperats=("$prog/Sol·licituds/Recorregut.kst" "$prog/Sol·licituds/Recorregut" "$prog/Sol·licituds/Recorregut/memoria.pdf"
          "$esborrany" "$final" "$prog/xml_envio.xml")
while read -r tipus ruta; do
  [[ "$tipus" == CREAT ]] || continue
  [[ "$ruta" == /tmp/* && "$ruta" != "$privat"* ]] && continue   # shared /tmp: content checks only
  [[ -e "$ruta" ]] || continue
  queda=1
  for e in "${esperats[@]}"; do [[ "$ruta" == "$e" ]] && queda=0; done
  ((queda)) && mal "queda després de sortir: $ruta"
done < <(sed 's/^\(CREAT\) /\1 /' "$prova/vigia.txt")

# The draft: a sound PDF, every page marked as a draft, no code.
qpdf --check "$esborrany" >/dev/null 2>&1 || mal "qpdf --check rebutja l'esborrany"
pagines=$(qpdf --show-npages "$esborrany" 2>/dev/null || echo 0)
((pagines > 0)) || mal "l'esborrany no té pàgines"
text=$(pdftotext -layout "$esborrany" - 2>/dev/null)
grep -qF "Projecte $marca" <<<"$text" || mal "l'esborrany no mostra el nom del projecte"
grep -q "QMX18-" <<<"$text" && mal "l'esborrany porta un codi"

# The application file holds the code and its state; the enciphered side copy of the
# exchange document deciphers to what was sent.
grep -qF "$codi" <<<"$doc" || mal "el fitxer de la sol·licitud no conté el codi $codi"
grep -qF "Presentada" <<<"$doc" || mal "el fitxer de la sol·licitud no és Presentada"
copia=$("$vcrypt" decipher "$prog/xml_envio.xml" - 2>/dev/null) || mal "xml_envio.xml no es desxifra"
[[ "$copia" == "$(cat "$prova/stub/enviaments/1-xmlkesta.xml")" ]] || mal "xml_envio.xml no és el document enviat"

# The final print: sound, the code header on every page, its barcode gives the code.
qpdf --check "$final" >/dev/null 2>&1 || mal "qpdf --check rebutja la sol·licitud impresa"
pagines=$(qpdf --show-npages "$final" 2>/dev/null || echo 0)
((pagines > 0)) || mal "la sol·licitud impresa no té pàgines"
for ((p = 1; p <= pagines; p++)); do
  pagina=$(pdftotext -f $p -l $p -layout "$final" - 2>/dev/null)
  grep -qF "VORDA $codi" <<<"$pagina" || mal "la pàgina $p no porta la capçalera VORDA $codi"
done
pdftoppm -f 1 -l 1 -r 200 -png "$final" "$prova/pagina1"
barres=$(ZXingReader -format Code128 "$prova"/pagina1*.png 2>/dev/null | sed -n 's/^Text: *"\?\([^"]*\)"\?$/\1/p' | head -n1)
[[ "$barres" == "QMX18-$codi" || "$barres" == "$codi" || "$barres" == *"$codi" ]] || mal "el codi de barres diu '$barres', no $codi"

# The stand-in's record of the submission: the container holds the final print and the
# exchange document with what was typed.
xml="$prova/stub/enviaments/1-xmlkesta.xml"
for valor in "Projecte $marca" 12345678Z B65410011 "Resum del projecte $marca" "Material fungible" Disseny \
             marta@tav.example; do
  grep -qF -- "$valor" "$xml" || mal "el document d'intercanvi enviat no conté '$valor'"
done
grep -q '"documents":[1-9]' <(grep '"tipus":"enviament"' "$prova/stub/registre.jsonl") || mal "el contenidor enviat no porta cap document"
grep -c '"tipus":"enviament"' "$prova/stub/registre.jsonl" | grep -qx 1 || mal "l'enviament no s'ha fet una sola vegada"

echo "recorregut: ${durada} s fins a sortir del programa"
if ((errors)); then
  [[ -n "$captures" ]] && cp "$prova/vigia.txt" "$prog"/PDF/*.pdf "$prova/stub/enviaments/"* "$captures/" 2>/dev/null
  exit 1
fi
echo "PASS"
