// The PDF viewer check and its notice "Avís: Acrobat ". On this platform the viewer is
// the desktop's default PDF handler, which the registry layer answers under the key of
// the reader's App Paths entry; the other keys are kept for a table that holds them.
//
//   QString ruta, version;
//   const int r = vorda::TFAcrobat::ComprobarAcrobat(ruta, version);
//   if (r == QDialog::Rejected + 3 /* Abort */ || (r == 1 && ruta.isEmpty())) return;
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QPushButton;
class QTextBrowser;

namespace vorda {

// The reads the search makes, all under the local-machine root.
struct TLectorRegistro {
  std::function<bool(const QString& clave)> existe;
  // Invalid when the key or value does not exist; an empty name reads the default value.
  std::function<QVariant(const QString& clave, const QString& nombre)> leer;
  std::function<std::optional<QStringList>(const QString& clave)> subclaves;
  // The program's registry layer.
  static TLectorRegistro DelSistema();
};

class TFAcrobat : public QDialog {
  Q_OBJECT
 public:
  // Modal results.
  enum { kSinDialogo = 0, kSeguir = 1, kActualizar = 3 };

  explicit TFAcrobat(QWidget* owner = nullptr);

  // The viewer's path ("acrobat" for the full product without a reader path, "" when
  // there is none) and the greatest version found ("0.0" when none is known).
  static void BuscarAcrobat(QString& version, QString& ruta,
                            const TLectorRegistro& registro = TLectorRegistro::DelSistema());
  // Looks for the viewer and warns when it is missing or old: 0 when no notice was
  // shown, 1 for "Seguir", 3 for "Actualitzar Acrobat".
  static int ComprobarAcrobat(QString& ruta, QString& version,
                              const TLectorRegistro& registro = TLectorRegistro::DelSistema());

  // The paragraphs as the view holds them (for the notice's readers and tests).
  QStringList Parrafos() const;

  QTextBrowser* ayuda = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "&Seguir"
  QPushButton* BitBtn2 = nullptr;  // "&Actualitzar Acrobat"

 public slots:
  void BitBtn2Click();

 private:
  void Limpiar();
  void AgregarParrafo(const QString& texto, int estilo = 0);
  int parrafos_ = 0;
};

}  // namespace vorda
