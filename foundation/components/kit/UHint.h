// The program's tooltip look: a white window with a grey band down its left edge and
// the text in Arial bold after it. Installed once for the whole application.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QApplication;

namespace vorda {

class TGraphicHintWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TGraphicHintWindow(QWidget* parent = nullptr);

  // The rectangle the text needs (origin 0, 0), as the platform's hint window gives it:
  // the text's bounds, word-wrapped at maxAncho, plus 6 by 2 pixels.
  QRect CalcHintRect(int maxAncho, const QString& texto) const;
  // Takes the text, grows the rectangle by 20 to the right and 14 at the bottom, keeps
  // it on the desktop and shows the window there without activating it.
  void ActivateHint(QRect rect, const QString& texto);

  QString Texto() const { return texto_; }

  static constexpr int kBanda = 18;   // width of the grey band
  static constexpr int kTextoX = 20;  // where the text starts

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString texto_;
};

// Shows every widget's tooltip in a TGraphicHintWindow (an application event filter).
// Widgets that place their own tooltips (item views, tab bars, menus) keep Qt's.
class TGestorHints : public QObject {
  Q_OBJECT
 public:
  explicit TGestorHints(QObject* parent = nullptr);
  ~TGestorHints() override;

  TGraphicHintWindow* Ventana() const { return ventana_; }
  void Ocultar();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Mostrar(QWidget* w, const QPoint& global);

  QPointer<TGraphicHintWindow> ventana_;
  QPointer<QWidget> origen_;
  QTimer temporizador_;
};

// Makes TGraphicHintWindow the look of every tooltip of the application; repeated calls
// keep the one installed. Returns the manager (owned by the application).
TGestorHints* InstalarHintGrafico();

}  // namespace vorda
