/*
 * Builds what the main window tests run on: a temporary program folder with its own configuration,
 * a controlled environment, and a document window that counts the requests it receives. Programa
 * copies the built data, clears the stored Java path and points the search variables at folders of
 * its own; Entorno puts those variables back on destruction. AbrirVentana writes the application
 * file before it creates the window that loads it.
 */
#include "Ayudas.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include "foundation/Uxmlini.h"
#include "shell/document/FicheroDatos.h"
#include "shell/document/UFControles.h"

namespace vorda::test {

Entorno::~Entorno() {
  // Undone newest first: if A was changed to B and then to C, the records hold A and B, and
  // restoring A last leaves the first value.
  for (auto it = anteriores_.rbegin(); it != anteriores_.rend(); ++it) {
    if (it->habia)
      qputenv(it->nombre.constData(), it->valor);
    else
      qunsetenv(it->nombre.constData());
  }
}

void Entorno::Fijar(const char* nombre, const std::optional<QString>& valor) {
  // habia is kept apart because qgetenv gives an empty array both for an unset variable and for an
  // empty one.
  anteriores_.append({nombre, qEnvironmentVariableIsSet(nombre), qgetenv(nombre)});
  if (valor)
    qputenv(nombre, QFile::encodeName(*valor));
  else
    qunsetenv(nombre);
}

Programa::Programa(bool conJava, bool conConvertidor) {
  const QString construida = BuiltProgramFolder();
  QFile::copy(construida + "conf.bd", carpeta.file("conf.bd"));
  QFile::copy(construida + "libFalcor_ca.so", carpeta.file("libFalcor_ca.so"));
  // A run of the built program writes its Java into the built conf.bd: start empty.
  QFile::setPermissions(carpeta.file("conf.bd"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  CambiarConfiguracion([](ini::TXMLIniType& raiz) { raiz.Get_java().Set_valor(QString()); },
                       carpeta.file("conf.bd"));
  for (const QString& f : QDir(construida + "Ajuda").entryList(QDir::Files))
    QFile::copy(construida + "Ajuda/" + f, carpeta.file("Ajuda/" + f));
  // entorno_ is declared after sistema_, so the variables are restored before the folder they
  // point to is removed.
  const QString base = sistema_.path();
  QDir(base).mkpath("vacia");
  entorno_.Fijar("PATH", base + "/vacia");
  entorno_.Fijar("VORDA_JVM_DIRS", base + "/vacia");
  if (conJava) {
    QDir(base).mkpath("jre-17.0.2/bin");
    java = base + "/jre-17.0.2/bin/java";
    WriteFile(java, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(java, QFile::permissions(java) | QFileDevice::ExeOwner);
    entorno_.Fijar("JAVA_HOME", base + "/jre-17.0.2");
  } else {
    entorno_.Fijar("JAVA_HOME", std::nullopt);
  }
  if (conConvertidor) {
    const QString c = carpeta.file("converter");
    WriteFile(c, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(c, QFile::permissions(c) | QFileDevice::ExeOwner);
  }
}

QString Programa::ConfJava() const {
  std::optional<DocumentoIni> doc = LeerConfiguracion(carpeta.file("conf.bd"));
  return doc ? doc->Getini().Get_java().Get_valor() : QStringLiteral("<sin conf.bd>");
}

TVentanaPrueba::TVentanaPrueba(const QString& nombre) {
  FijarIdioma(1);
  auto* l = new QVBoxLayout(this);
  codigo = new QLabel(this);
  codigo->setObjectName("codKESTA_S_1");
  nif = Componentes().Agregar(new TPBEditEx(this), "solnif");
  nif->setNombreCampo("NIF");
  auto* nom = Componentes().Agregar(new TPBEditEx(this), "solnom");
  Bteditar = new QPushButton("Editar", this);
  Bteditar->setObjectName("Bteditar");
  Bteditar->hide();
  connect(Bteditar, &QPushButton::clicked, this, [this] { ++ediciones; });
  l->addWidget(codigo);
  l->addWidget(nif);
  l->addWidget(nom);
  setEtiquetaCodigo(codigo);
  setPaginaPrincipal(nom);
  CargarSolicitud(nombre);
}

void TVentanaPrueba::GuardarSolicitud() {
  // Counted before the hook runs, so a save that throws still counts as an attempt.
  ++guardados;
  if (alGuardar) alGuardar();
}

void TVentanaPrueba::ValidarSolicitud() {
  ++validaciones;
  if (conErrores && ListaErrores())
    ListaErrores()->AgregarError(NombreDocumento(), "Falta el NIF", nif, -1);
}

TVentanaPrueba* AbrirVentana(const QString& nombre) {
  CrearFicheroSolicitud(nombre);
  auto* v = new TVentanaPrueba(nombre);
  AlojarVentanaSolicitud(v);
  return v;
}

}  // namespace vorda::test
