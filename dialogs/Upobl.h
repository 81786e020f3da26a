// The postal-code lookup: BuscarCodigoPostal finds a code in Llistats/cp.bd (a header
// line, then code TAB municipality TAB comarca; the file's last line is never an entry; a
// code without its leading zeros matches the padded one) and TFpobl, the municipality
// picker for a code shared by several municipalities.
//
// The form's postal-code fields use the whole protocol in one call:
//
//   QString m = municipi->text(), c = comarca->text();
//   switch (vorda::ComprobarCodigoPostal(this, cp->text(), m, c)) { ... }
//   municipi->setText(m); comarca->setText(c);
//
// TFpobl has one instance for the whole program (the program start creates it, or the
// first lookup does); its results keep their values until a row is accepted again.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "dialogs/UDialogoBusqueda.h"

class QLabel;
class QPushButton;

namespace vorda {

class TPBEdit;

// One entry of the postal-code list.
struct LineaCodigoPostal {
  QString codigo;     // as written in the file
  QString municipio;
  QString comarca;
};
// Every line of the plain list after the header and before the last one, split in three.
QList<LineaCodigoPostal> LeerCodigosPostales(const QByteArray& plano);
// The code padded on the left with "0" to 5 characters.
QString CodigoPostalRelleno(const QString& codigo);

class TFpobl : public TDialogoBusqueda {
  Q_OBJECT
 public:
  explicit TFpobl(QWidget* owner = nullptr);
  ~TFpobl() override;

  // The program's instance (created without owner on first use when none exists).
  static TFpobl* Instancia();

  // Fills the grid with the entries whose padded code equals cp.
  void CargarMunicipios();
  void CargarMunicipios(const QList<LineaCodigoPostal>& lineas);

  // Upper case over a to z, compared over the length of the shorter text.
  static bool comparar(const QString& a, const QString& b);

  QString cp;
  QString municipio;
  QString comarca;
  bool cancelado = false;

  QLabel* Label1 = nullptr;
  TPBEdit* Edit1 = nullptr;
  QPushButton* bttAceptF2 = nullptr;
  QPushButton* bttSalirF2 = nullptr;

 public slots:
  void cancelarExecute();

 protected:
  bool TomarFila(int fila) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Edit1Change();
};

// Matches of the last lookup (read by the callers after the call).
extern int NumCoincidencias;

// Counts the entries of the code; one: the outputs receive its municipality and comarca;
// several: the picker is shown (the outputs are not touched; the caller reads TFpobl's
// results); none: the outputs are not touched. Throws ErrorListado when the list cannot
// be read.
void BuscarCodigoPostal(const QString& codigo, QString& municipio, QString& comarca);

enum class ResultadoCodigoPostal {
  NoBuscado,   // not 5 characters: nothing looked up, outputs unchanged
  NoHallado,   // message shown, outputs emptied
  Hallado,     // one municipality: outputs set
  Elegido,     // several, one chosen in the picker: outputs set
  Cancelado,   // several, picker cancelled: outputs unchanged
};
// The callers' protocol on a valid code: look it up, show "No s'ha trobat cap codi amb
// aquesta numeració" when nothing matches, and leave the outputs as they were when the
// user cancels the picker. Throws ErrorListado.
ResultadoCodigoPostal ComprobarCodigoPostal(QWidget* padre, const QString& codigo,
                                            QString& municipio, QString& comarca);

}  // namespace vorda
