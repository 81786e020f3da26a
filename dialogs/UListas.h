// What every code list of Llistats/ shares: where its file is, how it is deciphered (in
// memory only: no plain copy is ever written beside it) and how its text is cut in lines.
//
// The plain text of a list is Windows-1252 in lines ended by CR LF. Lines are taken as a
// text-file reader takes them: a line ends at LF (a CR before it is dropped) and a final
// line ending adds no empty line after it; the last line may lack its CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vorda {

// A list that cannot be found, read or deciphered. The message is Catalan and names the
// list's file.
class ErrorListado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lists folder of the program folder ("Llistats/"), found whatever its letter case,
// with a trailing '/'. When no such folder exists: the program folder + "Llistats/".
QString CarpetaListados();
// The file of that name in the lists folder, found whatever the letter case of the name
// (an exact match wins). A name with a path or ".." is refused (ErrorListado). When no
// file matches, the path it would have (for messages).
QString RutaListado(const QString& archivo);

// Deciphers the list file into memory. Throws ErrorListado when it is missing,
// unreadable or cannot be deciphered.
QByteArray LeerListadoCifrado(const QString& archivo);

// The lines of a plain list (Windows-1252), as described above.
QStringList LineasListado(const QByteArray& plano);
// A list line split at its first TAB: the code before it, all the rest after it (further
// TABs included). A line without TAB has an empty code and is all description.
void PartirEnTab(const QString& linea, QString& codigo, QString& descripcion);

// Folds a text the way the lists' searches compare: upper case, accents kept.
QString MayusculasListado(const QString& texto);

}  // namespace vorda
