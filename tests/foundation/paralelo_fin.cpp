// The helpers side-by-side work keeps end when the application object goes away, not
// at exit after it: a helper's per-thread toolkit data (the fonts of a PDF writer) must go
// while the toolkit is still there. Each helper holds a per-thread object whose end says
// whether the application object was still alive; the process answers 0 when every helper
// ended while it was and none is left once it is gone.
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "foundation/UParalelo.h"

namespace {

std::atomic<int> vivos{0}, finConAplicacion{0}, finSinAplicacion{0};

struct Testigo {
  Testigo() { ++vivos; }
  ~Testigo() {
    --vivos;
    ++(QCoreApplication::instance() ? finConAplicacion : finSinAplicacion);
  }
};
thread_local Testigo* testigo = nullptr;

}  // namespace

int main(int argc, char** argv) {
  const auto principal = std::this_thread::get_id();
  {
    QCoreApplication app(argc, argv);
    vorda::EnParalelo(64, [&](int) {
      if (std::this_thread::get_id() != principal && !testigo) {
        static thread_local Testigo t;
        testigo = &t;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }, 4);
    if (vorda::HilosParaleloVivos() < 1 || vivos < 1) {
      std::fprintf(stderr, "no helper took part (%d kept, %d marked)\n", vorda::HilosParaleloVivos(), vivos.load());
      return 2;
    }
  }
  const int quedan = vorda::HilosParaleloVivos();
  std::printf("helpers left %d, ended with the application %d, after it %d\n", quedan,
              finConAplicacion.load(), finSinAplicacion.load());
  return quedan == 0 && vivos == 0 && finSinAplicacion == 0 && finConAplicacion > 0 ? 0 : 1;
}
