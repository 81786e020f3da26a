// The wait window: a small borderless window with a message and a sliding bar.
//
// Qt paints widgets on the GUI thread only, so the bar moves on a GUI-thread timer:
// a long operation that shows this window either lets events be handled now and then
// (BombearEventos) or runs in a worker thread (EjecutarConEspera) while the GUI thread
// keeps turning.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;

namespace vorda {

// The sliding block of the bar, frame by frame (no widgets).
class TAnimacionBarra {
 public:
  // Area of W x H pixels; the block is `anchoBloque` wide; it moves W div 50 a frame.
  TAnimacionBarra(int ancho, int alto, int anchoBloque);

  void Avanzar();  // one frame
  int Izquierda() const { return l_; }
  int Derecha() const { return r_; }
  int Fase() const { return fase_; }
  int Paso() const { return paso_; }
  int AnchoBloque() const { return bloque_; }

  // The frame as the panel shows it: background, and the block split at its middle
  // into two gradients (1 to 2 and 3 to 4; reversed while it moves left).
  QImage Imagen(const QColor& fondo, const QColor& c1, const QColor& c2, const QColor& c3,
                const QColor& c4) const;

  // 128 bands from a to b across r (each band is w div 128 + 1 pixels, clipped).
  static void Degradado(QImage& img, const QRect& r, const QColor& a, const QColor& b);

 private:
  int w_, h_, bloque_, paso_;
  int l_ = 0, r_ = 0, fase_ = 0;
};

// The track the block slides in (`Panel1`): a flat panel with a lowered outer and a
// raised inner bevel of 1 pixel each.
class TPanelAnimado : public QFrame {
  Q_OBJECT
 public:
  explicit TPanelAnimado(QWidget* parent = nullptr);

  static constexpr int kBisel = 1;
  // The panel's client rectangle inset by the bevel width plus one pixel.
  QRect RectAnimacion() const;

  void Iniciar(const QColor& fondo, const QColor c[4], int intervaloMs, int anchoBloque);
  void Detener();
  bool Animando() const { return temporizador_.isActive(); }
  const TAnimacionBarra* Animacion() const { return anim_.get(); }
  int Fotogramas() const { return fotogramas_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Fotograma();

  QTimer temporizador_;
  std::unique_ptr<TAnimacionBarra> anim_;
  QColor fondo_, colores_[4];
  QImage imagen_;
  int fotogramas_ = 0;
};

class TFBarraEspera : public QDialog {
  Q_OBJECT
 public:
  explicit TFBarraEspera(QWidget* owner = nullptr);
  ~TFBarraEspera() override;

  // Colours, the text, the bar started, the window shown and painted at once.
  void Mostrar(const QString& texto);
  // Stops the bar, hides the track and closes the window.
  void Ocultar();
  // Sets the five colours and the look of the window; false if that failed.
  bool AplicarColores();
  void IniciarAnimacion(TPanelAnimado* panel);
  void DetenerAnimacion(TPanelAnimado* panel, bool ocultar);

  QWidget* fondo = nullptr;
  QLabel* LabelEspera = nullptr;
  TPanelAnimado* Panel1 = nullptr;

  static constexpr int kIntervaloMs = 25;

 private:
  QColor colorFondo_, colores_[4];
};

// Lets pending events be handled (painting the bar among them). Long operations on the
// GUI thread call it between steps.
void BombearEventos();

// Shows a wait window with `texto` while `trabajo` runs in a worker thread, keeping the
// GUI thread turning; rethrows what `trabajo` threw. `trabajo` must not touch widgets.
void EjecutarConEspera(QWidget* owner, const QString& texto, const std::function<void()>& trabajo);

}  // namespace vorda
