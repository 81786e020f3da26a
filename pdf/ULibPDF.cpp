#include "pdf/ULibPDF.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vorda::pdf {

TLibPDF::TLibPDF(const std::string& archivo) { cargarArchivo(archivo, 0); }

std::unique_ptr<TLibPDF> TLibPDF::CreateDesdeStream(std::string_view datos) {
  std::unique_ptr<TLibPDF> l(new TLibPDF());
  l->cargarStream(datos, 0);
  return l;
}

TLibPDF::~TLibPDF() = default;

void TLibPDF::cargarArchivo(const std::string& archivo, int modo) {
  TSemPDF sem;
  pdf_ = sem.leerArchivo(archivo, modo);
}

void TLibPDF::cargarStream(std::string_view datos, int modo) {
  TSemPDF sem;
  pdf_ = sem.leerStream(datos, modo);
}

std::string TLibPDF::generar() {
  std::string s;
  pdf_->escribir(s);
  return s;
}

namespace {

std::string error(const std::string& que) { return que + ": " + std::strerror(errno); }

// Writes the bytes to a temporary file beside the target and renames it over the target,
// so that a failed save leaves the old file whole.
void escribirAtomico(const std::string& archivo, const std::string& datos) {
  const size_t barra = archivo.rfind('/');
  const std::string carpeta = barra == std::string::npos ? std::string(".") : archivo.substr(0, barra + 1);
  const std::string base = barra == std::string::npos ? archivo : archivo.substr(barra + 1);
  // Named as every temporary file of the program, and locked while it is written, so that
  // the clean-up of what a killed write left knows it.
  const std::string sufijo = ".vorda-tmp";
  std::string plantilla = (barra == std::string::npos ? std::string() : carpeta) + "." + base + ".XXXXXX" + sufijo;
  const int fd = ::mkstemps(plantilla.data(), int(sufijo.size()));
  if (fd < 0) throw EPDF(error("No se puede crear el archivo temporal en " + carpeta));
  ::flock(fd, LOCK_EX);
  // Keep the old file's permissions, or the usual ones for a new file.
  struct stat st {};
  mode_t modo;
  if (::stat(archivo.c_str(), &st) == 0) {
    modo = st.st_mode & 07777;
  } else {
    const mode_t m = ::umask(0);
    ::umask(m);
    modo = 0666 & ~m;
  }
  ::fchmod(fd, modo);
  size_t hecho = 0;
  while (hecho < datos.size()) {
    const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string m = error("No se puede escribir el archivo " + archivo);
      ::close(fd);
      ::unlink(plantilla.c_str());
      throw EPDF(m);
    }
    hecho += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const std::string m = error("No se puede escribir el archivo " + archivo);
    ::unlink(plantilla.c_str());
    throw EPDF(m);
  }
  if (::rename(plantilla.c_str(), archivo.c_str()) != 0) {
    const std::string m = error("No se puede reemplazar el archivo " + archivo);
    ::unlink(plantilla.c_str());
    throw EPDF(m);
  }
}

}  // namespace

void TLibPDF::guardarArchivo(const std::string& archivo) {
  try {
    escribirAtomico(archivo, generar());
  } catch (const std::exception& e) {
    throw EPDF(std::string("Error generando PDF: ") + e.what());
  }
}

void TLibPDF::valorCampo(const std::string& campo, const std::string& valor) { pdf_->campos.valorCampo(campo, valor); }

void TLibPDF::fondoColor(const std::string& campo, double r, double g, double b) {
  auto ok = [](double v) { return v >= 0.0 && v <= 1.0; };
  if (!ok(r) || !ok(g) || !ok(b)) throw EPDF("fondoColor: Debe indicar una componente de color entre 0.0 y 1.0");
  pdf_->campos.fondoColor(campo, r, g, b);
}

void TLibPDF::adjuntarPDF(const TLibPDF& otro, int veces, bool antes) { pdf_->adjuntar(*otro.pdf_, veces, antes); }

}  // namespace vorda::pdf
