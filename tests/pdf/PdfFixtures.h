// PDF fixtures made at run time: small files written here with exact offsets, their
// transformations by qpdf, and the independent tools that check what the library wrote.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace pdftest {

// A file of the given objects (numbered 1, 2, ...) with a classic table; `trailerExtra`
// is added inside the trailer dictionary.
QByteArray construirPdf(const std::vector<QByteArray>& objetos, const QByteArray& trailerExtra = {},
                        const QByteArray& cabecera = "%PDF-1.4");
// A stream object body with a direct Length.
QByteArray flujo(const QByteArray& dic, const QByteArray& datos);
// A page content that shows the text.
QByteArray contenido(const QByteArray& texto);

// The two-page form used by most tests: a text field "Nombre", a check box "Acepto" with
// the states /S and /Off, pages "Pagina uno" (612x792, inherited) and "Pagina dos"
// (300x400), Resources inherited from the page-tree root.
QByteArray formulario(const QByteArray& prefijo = "Pagina", const QByteArray& raizExtra = {});
// A plain document of n pages showing "<texto> 1" ... "<texto> n", without fields.
QByteArray documento(int paginas, const QByteArray& texto);

struct Resultado {
  int codigo = -1;
  QByteArray salida;
  QByteArray error;
};
Resultado ejecutar(const QString& programa, const QStringList& argumentos);

// Folder of one test, with helpers to write fixtures into it.
class Carpeta {
 public:
  QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }
  QString escribir(const QString& nombre, const QByteArray& datos) const;
  // qpdf over a file; accepts success with warnings.
  QString qpdf(const QString& entrada, const QString& salida, const QStringList& opciones) const;

 private:
  QTemporaryDir dir_;
};

std::string local(const QString& ruta);
QByteArray leer(const QString& ruta);

// What the Debian tools say of a file.
bool qpdfCheck(const QString& ruta, QString* informe = nullptr);
int paginas(const QString& ruta);                       // pdfinfo
QStringList tamanosPagina(const QString& ruta);          // pdfinfo -f 1 -l N: "612x792" ...
QString texto(const QString& ruta);                      // pdftotext, pages joined by '|'
// pdftotext -raw of each page with every blank removed: a rotated mark comes out one
// letter a line, so only this way it reads as a word.
QStringList textoSinBlancos(const QString& ruta);
QJsonObject camposJson(const QString& ruta);             // qpdf --json: fullname -> field

// An object of a file as qpdf --json shows it, turned back into PDF syntax.
QByteArray objetoQpdf(const QString& ruta, const QString& objeto);
// The page objects of a file, in page order ("3 0 R" ...), and their first contents.
QStringList paginasQpdf(const QString& ruta, QStringList* contenidos = nullptr);
// The offset after the last "startxref" of the bytes.
qint64 ultimoStartxref(const QByteArray& pdf);
// zlib with the PNG Up predictor over rows of `columnas` bytes.
QByteArray comprimirPng(const QByteArray& datos, int columnas);

}  // namespace pdftest
