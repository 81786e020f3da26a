#include "foundation/UParalelo.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vorda {

int HilosDisponibles(int maximo) {
  static const unsigned n = std::thread::hardware_concurrency();  // asked once
  return std::clamp(n == 0 ? 1 : int(n), 1, maximo);
}

namespace {

// More helpers than this are never kept, whatever a caller asks.
constexpr int kMaximoAyudantes = 63;

// One call: its pieces, the next one to take, and the helpers that joined it.
struct Trabajo {
  int n;
  void (*pieza)(void*, int);
  void* contexto;
  std::atomic<int> siguiente{0};
  std::mutex cerrojoError;
  std::exception_ptr error;
  // Under the store's lock:
  int plazas;         // helpers that may still join
  int ayudantes = 0;  // helpers working on it now
  std::condition_variable terminado;

  void Trabajar() {
    for (int i; (i = siguiente.fetch_add(1, std::memory_order_relaxed)) < n;) {
      try {
        pieza(contexto, i);
      } catch (...) {
        std::lock_guard<std::mutex> g(cerrojoError);
        if (!error) error = std::current_exception();
      }
    }
  }
};

std::atomic<bool> almacenDestruido{false};

class Almacen {
 public:
  ~Almacen() {
    Terminar();
    almacenDestruido = true;
  }

  void Ejecutar(Trabajo& t) {
    {
      std::unique_lock<std::mutex> l(m_);
      Asegurar(t.plazas);
      t.plazas = std::min(t.plazas, int(hilos_.size()));
      if (t.plazas > 0) {
        trabajos_.push_back(&t);
        for (int i = 0; i < t.plazas; ++i) hay_.notify_one();
      }
    }
    t.Trabajar();
    std::unique_lock<std::mutex> l(m_);
    // No helper joins any more; those inside end with the pieces they took.
    if (auto it = std::find(trabajos_.begin(), trabajos_.end(), &t); it != trabajos_.end()) trabajos_.erase(it);
    t.terminado.wait(l, [&] { return t.ayudantes == 0; });
  }

  void Terminar() {
    std::vector<std::thread> hilos;
    {
      std::lock_guard<std::mutex> g(m_);
      ++generacion_;  // the helpers made before leave once they have no piece in hand
      hilos.swap(hilos_);
      rutinaPuesta_ = false;
    }
    hay_.notify_all();
    for (std::thread& h : hilos) {
      if (h.get_id() == std::this_thread::get_id())
        h.detach();  // the end came from inside a piece: this thread ends on its own
      else
        h.join();
    }
  }

  int Vivos() {
    std::lock_guard<std::mutex> g(m_);
    return int(hilos_.size());
  }

 private:
  // Makes helpers up to `cuantos`, as far as the system lets (fewer only means the
  // callers do more of the work themselves). Under the lock.
  void Asegurar(int cuantos) {
    cuantos = std::min(cuantos, kMaximoAyudantes);
    if (int(hilos_.size()) >= cuantos) return;
    if (!rutinaPuesta_) {
      // The helpers may hold the toolkit's per-thread data (fonts of a PDF writer): they
      // end before the application object does.
      qAddPostRoutine(&TerminarHilosParalelo);
      rutinaPuesta_ = true;
    }
    while (int(hilos_.size()) < cuantos) {
      try {
        hilos_.emplace_back([this, g = generacion_] { Ayudar(g); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  void Ayudar(unsigned generacion) {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      hay_.wait(l, [&] { return generacion != generacion_ || !trabajos_.empty(); });
      if (generacion != generacion_) return;
      Trabajo* t = trabajos_.front();
      if (--t->plazas == 0) trabajos_.pop_front();
      ++t->ayudantes;
      l.unlock();
      t->Trabajar();
      l.lock();
      if (--t->ayudantes == 0) t->terminado.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable hay_;
  std::deque<Trabajo*> trabajos_;  // calls that still take helpers
  std::vector<std::thread> hilos_;
  unsigned generacion_ = 0;
  bool rutinaPuesta_ = false;
};

Almacen& almacen() {
  static Almacen a;
  return a;
}

}  // namespace

namespace detalle {
void EjecutarEnParalelo(int n, int hilos, void (*pieza)(void*, int), void* contexto) {
  Trabajo t;
  t.n = n;
  t.pieza = pieza;
  t.contexto = contexto;
  t.plazas = std::clamp(hilos, 1, n) - 1;
  if (t.plazas > 0)
    almacen().Ejecutar(t);
  else
    t.Trabajar();
  if (t.error) std::rethrow_exception(t.error);
}
}  // namespace detalle

void TerminarHilosParalelo() {
  if (!almacenDestruido) almacen().Terminar();
}

int HilosParaleloVivos() { return almacen().Vivos(); }

}  // namespace vorda
