// vcrypt encipher|decipher <source> <destination>
// The destination "-" writes to standard output (for inspection and pipes).
#include <cstdio>
#include <exception>

#include "foundation/UFicheros.h"
#include "foundation/UTCrypto.h"

// Holds the whole result in memory and writes only after the transform succeeds, so a failed read
// or conversion leaves the destination untouched. Exit status is 2 for bad usage, 1 for a runtime
// failure and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "us: vcrypt encipher|decipher <origen> <destinació|->\n");
    return 2;
  }
  const QByteArray mode(argv[1]);
  const QString src = QString::fromLocal8Bit(argv[2]);
  const QString dst = QString::fromLocal8Bit(argv[3]);
  try {
    const vorda::TCrypto crypto;
    QByteArray out;
    if (mode == "encipher")
      out = crypto.EncriptarStream(vorda::LeerArchivoEntero(src));
    else if (mode == "decipher")
      out = crypto.DesencriptarStream(vorda::LeerArchivoEntero(src));
    else {
      std::fprintf(stderr, "vcrypt: ordre desconeguda: %s\n", argv[1]);
      return 2;
    }
    // A file really named "-" has to be given as "./-".
    if (dst == QLatin1String("-")) {
      // fwrite may only fill the stdio buffer, so a full disk can first show up in fflush; both
      // results decide the exit status.
      if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
          std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vcrypt: no es pot escriure a la sortida\n");
        return 1;
      }
    } else {
      vorda::EscribirArchivoAtomico(dst, out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vcrypt: %s\n", e.what());
    return 1;
  }
  return 0;
}
