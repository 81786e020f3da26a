/*
 * Turns two texts built into the program into Catalogo values and answers lookups on them. Leer
 * walks a text line by line: the first of the fields separated by '|' tells the kind of line, and
 * the rest fill a Pagina, an order entry or an Elemento. Some lines set state for those after
 * them, so the order of lines in the text matters. CatalogoFormulario and CatalogoMarco parse on
 * first use and keep the result, and a malformed line throws std::logic_error there. The grid
 * layouts at the end are built the same lazy way, but from literals in the code.
 */
#include "form/UCatalogoZEK.h"

#include <QStringView>
#include <stdexcept>

namespace vorda::zek {

namespace {

// The included text has to be string literals, since it stands as the initializer. Adjacent
// literals join without a separator, so the line breaks Leer splits on must be inside them.
const char* const kDatosFormulario =
#include "form/UCatalogoZEKDatos.inc"
    ;

const char* const kDatosMarco =
#include "form/UCatalogoMarcoDatos.inc"
    ;

// One set of letters serves several kinds of line, and each branch of Leer copies just the flags
// it uses. A letter may thus be read and have no effect: 'G' on a check-box line is dropped.
struct Banderas {
  bool o = false, r = false, h = false, s = false;
  bool f = false, p = false, g = false, w = false;
  int caso = 0;
};

// The letters may come in any order, and unknown ones are skipped without an error. 'U' and 'L'
// write the same number, so the later one wins: "UL" gives 2.
Banderas LeerBanderas(const QString& t) {
  Banderas b;
  for (QChar c : t) {
    switch (c.unicode()) {
      case 'O': b.o = true; break;
      case 'R': b.r = true; break;
      case 'H': b.h = true; break;
      case 'S': b.s = true; break;
      case 'F': b.f = true; break;  // on the page, outside the scroll box
      case 'P': b.p = true; break;  // the pick button is not the CompoFoco
      case 'G': b.g = true; break;  // grey
      case 'W': b.w = true; break;  // wide: a value picked from a list, shown whole
      case 'U': b.caso = 1; break;
      case 'L': b.caso = 2; break;
      default: break;
    }
  }
  return b;
}

// The test for empty text matters because splitting an empty string yields one empty part, which
// would become a width of 0. "341,-1,0" gives {341, -1, 0}; a part that is not a number also
// becomes 0.
QList<int> LeerAnchos(const QString& t) {
  QList<int> r;
  if (t.isEmpty()) return r;
  for (const QString& p : t.split(u',')) r << p.toInt();
  return r;
}

// Empty text gives no parts at all, but empty parts inside a text are kept: "a;;b" gives three, so
// headers stay in step with their columns.
QStringList Partir(const QString& t, QChar sep) {
  return t.isEmpty() ? QStringList() : t.split(sep);
}

// The catalogue's own text is part of the program: a malformed line is a programming
// error and stops at once.
[[noreturn]] void Mal(const QString& linea) {
  throw std::logic_error(("catalogue line: " + linea).toStdString());
}

// Two values carry over from line to line: the scroll box of the last B line and the column
// headers of the last X line. P, B and O lines finish early; the others fall through to the checks
// at the end and are appended as elements.
Catalogo Leer(const char* texto) {
  Catalogo cat;
  QString contenedor;
  QString columnasMatriz;
  const QStringList lineas = QString::fromUtf8(texto).split(u'\n');
  for (QString linea : lineas) {
    linea = linea.trimmed();
    if (linea.isEmpty() || linea.startsWith(QLatin1String("//"))) continue;
    // The padding that follows lets the branches index up to p[8] without checking how many fields
    // were written, so trailing empty ones can be omitted. Spaces are trimmed at the ends of the
    // line, not around the inner fields.
    QStringList p = linea.split(u'|');
    while (p.size() < 10) p << QString();
    const QString tipo = p[0];
    if (tipo == QLatin1String("P")) {
      Pagina pg;
      pg.nombre = p[1];
      pg.titulo = p[2];
      pg.control = p[3];
      pg.contenedor = p[4];
      // Whatever is neither D nor N, an empty field included, means visible.
      pg.visibilidad = p[5] == QLatin1String("D")   ? Visibilidad::PorRegla
                       : p[5] == QLatin1String("N") ? Visibilidad::Nunca
                                                    : Visibilidad::Visible;
      cat.paginas << pg;
      continue;
    }
    if (tipo == QLatin1String("B")) {
      // Applies to the elements that follow, until the next B line.
      contenedor = p[1];
      continue;
    }
    if (tipo == QLatin1String("O")) {
      // The names stay in the order written; AplicarOrden later follows them for registration and
      // focus.
      cat.orden << qMakePair(p[1], Partir(p[2], u','));
      continue;
    }
    Elemento e;
    e.contenedor = contenedor;
    if (tipo == QLatin1String("T")) {
      e.clase = Clase::Titulo;
      e.etiqueta = p[1];
    } else if (tipo == QLatin1String("E") || tipo == QLatin1String("M")) {
      e.clase = tipo == QLatin1String("E") ? Clase::Edit : Clase::Memo;
      e.nombre = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.obligado = b.o;
      e.soloLectura = b.r;
      e.oculto = b.h;
      e.mismaLinea = b.s;
      e.caso = b.caso;
      e.fueraDeCaja = b.f;
      e.gris = b.g;
      e.ancho = b.w;
      e.maximo = p[3].toInt();
      e.ayuda = p[4].toInt();
      e.nombreCampo = p[5];
      // A field without a label of its own shows the name used in messages.
      e.etiqueta = p[6].isEmpty() ? p[5] : p[6];
      e.boton = p[7];
      // With 'P' the button is still created, but the field does not report it in its own place.
      if (!b.p) e.compoFoco = p[7];
      e.obligadoSi = p[8];
    } else if (tipo == QLatin1String("C")) {
      e.clase = Clase::Combo;
      e.nombre = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.obligado = b.o;
      e.soloLectura = b.r;
      e.oculto = b.h;
      e.mismaLinea = b.s;
      // For a combo this list holds the choices it offers, not field names.
      e.campos = Partir(p[3], u';');
      e.ayuda = p[4].toInt();
      e.nombreCampo = p[5];
      e.etiqueta = p[6].isEmpty() ? p[5] : p[6];
    } else if (tipo == QLatin1String("G")) {
      e.clase = Clase::Grupo;
      e.nombre = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.obligado = b.o;
      e.oculto = b.h;
      // One text serves both as the name in messages and as the visible question.
      e.nombreCampo = p[3];
      e.etiqueta = p[3];
    } else if (tipo == QLatin1String("K")) {
      e.clase = Clase::Casilla;
      e.nombre = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.soloLectura = b.r;
      e.oculto = b.h;
      e.mismaLinea = b.s;
      e.ayuda = p[3].toInt();
      e.etiqueta = p[4];
      // The group's G line must come before this one in the text: ConstruirCasilla looks the group
      // up among those already built.
      e.grupo = p[5];
    } else if (tipo == QLatin1String("R")) {
      e.clase = Clase::Rejilla;
      e.nombre = p[1];
      e.columnas = p[2].toInt();
      // These letters are a set apart from Banderas. 'A' has an effect only together with 'B',
      // since the extra action is made along with the other buttons.
      e.botones = p[3].contains(u'B');
      e.adicional = p[3].contains(u'A');
      e.oculto = p[3].contains(u'H');
      e.anchos = LeerAnchos(p[4]);
      e.cabeceras = Partir(p[5], u';');
      e.etiqueta = p[6];
      e.barra = p[7];
      // Catches a missing or unreadable count too, as toInt gives 0 for both.
      if (e.columnas <= 0) Mal(linea);
    } else if (tipo == QLatin1String("X")) {
      e.clase = Clase::Matriz;
      e.etiqueta = p[1];
      e.cabeceras = Partir(p[2], u';');
      // Kept as raw text for the XR lines below, which split it again for themselves.
      columnasMatriz = p[2];
    } else if (tipo == QLatin1String("XR")) {
      e.clase = Clase::FilaMatriz;
      e.etiqueta = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.soloLectura = b.r;
      e.oculto = b.h;
      e.campos = Partir(p[3], u',');
      e.cabeceras = Partir(columnasMatriz, u';');
      // Fields and headers pair by position: under "2020;2021" a row "a,b" is accepted, while "a"
      // or "a,b,c" stops the program.
      if (e.campos.size() != e.cabeceras.size()) Mal(linea);
    } else if (tipo == QLatin1String("N")) {
      e.clase = Clase::Boton;
      e.nombre = p[1];
      const Banderas b = LeerBanderas(p[2]);
      e.oculto = b.h;
      e.mismaLinea = b.s;
      e.etiqueta = p[3];
      e.ayuda = p[4].toInt();
      e.pista = p[5];
    } else {
      Mal(linea);
    }
    // An element written before the first B line has no box to lie on.
    if (e.contenedor.isEmpty()) Mal(linea);
    cat.elementos << e;
  }
  return cat;
}

}  // namespace

// Returns the first match. Nameless elements are passed over, so an empty name finds nothing, and
// the fields of a matrix row are not found here because the row lists them in `campos`. The
// pointer refers into `elementos` and lasts while that list is unchanged.
const Elemento* Catalogo::Buscar(const QString& nombre) const {
  for (const Elemento& e : elementos)
    if (!e.nombre.isEmpty() && e.nombre == nombre) return &e;
  return nullptr;
}

// The pointers refer into `elementos`, with the same lifetime as in Buscar. A matrix row comes
// back as one element; Campos is what splits it.
QList<const Elemento*> Catalogo::DeClase(Clase c) const {
  QList<const Elemento*> r;
  for (const Elemento& e : elementos)
    if (e.clase == c) r << &e;
  return r;
}

// Returns copies, not pointers, because the cells of a matrix have no Elemento of their own and
// are made up here.
QList<Elemento> Catalogo::Campos() const {
  QList<Elemento> r;
  for (const Elemento& e : elementos) {
    switch (e.clase) {
      case Clase::Edit:
      case Clase::Memo:
      case Clase::Combo:
      case Clase::Casilla:
        r << e;
        break;
      case Clase::FilaMatriz:
        for (int i = 0; i < e.campos.size(); ++i) {
          Elemento c;
          c.clase = Clase::Edit;
          c.nombre = e.campos[i];
          c.contenedor = e.contenedor;
          c.soloLectura = e.soloLectura;
          c.oculto = e.oculto;
          // The same limit ConstruirFilaMatriz gives the real edit; the two must change together.
          c.maximo = 15;
          // Row "Total" under the header "2020" becomes "Total (2020)", the same text the edit
          // gets as its accessible name.
          c.etiqueta = e.etiqueta + QStringLiteral(" (") + e.cabeceras.value(i) + u')';
          r << c;
        }
        break;
      default:
        break;
    }
  }
  return r;
}

// The static is initialized once, on the first call, and stays until the program ends, so pointers
// from Buscar and DeClase on it remain usable. If parsing throws, the next call parses again.
const Catalogo& CatalogoFormulario() {
  static const Catalogo c = Leer(kDatosFormulario);
  return c;
}

const Catalogo& CatalogoMarco() {
  static const Catalogo c = Leer(kDatosMarco);
  return c;
}

// Headers and widths pair by position, and every entry has as many of one as of the other. Adding
// a column means extending both lists, and lists shared by several grids change all of them.
const QList<Disposicion>& DisposicionesRejillas() {
  static const QList<Disposicion> d = [] {
    const QStringList per{QStringLiteral("Nom"), QStringLiteral("Càrrec"),
                          QStringLiteral("Nova contractació"), QStringLiteral("Hores anuals totals"),
                          QStringLiteral("Breu curriculum vitae")};
    // A width of 0 leaves the column in place but takes no room, so the indexes of the columns
    // after it do not shift.
    const QList<int> perW{341, 261, 0, 0, 0};
    const QStringList dpc{QStringLiteral("Nom de la persona"),
                          QStringLiteral("Càrrec que ocupa a l'empresa"),
                          QStringLiteral("Recerca o desenv."), QStringLiteral("Activitat"),
                          QStringLiteral("Hores dedicades"), QStringLiteral("Cost / hora (€)"),
                          QStringLiteral("Import (€)")};
    const QList<int> dpcW{152, 152, 70, 70, 70, 70, 117};
    const QStringList dcd{QStringLiteral("Nom de l'entitat"), QStringLiteral("Descripció despesa"),
                          QStringLiteral("Recerca o desenv."), QStringLiteral("Activitat"),
                          QStringLiteral("Hores dedicades"), QStringLiteral("Import (€)")};
    const QList<int> dcdW{1, 374, 70, 70, 70, 117};
    const QStringList dmi{QStringLiteral("Descripció despesa"), QStringLiteral("Proveïdor"),
                          QStringLiteral("Recerca o desenv."), QStringLiteral("Activitat"),
                          QStringLiteral("Quantitat"), QStringLiteral("Import(€)")};
    const QList<int> dmiW{414, 0, 50, 60, 60, 117};
    const QStringList dad{QStringLiteral("Descripció despesa"), QStringLiteral("Recerca o desenv."),
                          QStringLiteral("Activitat"), QStringLiteral("Import (€)")};
    const QList<int> dadW{444, 70, 70, 117};
    const QStringList ddv{QStringLiteral("Descripció despesa"), QStringLiteral("Activitat"),
                          QStringLiteral("Import (€)")};
    const QList<int> ddvW{514, 70, 117};
    QList<Disposicion> l;
    // The lists are taken by value and then moved, so a shared one such as `dpc` is still whole
    // for the next grid.
    auto add = [&l](const char* g, bool marco, QStringList c, QList<int> w) {
      l << Disposicion{QString::fromLatin1(g), marco, std::move(c), std::move(w)};
    };
    add("per", false, per, perW);
    add("perp", true, per, perW);
    add("maa", false,
        {QStringLiteral("Nom empresa/entitat"), QStringLiteral("Regió o país"), QStringLiteral("NIF")},
        {391, 311, 0});
    add("ppp", false,
        {QStringLiteral("Nom del prototip o planta pilot"),
         QStringLiteral("Data prevista comercialització"),
         QStringLiteral("Cost total prototip o planta pilot"), QStringLiteral("Previsió preu de venda")},
        {382, 100, 100, 100});
    add("lliu", false, {QStringLiteral("Nom lliurable"), QStringLiteral("Data finalització")},
        {582, 100});
    add("aep", false,
        {QStringLiteral("Nom de l'entitat"), QStringLiteral("Localitat"),
         QStringLiteral("Tipus entitat"), QStringLiteral("Universitat")},
        {682, 0, 0, 0});
    add("act", false,
        {QStringLiteral("Núm"), QStringLiteral("Nom"), QStringLiteral("Data inici"),
         QStringLiteral("Data fi"), QStringLiteral("Durada"), QStringLiteral("Descripció"),
         QStringLiteral("Resultat / Lliurables")},
        {30, 652, 0, 0, 0, 0, 0});
    add("dpc", false, dpc, dpcW);
    add("dpc2", true, dpc, dpcW);
    add("dcd2", false, dcd, dcdW);
    add("dcd3", true, dcd, dcdW);
    add("dmi", false, dmi, dmiW);
    add("dmi2", true, dmi, dmiW);
    add("dad", false, dad, dadW);
    add("dad2", true, dad, dadW);
    add("ddg", false, dad, dadW);
    add("dpcp", false, dpc, dpcW);
    add("dad3", true, dad, dadW);
    add("ddv1", false, ddv, ddvW);
    add("ddv", true, ddv, ddvW);
    add("daud", false, ddv, ddvW);
    add("daud2", true, ddv, ddvW);
    // The eighth column has neither header nor width; it holds its index so that the last two stay
    // at 8 and 9.
    add("dsp", false,
        {QStringLiteral("Nom de l'empresa"), QStringLiteral("Personal propi i contractat (€)"),
         QStringLiteral("Col·laboracions externes (€)"), QStringLiteral("Adquisició equipaments (€)"),
         QStringLiteral("Altres despeses (€)"), QStringLiteral("Despeses de gestió (€)"),
         QStringLiteral("Despeses de gestió personal(€)"), QString(),
         QStringLiteral("Despeses d'auditoria (€)"), QStringLiteral("Total despesa (€)")},
        {380, 85, 85, 85, 85, 85, 84, 0, 85, 95});
    add("gridResumActivitats", false,
        {QStringLiteral("Act."), QStringLiteral("Personal propi i contractat (€)"),
         QStringLiteral("Col·laboracions externes (€)"), QStringLiteral("Adquisició equipaments (€)"),
         QStringLiteral("Altres despeses (€)"), QStringLiteral("Despeses de gestió (€)"),
         QStringLiteral("Despeses de gestió personal (€)"), QString(),
         QStringLiteral("Despeses d'auditoria (€)"), QStringLiteral("Total (€)")},
        {50, 129, 128, 128, 128, 128, 128, 0, 118, 118});
    // Here the zero-width column at index 7 does have a header.
    add("gridResActSol", false,
        {QStringLiteral("Act."), QStringLiteral("Personal propi i contractat (€)"),
         QStringLiteral("Col·laboracions externes (€)"),
         QStringLiteral("Adquisició d'equipaments (€)"), QStringLiteral("Altres despeses (€)"),
         QStringLiteral("Despeses de gestió (€)"), QStringLiteral("Despeses de gestió personal(€)"),
         QStringLiteral("Costos indirectes (€)"), QStringLiteral("Despeses d'auditoria (€)"),
         QStringLiteral("Total")},
        {30, 80, 97, 95, 88, 88, 89, 0, 81, 75});
    // Eight columns, not ten: the audit cost is at index 6 and the total at 7, against 8 and 9 in
    // gridResActSol, so column numbers cannot be shared between the two.
    add("gridResActPar", true,
        {QStringLiteral("Act."), QStringLiteral("Personal propi i contractat (€)"),
         QStringLiteral("Col·laboracions externes (€)"),
         QStringLiteral("Adquisició d'equipaments (€)"), QStringLiteral("Altres despeses (€)"),
         QString(), QStringLiteral("Despeses d'auditoria (€)"), QStringLiteral("Total")},
        {40, 108, 116, 116, 110, 0, 121, 110});
    return l;
  }();
  return d;
}

}  // namespace vorda::zek
