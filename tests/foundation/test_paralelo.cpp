#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/UParalelo.h"

using namespace vorda;

TEST(Paralelo, EveryPieceRunsOnceAndTheFirstFailureComesBackAfterAllEnded) {
  for (int n : {0, 1, 7, 100}) {
    std::vector<std::atomic<int>> veces(static_cast<size_t>(n));
    EnParalelo(n, [&](int i) { ++veces[size_t(i)]; });
    for (int i = 0; i < n; ++i) EXPECT_EQ(veces[size_t(i)], 1) << n << " " << i;
  }
  // Several threads really take part (the caller among them).
  std::mutex m;
  std::set<std::thread::id> hilos;
  EnParalelo(64, [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard<std::mutex> g(m);
    hilos.insert(std::this_thread::get_id());
  }, 4);
  EXPECT_GT(hilos.size(), 1u);
  EXPECT_LE(hilos.size(), 4u);
  // A failing piece: the others still run, and one failure is thrown in the caller.
  std::atomic<int> hechas{0};
  EXPECT_THROW(EnParalelo(50, [&](int i) {
                 if (i % 10 == 3) throw std::runtime_error("peça");
                 ++hechas;
               }),
               std::runtime_error);
  EXPECT_EQ(hechas, 45);
}

namespace {
thread_local int piezasEnEsteHilo = 0;
}

// The helpers are kept: many calls, each with far more pieces than threads, keep giving
// each piece its own result in its own place, and are served by the same few threads.
TEST(Paralelo, KeptHelpersServeManyCallsWithEveryResultInItsPlace) {
  std::atomic<int> hilosNuevos{0};
  for (int vuelta = 0; vuelta < 30; ++vuelta) {
    const int n = 5000 + vuelta;
    std::vector<long long> r(static_cast<size_t>(n), -1);
    EnParalelo(n, [&](int i) {
      if (piezasEnEsteHilo++ == 0) ++hilosNuevos;
      r[size_t(i)] = 1LL * i * i + vuelta;
    }, vuelta % 2 ? 3 : HilosDisponibles());
    for (int i = 0; i < n; ++i) ASSERT_EQ(r[size_t(i)], 1LL * i * i + vuelta) << vuelta << " " << i;
  }
  // This thread and at most the kept helpers, not new threads for every call.
  EXPECT_LE(hilosNuevos, HilosDisponibles());
  EXPECT_GE(HilosParaleloVivos(), 0);
}

// A piece that runs pieces of its own, from the caller and from the helpers, while every
// helper is busy with the outer call: it ends, each inner piece once; a failure deep inside
// comes back out of the outer call, and the helpers go on serving afterwards.
TEST(Paralelo, NestedCallsEndAndCarryTheirFailureOut) {
  constexpr int kFuera = 24, kDentro = 40;
  std::vector<std::atomic<int>> veces(kFuera * kDentro);
  EnParalelo(kFuera, [&](int i) {
    EnParalelo(kDentro, [&](int j) {
      if (j % 7 == 0) EnParalelo(3, [](int) {}, 2);
      ++veces[size_t(i * kDentro + j)];
    });
  });
  for (size_t k = 0; k < veces.size(); ++k) ASSERT_EQ(veces[k], 1) << k;

  std::atomic<int> hechas{0};
  EXPECT_THROW(EnParalelo(8, [&](int i) {
                 EnParalelo(10, [&](int j) {
                   if (i == 5 && j == 9) throw std::logic_error("dins");
                   ++hechas;
                 });
               }),
               std::logic_error);
  EXPECT_EQ(hechas, 79);

  std::atomic<int> despues{0};
  EnParalelo(100, [&](int) { ++despues; });
  EXPECT_EQ(despues, 100);
}

// Ending the helpers, also from inside a piece, waits for what they took and never hangs;
// the next call makes them again.
TEST(Paralelo, EndingTheHelpersLeavesNoneAndTheNextCallMakesThemAgain) {
  std::atomic<int> hechas{0};
  EnParalelo(64, [&](int i) {
    if (i == 10) TerminarHilosParalelo();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    ++hechas;
  }, 4);
  EXPECT_EQ(hechas, 64);
  TerminarHilosParalelo();
  EXPECT_EQ(HilosParaleloVivos(), 0);

  std::mutex m;
  std::set<std::thread::id> hilos;
  EnParalelo(32, [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard<std::mutex> g(m);
    hilos.insert(std::this_thread::get_id());
  }, 3);
  EXPECT_GT(hilos.size(), 1u);
  EXPECT_LE(hilos.size(), 3u);
  EXPECT_GE(HilosParaleloVivos(), 2);
}
