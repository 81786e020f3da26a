// The window of the system check "Revisió del sistema 1.1": it runs the checks of the
// request and shows the findings as a report (headings and result lines with icons).
//
//   vorda::TFConfig w;
//   w.Cargar("/tmp/…/check.xml");   // throws checkxml::ErrorPeticionSondix
//   w.show();                       // the check starts 2 s after it is first shown
//
// The check runs once per start and once per "Inicia", never nested in itself: a press
// of "Inicia" while the cancelled run is still unwinding starts the new run after it.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "exchange/net/UThttpRTC.h"
#include "shell/checkxml.h"
#include "syscheck/UDeteccion.h"
#include "syscheck/UModuloTest.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace vorda {

// The spinning mark shown while the check runs.
class TIndicadorActividad : public QWidget {
  Q_OBJECT
 public:
  explicit TIndicadorActividad(QWidget* parent = nullptr);
  void Animar(bool si);
  bool Animando() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer* reloj_;
  int paso_ = 0;
};

class TFConfig : public QWidget, public IhttpGrafico {
  Q_OBJECT
 public:
  explicit TFConfig(QWidget* parent = nullptr);
  ~TFConfig() override;

  // Reads the request (relative names against the working folder; "" is the program
  // folder's check.xml) and sets the captions by its language.
  void Cargar(const QString& fichero);

  // The report as shown: one line per paragraph, icons as "[0]" (success), "[1]"
  // (failure) and "[4]" (warning).
  QString TextoInforme() const;

  // The wait before the first run (2000 ms) and the pause after each test (500 ms).
  void EstablecerEsperas(int inicialMs, int pausaMs);
  // Where the detections look (tests); nullptr: the system's.
  void EstablecerFuenteRegistro(std::shared_ptr<FuenteRegistro> fuente) { fuente_ = std::move(fuente); }
  // The computer's proxy as the engine reads it (tests); empty: the system's.
  void EstablecerLectorProxy(LectorProxySistema lector) { lectorProxy_ = std::move(lector); }

  int CalcularMaximo() const;
  bool Comprobando() const { return comprobando_; }
  int Ejecuciones() const { return ejecuciones_; }

  QString idioma;
  QString fichero;
  QString proxyServidor, proxyPuerto, proxyUsuario, proxyPassword;

  QWidget* AdvPanel1 = nullptr;
  QTextBrowser* rv1 = nullptr;
  QLabel* LComprobar = nullptr;
  QProgressBar* AdvProgressBar1 = nullptr;
  TIndicadorActividad* gif = nullptr;
  QPushButton* BAceptar = nullptr;
  QPushButton* Biniciar = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer1 = nullptr;

  // IhttpGrafico
  void recibirDatos(qint64 recibidos, qint64 longitud, bool completo) override;
  void enviarDatos(qint64 enviados) override;

 signals:
  // A run has ended (also after a cancel).
  void comprobacionTerminada();

 public slots:
  void ComprobarSistema();
  void BiniciarClick();
  void BAceptarClick();
  void Cancelar();

 protected:
  void showEvent(QShowEvent* ev) override;
  void changeEvent(QEvent* ev) override;
  void closeEvent(QCloseEvent* ev) override;

 private:
  void Timer2Timer();
  void hilo1Work();
  void Arrancar();
  bool Espanol() const { return idioma == QLatin1String("es"); }
  QString T(const char* catalan, const char* castellano) const;

  // Report lines.
  void LimpiarInforme();
  void Encabezado(const QString& texto);
  void LineaResultado(int icono, const QString& texto);
  void LineaResultado(int icono, const QString& texto, const QString& etiqueta, const QString& resto);
  void ParrafoVacio();
  void Formatear();
  void NuevoParrafo();
  void Avanzar(int n = 1);

  std::optional<checkxml::DocumentoSondix> documento_;
  checkxml::TXMLSondixType configuracion_;
  std::unique_ptr<TSondix> comprobador_;
  TListaURLObj listaURL_;
  std::shared_ptr<FuenteRegistro> fuente_;
  LectorProxySistema lectorProxy_;
  bool cancelado_ = false;
  bool comprobando_ = false;
  bool pendiente_ = false;
  bool arrancado_ = false;
  bool primerParrafo_ = true;
  int ejecuciones_ = 0;
  int pausaMs_ = 500;
};

}  // namespace vorda
