// Fixtures of the main window tests: a program folder with the shipped data, a Java
// runtime or none, and a small application window that records what the main window
// asks of it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/components/PBEditEx.h"
#include "shell/document/UFSolicitud.h"
#include "support/TestSupport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vorda::test {

// Sets environment variables for its lifetime (an unset one when the value is nullopt).
class Entorno {
 public:
  ~Entorno();
  void Fijar(const char* nombre, const std::optional<QString>& valor);

 private:
  struct Anterior {
    QByteArray nombre;
    bool habia;
    QByteArray valor;
  };
  QList<Anterior> anteriores_;
};

// A temporary program folder holding the built conf.bd and help texts, and an
// environment where the Java search finds the runtime asked for (or none).
class Programa {
 public:
  explicit Programa(bool conJava, bool conConvertidor = false);
  ProgramFolder carpeta;
  QString java;  // the runtime's executable; "" without Java
  QString ConfJava() const;  // java/valor of conf.bd

 private:
  QTemporaryDir sistema_;
  Entorno entorno_;
};

// An application window on an application file made for the test.
class TVentanaPrueba : public TFSolicitud {
  Q_OBJECT
 public:
  explicit TVentanaPrueba(const QString& nombre);

  TPBEditEx* nif = nullptr;
  QLabel* codigo = nullptr;
  QPushButton* Bteditar = nullptr;

  int guardados = 0;
  int validaciones = 0;
  int provisionales = 0;
  int ediciones = 0;
  QList<bool> pdfs;  // draft flag of each GenerarPDF
  bool conErrores = false;
  bool cambiada = false;
  std::function<void()> alGuardar;  // may throw

  void GuardarSolicitud() override;
  void ValidarSolicitud() override;
  void GenerarPDF(bool borrador, TXMLGELTOS*) override { pdfs << borrador; }
  void GenerarPDFProvisional() override { ++provisionales; }
  bool SinCambios() override { return !cambiada; }
};

// Creates the application file and opens a window on it inside the main window.
TVentanaPrueba* AbrirVentana(const QString& nombre);

}  // namespace vorda::test
