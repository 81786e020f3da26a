// The list of applications "Sol·licituds": every application file of the applications
// folder with its last change, and the buttons that create, open, delete, import,
// export, duplicate and rename applications. It is modal; each use creates, shows and
// frees it:
//
//   vorda::MostrarPanelSolicitudes(this);   // "Panell de control"
//   vorda::NuevaSolicitudYPanel(this);      // "Nova": the new-application dialog, then the list
//
// An application N is the file <applications folder>/N.kst and its optional work folder
// <applications folder>/N/. Only the top level of the applications folder is listed.
//
// Opening, after the header check, goes through the one way applications open
// (AbrirSolicitud, whose window the application form's hook makes).
//
// Every box goes through UDialogos.h and the file pickers through USelectorFicheros.h.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

#include "shell/UOperacionesSolicitud.h"

class QAction;
class QLabel;
class QTextBrowser;
class QToolBar;

namespace vorda {

class TFSolicitud;

// ----- The main window's two calls

// "Panell de control": creates the list, shows it modally, frees it.
void MostrarPanelSolicitudes(QWidget* padre);
// "Nova": the new-application dialog; when it created one, the list so that the user can
// open it.
void NuevaSolicitudYPanel(QWidget* padre);

// Removes what killed saves, prints and submissions left in the program folder: temporary
// files beside the exchange XML copy, the PDFs and the attachments, and the print's work
// folders under java/temporals/ that no running print holds. Run whenever the list is read.
void BorrarRestosAbandonados();
// (The main window's hooks in UAccionesPendientes.h fall back to these two.)

// ----- The list window

// The list: a double click anywhere on it, or Enter, emits DobleClic (after the row
// under the pointer was selected).
class TListaSolicitudes : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;
 signals:
  void DobleClic();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class TUPanel : public QDialog {
  Q_OBJECT
 public:
  explicit TUPanel(QWidget* padre = nullptr);
  ~TUPanel() override;

  enum Marca { SinMarca, MarcaAscendente, MarcaDescendente };

  // ----- Operations
  void RefrescarLista();
  int ContarSeleccionadas() const;
  // The name in the selected row ("" when none).
  QString Seleccionada() const;
  // The names in list order.
  QStringList Nombres() const;
  void OrdenarPorNombre(bool ascendente);
  void OrdenarPorFecha(bool ascendente);
  Marca MarcaColumna(int columna) const { return marcas_[columna == 0 ? 0 : 1]; }
  bool Ascendente() const { return ascendente_; }

  // ----- File operations (the work is done by UOperacionesSolicitud.h; these ask and show)
  // false when an application file could not be deleted.
  bool EliminarSeleccionadas();
  // Failed (not shown) on an error; otherwise done, also when cancelled or stopped by a
  // refusal (shown).
  TResultadoOperacion ImportarFicheros();
  TResultadoOperacion ExportarFicheros();

  // ----- Controls
  TListaSolicitudes* cuadro = nullptr;
  QLabel* Ltotales = nullptr;
  QTextBrowser* Ayuda = nullptr;
  QToolBar* Barra1 = nullptr;
  QToolBar* Barra2 = nullptr;
  QToolBar* BarraSalir = nullptr;
  QToolBar* BarraLateral = nullptr;

  QAction* Nova = nullptr;
  QAction* Obrir = nullptr;
  QAction* Eliminar = nullptr;
  QAction* Importar = nullptr;
  QAction* Exportar = nullptr;
  QAction* Salir = nullptr;
  QAction* Renombrar = nullptr;
  QAction* Duplicar = nullptr;

 public slots:
  void NovaExecute();
  void ObrirExecute();
  void EliminarExecute();
  void ImportarExecute();
  void ExportarExecute();
  void SalirExecute();
  void RenombrarExecute();
  void DuplicarExecute();
  void cuadroColumnClick(int columna);
  void cuadroChange();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  void FijarMarcas(Marca nombre, Marca fecha);
  template <class Menor>
  void Ordenar(Menor menor);
  // Import: the target name for a chosen file; false when this file is skipped.
  bool NombreDestinoImportacion(const QString& base, QString& destino, bool& detener);
  // Export of N to the file and folder, asking before a folder standing there is replaced.
  TResultadoOperacion ExportarSeleccionada(const QString& nombre, const QString& fichero,
                                           const QString& carpeta);

  bool ascendente_ = true;
  Marca marcas_[2] = {MarcaAscendente, SinMarca};
};

}  // namespace vorda
