// The common frame of the shell's fixed notices (about box, printing and data-protection
// notices): a read-only text view whose paragraphs are laid out afresh every time the
// window is shown, and a bottom bar with one action "&Accepta". The action closes the
// window, and so does Enter typed in the text.
#pragma once

#include <QDialog>
#include <QFont>
#include <QColor>
#include <QStringList>

class QAction;
class QTextBrowser;
class QToolBar;
class QWidget;

namespace vorda {

class TAvisoTexto : public QDialog {
  Q_OBJECT
 public:
  explicit TAvisoTexto(QWidget* owner = nullptr);

  QTextBrowser* Memo = nullptr;
  QWidget* Panel1 = nullptr;          // the bottom bar
  QToolBar* ActionToolBar1 = nullptr;
  QAction* Action1 = nullptr;         // "&Accepta"

  // The paragraphs as the view holds them now (the empty ones included).
  QStringList ParrafosMostrados() const;

 protected:
  // The paragraphs of the notice, in order, the empty ones included.
  virtual QStringList Parrafos() const = 0;
  // Clears the view and adds the paragraphs with the notice's look.
  void Rellenar();

  QFont fuente_;
  QColor color_ = Qt::black;
  bool justificado_ = true;
  int margen_ = 0;

  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* ev) override;
};

// The paragraphs with an empty paragraph before the first and between each two.
QStringList ConParrafosVacios(const QStringList& parrafos);

}  // namespace vorda
