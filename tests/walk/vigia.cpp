// walk_vigia: watches folders with inotify while the program runs and reports every file
// created in them and every one that held, in clear, a text it should never hold.
//
//   walk_vigia --senyals F --informe F [--llest F] DIR... [-n DIR...]
//
// DIRs are watched with their sub-folders (new ones included); after -n, only the folder
// itself. F of --senyals holds one signature a line, "label<TAB>bytes". Each file is
// opened as soon as it is created, so its content can still be read when the program
// removes it a moment later; it is scanned again on every close after writing and at the
// end. SIGTERM or SIGINT ends the watch and writes the report:
//   CREAT <path>                      a file or folder that appeared
//   CLAR <label> <private> <path>     the file held that signature; private is 1 when a
//                                     folder above it (inside the watch) was 0700 or tighter
// "--llest F" is written once every watch is in place.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Senyal {
  std::string etiqueta, bytes;
};

struct Vigilado {
  int fd = -1;
  bool privado = false;
  std::set<std::string> halladas;
};

std::vector<Senyal> senyales;
std::map<int, std::string> carpetas;         // watch descriptor -> folder
std::set<int> planas;                        // watches of folders without their sub-folders
std::map<std::string, bool> recursivas;      // watched roots
std::map<std::string, Vigilado> ficheros;    // path -> open file
std::vector<std::string> creados;
std::set<std::string> vistos;
int in = -1;

bool EsPrivada(const std::string& carpeta) {
  struct stat st {};
  return ::lstat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) == 0;
}

// A folder at or above the file's, below the watched root, that only its owner can enter
// (the root itself does not count: the program did not make it).
bool BajoCarpetaPrivada(const std::string& ruta) {
  std::string raiz;
  for (const auto& [r, _] : recursivas)
    if (ruta.compare(0, r.size(), r) == 0 && r.size() > raiz.size()) raiz = r;
  std::string c = ruta.substr(0, ruta.rfind('/'));
  while (c.size() > raiz.size()) {
    if (EsPrivada(c)) return true;
    const auto p = c.rfind('/');
    if (p == std::string::npos || p == 0) break;
    c.resize(p);
  }
  return false;
}

void Escanear(const std::string& ruta, Vigilado& v) {
  if (v.fd < 0) return;
  std::string contenido;
  char buf[1 << 16];
  off_t pos = 0;
  for (;;) {
    const ssize_t n = ::pread(v.fd, buf, sizeof buf, pos);
    if (n <= 0) break;
    contenido.append(buf, size_t(n));
    pos += n;
    if (contenido.size() > (size_t(256) << 20)) break;
  }
  for (const Senyal& s : senyales)
    if (!s.bytes.empty() && contenido.find(s.bytes) != std::string::npos) v.halladas.insert(s.etiqueta);
  (void)ruta;
}

void Anotar(const std::string& ruta) {
  if (vistos.insert(ruta).second) creados.push_back(ruta);
}

void AbrirFichero(const std::string& ruta) {
  Anotar(ruta);
  auto it = ficheros.find(ruta);
  if (it != ficheros.end() && it->second.fd >= 0) {
    // A new file under a name seen before: keep the old content's findings, read the new one.
    Escanear(ruta, it->second);
    ::close(it->second.fd);
    it->second.fd = -1;
  }
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  Vigilado& v = ficheros[ruta];
  v.privado = v.privado || BajoCarpetaPrivada(ruta);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  v.fd = fd;
  Escanear(ruta, v);
}

void Vigilar(const std::string& carpeta, bool recursiva, bool nueva);

void RecorrerNueva(const std::string& carpeta) {
  // What was made inside before the watch was in place.
  std::vector<std::string> hijos;
  const int dfd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  // fdopendir takes the descriptor over.
  if (DIR* d = ::fdopendir(dfd)) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      hijos.push_back(carpeta + "/" + n);
    }
    ::closedir(d);
  } else {
    ::close(dfd);
  }
  for (const std::string& h : hijos) {
    struct stat st {};
    if (::lstat(h.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Anotar(h);
      Vigilar(h, true, true);
    } else {
      AbrirFichero(h);
    }
  }
}

void Vigilar(const std::string& carpeta, bool recursiva, bool nueva) {
  const uint32_t mascara = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW;
  const int wd = ::inotify_add_watch(in, carpeta.c_str(), mascara);
  if (wd < 0) {
    if (!nueva) std::fprintf(stderr, "walk_vigia: no es pot vigilar %s: %s\n", carpeta.c_str(), std::strerror(errno));
    return;
  }
  carpetas[wd] = carpeta;
  if (!recursiva) {
    planas.insert(wd);
    return;
  }
  if (nueva) {
    RecorrerNueva(carpeta);
    return;
  }
  // A root: its existing sub-folders are watched too, their files are not news.
  const int dfd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  std::vector<std::string> subcarpetas;
  if (DIR* d = ::fdopendir(dfd)) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      struct stat st {};
      const std::string h = carpeta + "/" + n;
      if (::lstat(h.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) subcarpetas.push_back(h);
    }
    ::closedir(d);
  } else {
    ::close(dfd);
  }
  for (const std::string& s : subcarpetas) Vigilar(s, true, false);
}

bool LeerSenyales(const char* ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return false;
  std::string linea;
  while (std::getline(f, linea)) {
    const auto tab = linea.find('\t');
    if (tab == std::string::npos || tab + 1 >= linea.size()) continue;
    senyales.push_back({linea.substr(0, tab), linea.substr(tab + 1)});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* informe = nullptr;
  const char* llest = nullptr;
  std::vector<std::pair<std::string, bool>> raices;
  bool recursiva = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--senyals" && i + 1 < argc) {
      if (!LeerSenyales(argv[++i])) {
        std::fprintf(stderr, "walk_vigia: no es poden llegir els senyals %s\n", argv[i]);
        return 2;
      }
    } else if (a == "--informe" && i + 1 < argc) {
      informe = argv[++i];
    } else if (a == "--llest" && i + 1 < argc) {
      llest = argv[++i];
    } else if (a == "-n") {
      recursiva = false;
    } else {
      std::string r = a;
      while (r.size() > 1 && r.back() == '/') r.pop_back();
      raices.emplace_back(r, recursiva);
    }
  }
  if (!informe || raices.empty()) {
    std::fprintf(stderr, "us: walk_vigia --senyals F --informe F [--llest F] DIR... [-n DIR...]\n");
    return 2;
  }
  // Every created file stays open until the end.
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) == 0) {
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGTERM);
  sigaddset(&senales, SIGINT);
  sigprocmask(SIG_BLOCK, &senales, nullptr);
  const int sfd = ::signalfd(-1, &senales, SFD_CLOEXEC);
  in = ::inotify_init1(IN_CLOEXEC);
  if (in < 0 || sfd < 0) {
    std::perror("walk_vigia");
    return 2;
  }
  for (const auto& [r, rec] : raices) {
    if (rec) recursivas[r] = true;
    Vigilar(r, rec, false);
  }
  if (llest) std::ofstream(llest) << "llest\n";

  alignas(inotify_event) char buf[1 << 16];
  for (bool fin = false; !fin;) {
    pollfd p[2] = {{in, POLLIN, 0}, {sfd, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Events first, so the ones queued before the signal are not lost.
    if (p[0].revents & POLLIN) {
      const ssize_t n = ::read(in, buf, sizeof buf);
      for (ssize_t off = 0; n > 0 && off < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
        off += ssize_t(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) std::fprintf(stderr, "walk_vigia: s'han perdut esdeveniments\n");
        const auto c = carpetas.find(e->wd);
        if (c == carpetas.end() || e->len == 0) continue;
        const std::string ruta = c->second + "/" + e->name;
        if (e->mask & IN_ISDIR) {
          if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
            Anotar(ruta);
            if (!planas.count(e->wd)) Vigilar(ruta, true, true);
          }
        } else if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
          AbrirFichero(ruta);
        } else if (e->mask & IN_CLOSE_WRITE) {
          auto f = ficheros.find(ruta);
          if (f == ficheros.end()) AbrirFichero(ruta);
          else Escanear(ruta, f->second);
        }
      }
    } else if (p[1].revents & POLLIN) {
      fin = true;
    }
  }
  std::FILE* out = std::fopen(informe, "w");
  if (!out) {
    std::perror(informe);
    return 2;
  }
  for (const std::string& r : creados) std::fprintf(out, "CREAT %s\n", r.c_str());
  for (auto& [ruta, v] : ficheros) {
    Escanear(ruta, v);
    for (const std::string& et : v.halladas) std::fprintf(out, "CLAR %s %d %s\n", et.c_str(), v.privado ? 1 : 0, ruta.c_str());
  }
  std::fclose(out);
  return 0;
}
