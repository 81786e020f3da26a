// The three small name dialogs of the list of applications:
//   TNsolicitud "Nova sol·licitud": asks a name and creates the application file and its
//               work folder;
//   TFRenombre  "Renombrar - <old name>": asks the new name of an application;
//   TForm4      "Introduïsca un nom": asks another name for an imported application.
//
// Their name edits discard " / : < > ? \ | as they are typed and run the accept action
// on Enter; the accept action is enabled only while the edit holds text. Since pasting
// passes the key filter, each dialog checks the final name again when it is accepted
// (MotivoNombreNoValido) and stays open on a refused name.
//
//   vorda::TFRenombre r(this);
//   r.FijarNombreAnterior("X");
//   vorda::EjecutarModal(r);
//   if (r.Aceptado()) rename to r.nombre->text();
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>

class QAction;
class QLabel;
class QTextBrowser;
class QToolBar;

namespace vorda {

// A name edit: refused characters never get in by the keyboard, Enter with text emits
// Intro (and is not passed on).
class TEditNombre : public QLineEdit {
  Q_OBJECT
 public:
  TEditNombre(QWidget* padre, int longitudMaxima);

 signals:
  void Intro();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TNsolicitud : public QDialog {
  Q_OBJECT
 public:
  explicit TNsolicitud(QWidget* padre = nullptr);

  // The application made by the last successful accept (empty before).
  QString NombreCreado() const { return creado_; }

  QLabel* Label1 = nullptr;        // "Nom:"
  TEditNombre* Edit1 = nullptr;
  QTextBrowser* Ayuda = nullptr;   // help box "Ajuda"
  QToolBar* Barra = nullptr;
  QAction* Aceptar2 = nullptr;     // "Accepta"
  QAction* cancelar2 = nullptr;    // "Cancel·la"

 public slots:
  void Edit1Change();
  void Aceptar2Execute();
  void cancelar2Execute();

 private:
  QString creado_;
};

class TFRenombre : public QDialog {
  Q_OBJECT
 public:
  explicit TFRenombre(QWidget* padre = nullptr);

  void FijarNombreAnterior(const QString& nombre) { anterior_ = nombre; }
  QString NombreAnterior() const { return anterior_; }
  bool Aceptado() const { return aceptado_; }

  QLabel* Label1 = nullptr;        // "Nom:"
  TEditNombre* nombre = nullptr;
  QToolBar* Barra = nullptr;
  QAction* Accepta = nullptr;      // "Acceptar"
  QAction* cancelar2 = nullptr;    // "Cancel.lar"

 public slots:
  void nombreChange();
  void AcceptaExecute();
  void cancelar2Execute();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString anterior_;
  bool aceptado_ = false;
};

class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* padre = nullptr);

  // True unless the dialog ended by "Accepta".
  bool Cancelado() const { return cancelado_; }

  QLabel* Label1 = nullptr;        // "Introduïsca un nou nom per a la sol·licitud:"
  TEditNombre* Edit1 = nullptr;
  QToolBar* Barra = nullptr;
  QAction* Accepta = nullptr;      // "Accepta"
  QAction* cancelar2 = nullptr;    // "Cancel·la"

 public slots:
  void Edit1Change();
  void AcceptaExecute();
  void cancelar2Execute();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool cancelado_ = true;
};

}  // namespace vorda
