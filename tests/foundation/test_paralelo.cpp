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
