#!/bin/sh
# Stand-in converter for the pipeline tests: notes its arguments and working folder, then
# does what the file "modo" of the working folder asks. Page files are copies of
# "pagina.pdf" of the working folder.
run="$1"
modo=$(cat modo 2>/dev/null)
for a in "$@"; do printf '[%s]\n' "$a"; done > "args-$run.txt"
pwd > "cwd-$run.txt"
[ "$modo" = cuelga ] && { echo $$ > colgado.pid; exec sleep 60; }
case "$run" in
pdfConv)
  msg="$2"
  cp "$msg" msg-copia.xml
  ls "$(dirname "$msg")" > ls-pdfConv.txt
  grep -o '<inFile>[^<]*</inFile>' "$msg" | sed 's/<[^>]*>//g' > entradas.txt
  i=0
  while IFS= read -r f; do
    cp "$f" "doc-$i.xml"
    [ "$modo" = sinpdf ] || cp pagina.pdf "${f%.xml}.pdf"
    i=$((i + 1))
  done < entradas.txt
  case "$modo" in
    error) r='<response><state>1</state><error><code>5</code><description>Error greu</description></error></response>' ;;
    aviso) r='<response><state>1</state><error><code>0</code><description>Avís del convertidor</description></error></response>' ;;
    ok0desc) r='<response><state>0</state><error><code>9</code><description>res</description></error></response>' ;;
    muda) r='' ;;
    *) r='<response><state>0</state></response>' ;;
  esac
  sed -i "s#</comApp>#$r</comApp>#" "$msg"
  [ "$modo" = salida3 ] && exit 3
  exit 0 ;;
PdfMerge)
  ls "$2" > ls-PdfMerge.txt
  [ "$modo" = nomerge ] && { echo "unió impossible" >&2; exit 1; }
  cp "$4" "$3"
  exit 0 ;;
PostProcesoCabsPies)
  out="${13}"
  cp "$6" ini-copia.xtf; cp "$7" par-copia.xtf; cp "$8" imp-copia.xtf
  case "$modo" in
    enuso) echo "java.io.FileNotFoundException: $out (El proceso no tiene acceso al archivo)" > "$out.txt"; exit 1 ;;
    txt) echo "Un altre error" > "$out.txt"; exit 1 ;;
    sinsalida) exit 0 ;;
  esac
  cp "${12}" "$out"
  exit 0 ;;
esac
exit 2
