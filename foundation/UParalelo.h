// Independent pieces of work run side by side: f(0) .. f(n - 1) on up to `hilos` threads
// (the calling one included), each index taken once. The first exception thrown by any
// piece is rethrown in the caller once every piece taken has ended.
//
// The helper threads are kept for the whole run (made on first use), so that each keeps
// its allocator arena, already grown, from one large open or save to the next. A piece may
// itself run pieces side by side; the caller always works on its own pieces, so a call
// made while every helper is busy still ends.
#pragma once

#include <memory>
#include <type_traits>

namespace vorda {

int HilosDisponibles(int maximo = 8);

namespace detalle {
void EjecutarEnParalelo(int n, int hilos, void (*pieza)(void*, int), void* contexto);
}

template <class F>
void EnParalelo(int n, F&& f, int hilos = HilosDisponibles()) {
  if (n <= 0) return;
  using Funcion = std::remove_reference_t<F>;
  detalle::EjecutarEnParalelo(
      n, hilos, [](void* c, int i) { (*static_cast<Funcion*>(c))(i); },
      const_cast<std::remove_const_t<Funcion>*>(std::addressof(f)));
}

// Ends the kept helper threads once they have finished what they took (the next call makes
// them again). Runs by itself when the application object goes away, so that no helper
// outlives the toolkit, and at exit.
void TerminarHilosParalelo();

// Helper threads alive now (for tests).
int HilosParaleloVivos();

}  // namespace vorda
