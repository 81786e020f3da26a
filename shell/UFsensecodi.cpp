/*
 * Builds a small question box of fixed size, with an icon and a read-only text above two buttons.
 * The constructor sets up everything, and the class keeps no state beyond its widgets. The text
 * comes from Lineas, and the answer leaves as the QDialog result, because the buttons are wired
 * straight to accept and reject.
 */
#include "shell/UFsensecodi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/components/MemoEx.h"

namespace vorda {

QStringList TFsensecodi::Lineas() {
  return {QStringLiteral("Si per qualsevol motiu no ha pogut aconseguir el codi MIRVA és "
                         "recomanable que ho torni a intentar més tard ja que d'aquesta "),
          QStringLiteral("manera la seva sol·licitud serà tramitada de forma més ràpida. Si "
                         "encara això, desitja imprimir-la, premi l'opció acceptar")};
}

TFsensecodi::TFsensecodi(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Fsensecodi"));
  setWindowTitle(QStringLiteral("Informació"));
  // Dialog border, no border icons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Image1->setAlignment(Qt::AlignTop);

  mensaje = new TMemoEx(this);
  mensaje->setObjectName(QStringLiteral("mensaje"));
  mensaje->setReadOnly(true);
  mensaje->setFrameShape(QFrame::NoFrame);
  // Keeps the text out of the tab order, so the keyboard focus stays with the buttons.
  mensaje->setFocusPolicy(Qt::NoFocus);
  mensaje->setColorActivo(false);
  mensaje->setColor(palette().color(QPalette::Button));
  // The two parts read as one paragraph (the first ends with its blank).
  mensaje->setPlainText(Lineas().join(QString()));

  Btaceptar = new QPushButton(QStringLiteral("Acceptar"), this);
  Btaceptar->setObjectName(QStringLiteral("Btaceptar"));
  // Enter then answers like Acceptar, while Escape ends in reject, as QDialog does by itself.
  Btaceptar->setDefault(true);
  BtCancelar = new QPushButton(QStringLiteral("Cancel·lar"), this);
  BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
  connect(Btaceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* dalt = new QHBoxLayout;
  dalt->addWidget(Image1);
  dalt->addWidget(mensaje, 1);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(Btaceptar);
  botons->addWidget(BtCancelar);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 8, 8, 8);
  l->addLayout(dalt, 1);
  l->addLayout(botons);
  // The size does not follow the text, so a longer message in Lineas may need a new size here.
  setFixedSize(676, 109);
}

}  // namespace vorda
