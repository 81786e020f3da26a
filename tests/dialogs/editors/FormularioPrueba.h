// A small application window for the row-editor tests: the grids the editors read and
// write (its own and a participant frame's), the project dates and the total fields.
#pragma once

#include <gtest/gtest.h>

#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "dialogs/UFormularioEditores.h"
#include "foundation/components/StringAlignGrid.h"
#include "foundation/components/UDialogos.h"

class QDialog;

namespace vorda {
class TFEditorFila;
}

namespace vorda::test {

class TFormularioPrueba : public QWidget, public IFormularioEditores {
 public:
  TFormularioPrueba();

  TStringAlignGrid* RejillaFormulario(const QString& nombre) const override;
  TStringAlignGrid* RejillaMarco(const QString& nombre) const override;
  QString FechaInicioProyecto() const override { return dginiral->text(); }
  QString FechaFinProyecto() const override { return dgfinral->text(); }
  QString DuracionProyecto() const override { return projdurada->text(); }
  bool CargandoFormulario() const override { return cargando; }
  QWidget* VentanaFormulario() override { return this; }
  void AjustarFilasDeclaracion(TStringAlignGrid* grid) override { ajustes << NombreRejilla(grid); }
  bool EscribirCampoTotal(bool enMarco, const QString& nombre, const QString& texto) override;

  // Shortcuts for the tests.
  TStringAlignGrid* G(const QString& nombre) const { return RejillaFormulario(nombre); }
  TStringAlignGrid* M(const QString& nombre) const { return RejillaMarco(nombre); }
  QString Total(const QString& nombre, bool enMarco = false) const {
    return (enMarco ? totalesMarco : totales).value(nombre);
  }

  QLineEdit* dginiral;
  QLineEdit* dgfinral;
  QLineEdit* projdurada;
  QWidget* marco;
  bool cargando = false;
  QStringList ajustes;
  QHash<QString, QString> totales, totalesMarco;

 private:
  TStringAlignGrid* Nueva(QWidget* padre, const QString& nombre, int columnas);
  QHash<QString, TStringAlignGrid*> propias_, delMarco_;
};

// Fills a grid's data rows (row 1 on), growing it as needed; a row's extra cell after the
// last column goes into the key column.
void Rellenar(TStringAlignGrid* g, const QList<QStringList>& filas);
// The cells of one row, columns 0 .. n-1.
QStringList Fila(TStringAlignGrid* g, int fila, int n);

// Makes the dialog the active window (so fields take the focus).
void Activar(QDialog& d);
// Shows the dialog and makes it the active window.
void Mostrar(QDialog* d);
// Gives the editor its grid and mode (0 adds, 1 edits the grid's current row) and shows it.
void AbrirEditor(TFEditorFila& ed, TStringAlignGrid* g, int modo);
// Gives the field the focus and types the text into it (through its key filter).
void Teclear(QWidget* campo, const QString& texto);
// Gives the field the focus, replaces its text by typing, and leaves it with Tab.
void Escribir(QWidget* campo, const QString& texto);

// The built program folder (message library, help texts) as the program's folder.
struct CarpetaConstruida {
  CarpetaConstruida();
  ~CarpetaConstruida();
  QByteArray anterior;
};

// What every editor test holds: the built program folder, a test form and the script that
// answers the message boxes and dialogs.
class PruebaEditores : public ::testing::Test {
 protected:
  CarpetaConstruida carpeta;
  TFormularioPrueba form;
  GuionDialogos guion;
  // The texts of the message boxes shown so far, in order.
  QStringList Textos() const;
};

}  // namespace vorda::test
