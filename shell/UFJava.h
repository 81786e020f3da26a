// The print settings window "Configuració": the path of the Java runtime kept in the
// configuration (java/valor) and the download pages of a PDF viewer and of Java.
//
// Printing itself does not need Java here: our converter program ("converter" in the
// program folder) does the work the Java archives did. So the "no Java" notice is given
// only when the converter is missing too (AvisarFaltaJava).
//
//   vorda::TFJava w(this);
//   w.setWindowTitle("Configuració");
//   vorda::EjecutarModal(w);
//
//   QString java = vorda::TFJava::BuscarJava();      // "" when no runtime is found
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "foundation/UutilsRegistre.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorda {

class TMemoEx;

// Full path of our converter program (program folder + "converter").
QString RutaConvertidor();
// True when the converter program is there and can be run.
bool ConvertidorDisponible();

// The notice that without Java the forms cannot be produced.
QString MensajeSinJava();
// Shows MensajeSinJava (information, OK) only when the converter is missing; returns
// whether it was shown.
bool AvisarFaltaJava(QWidget* padre);

// Opens an address with the desktop (QDesktopServices::openUrl). Tests put their own
// opener in place; an empty function restores the desktop's.
using AbridorDirecciones = std::function<bool(const QUrl&)>;
void EstablecerAbridorDirecciones(AbridorDirecciones abridor);
bool AbrirDireccion(const QUrl& direccion);

// Download pages opened by the two buttons. The configuration may name others
// (ini/descargas/acrobat and ini/descargas/java); these are used when it does not.
QString DireccionDescargaAcrobatPorDefecto();
QString DireccionDescargaJavaPorDefecto();

class TFJava : public QDialog {
  Q_OBJECT
 public:
  explicit TFJava(QWidget* owner = nullptr);

  // The java executable of the greatest runtime version the registry layer knows, or ""
  // when there is none or its folder has no usable executable. Reads the system only.
  static QString BuscarJava(const UbicacionesSistema& u = UbicacionesSistema::DelEntorno());
  // The greatest of the version names, compared as numbers part by part (1.10 > 1.9,
  // 1.6.0_45 > 1.6); the first of equal ones. "" for an empty list.
  static QString ObtenerVersionMayor(const QStringList& nombres);
  // True when a > b as Java version names ('.', '_', '-', '+' all separate parts).
  static bool VersionMayor(const QString& a, const QString& b);

  // Where BuscarJava looks when the search button is pressed (tests set their own).
  void EstablecerUbicaciones(const UbicacionesSistema& u) { ubicaciones_ = u; }

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Bbuscar = nullptr;
  TMemoEx* MemoEx1 = nullptr;
  QPushButton* Badobe = nullptr;
  QPushButton* BJava = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "&Acceptar"
  QPushButton* BitBtn2 = nullptr;  // "&Cancel·lar"

 public slots:
  void BbuscarClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BadobeClick();
  void BJavaClick();

 private:
  void FormCreate();
  // The address of a download button: the configured one, else the default.
  QString Direccion(const QString& configurada, const QString& porDefecto) const;

  std::optional<UbicacionesSistema> ubicaciones_;
  QString descargaAcrobat_;
  QString descargaJava_;
};

}  // namespace vorda
