// What the system check finds of the PDF viewer and the Java runtime, and its log.
//
// The detections read the program's registry layer (foundation/UutilsRegistre.h), which
// answers the Windows keys from this system's own locations; tests give them a table of
// their own (FuenteRegistro). The version passes in as the minimum asked for and comes
// back as the version found; the path comes back empty when nothing suitable was found.
// An unexpected error is written to the log "log.bd" and counts as not found.
//
// The log: CarpetaPrograma() + "log/" + name, enciphered as every data file of the
// program (TCrypto); its plain text is lines "dd/mm/yyyy hh:mm:ss: message" joined by
// CR LF. Past 262912 characters the next line starts it afresh.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "foundation/UutilsRegistre.h"

namespace vorda {

// The keys the detections read, all under the local machine.
class FuenteRegistro {
 public:
  virtual ~FuenteRegistro() = default;
  virtual bool Existe(const QString& clave) const = 0;
  // An invalid value when the key or the value does not exist; "" names the default value.
  virtual QVariant Leer(const QString& clave, const QString& nombre) const = 0;
  virtual std::optional<QStringList> Subclaves(const QString& clave) const = 0;
};

// The program's registry layer over the locations of the environment at construction.
class RegistroSistema : public FuenteRegistro {
 public:
  explicit RegistroSistema(UbicacionesSistema u = UbicacionesSistema::DelEntorno()) : u_(std::move(u)) {}
  bool Existe(const QString& clave) const override;
  QVariant Leer(const QString& clave, const QString& nombre) const override;
  std::optional<QStringList> Subclaves(const QString& clave) const override;

 private:
  UbicacionesSistema u_;
};

// valor := the value's text ("" when the value does not exist); false when the key does
// not exist or reading it failed.
bool LeerCadenaRegistro(const FuenteRegistro& fuente, const QString& clave, const QString& nombre,
                        QString& valor);

// The runtime's current version when it is at least the minimum, else the development
// kit's; path: its home + "/bin/java". Versions compare as numbers ("1.10" > "1.4",
// "1.8.0_201" > "1.8").
void ObtenerRutaJava(QString& version, QString& ruta, const FuenteRegistro& fuente);
void ObtenerRutaJava(QString& version, QString& ruta);
// The registered PDF viewer (the version stays the one asked for), else the highest
// installed reader version above the minimum.
void ObtenerRutaAcrobat(QString& version, QString& ruta, const FuenteRegistro& fuente);
void ObtenerRutaAcrobat(QString& version, QString& ruta);

// -1, 0 or 1 comparing Java version names part by part as numbers ('.', '_', '-', '+'
// all separate parts), the rule of the Java settings window.
int CompararVersionesJava(const QString& a, const QString& b);

constexpr int kLimiteLog = 262912;

// Adds one time-stamped line to the log; false (and nothing written) on any error. A
// name that would leave the log folder is refused.
bool EscribirLog(const QString& mensaje, const QString& nombre = QStringLiteral("log.bd"));
// The log's plain text ("" when there is none); throws when it cannot be read.
QString LeerLog(const QString& nombre = QStringLiteral("log.bd"));
QString RutaLog(const QString& nombre = QStringLiteral("log.bd"));

}  // namespace vorda
