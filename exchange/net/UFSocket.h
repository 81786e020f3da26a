// The connection window: runs one tfConexion through ThttpRTC, shown modally with the
// elapsed time, the bytes sent and received and a status line, or without showing
// anything. The outcome goes back into the tfConexion:
//   success: respuesta = the body, codigoResultado empty;
//   failure: respuesta untouched, codigoResultado = the client's code ("0" when nothing
//            usable came back, the HTTP status otherwise; empty after a cancel) and
//            mensajeResultado = TextoResultado of it.
//
//   vorda::tfConexion c;  c.servidor = ...; c.metodo = "POST"; c.parametros = {...};
//   vorda::TFSocket::EjecutarModal(c, 3, "cat");
//
// The modal run goes through vorda::EjecutarModal, so tests drive it with a
// GuionDialogos callback: the request has run by the time the callback is called (queue
// GuionDialogos::Accion{} when there is nothing to check). Where nothing shows the window
// (offscreen without a script, or a script with no callback left) the request still runs,
// hidden.
// A run is never repeated: the window's "Connectar" button stays disabled afterwards.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "exchange/net/UThttpRTC.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vorda {

class TFSocket : public QDialog, public IhttpGrafico {
  Q_OBJECT

 public:
  static constexpr int kCierre = 250;          // ms from the end of a run to the closing
  static constexpr int kCierreCancelado = 750; // the same after a cancel

  // Both return once the window is gone. The window style is accepted for the callers'
  // sake; the look is fixed.
  static int EjecutarModal(tfConexion& conexion, int estilo, const QString& idioma);
  static void EjecutarSinMostrar(tfConexion& conexion, int estilo, const QString& idioma);

  explicit TFSocket(QWidget* parent = nullptr);
  ~TFSocket() override;

  // What the entries do before running; public for tests that build the window.
  void Preparar(tfConexion* conexion, int estilo, const QString& idioma);
  // Runs the request once and starts the closing timer.
  void Ejecutar();

  // The user text of a failure code, Catalan unless the language is "es".
  static QString TextoResultado(const QString& codigo, const QString& idioma);
  QString TextoResultado(const QString& codigo) const { return TextoResultado(codigo, idioma_); }

  // IhttpGrafico
  void recibirDatos(qint64 recibidos, qint64 longitud, bool completo) override;
  void enviarDatos(qint64 enviados) override;

  bool Ejecutando() const { return cliente_ != nullptr; }
  bool Ejecutado() const { return ejecutado_; }
  // The client of the running request (nullptr between runs).
  ThttpRTC* Cliente() const { return cliente_; }
  // "n:ss": minutes without leading zero, seconds with two digits.
  static QString FormatoTiempo(qint64 milisegundos);

 public slots:
  void BAceptarClick();
  void BCancelarClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Timer1Timer();
  void Timer2Timer();
  void PrepararConexion();
  void Evaluar();
  void PararAnimacion();
  void Cerrar();
  void ProcesarMensajes();

  tfConexion* conexion_ = nullptr;
  ThttpRTC* cliente_ = nullptr;
  QString idioma_;
  int estilo_ = 0;
  QElapsedTimer inicio_;
  bool iniciado_ = false;
  bool ejecutado_ = false;
  bool exito_ = false;

  QFrame* Panelcentral_;
  QGroupBox* Cabecera_;
  QLabel* Label1_;
  QLabel* Ltiempo_;
  QLabel* Label2_;
  QLabel* Lenviados_;
  QLabel* Label3_;
  QLabel* Lrecibidos_;
  QLabel* Lmensaje_;
  QProgressBar* gif_;
  QPushButton* BAceptar_;
  QPushButton* BCancelar_;
  QTimer* Timer1_;
  QTimer* Timer2_;
};

}  // namespace vorda
