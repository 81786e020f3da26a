// Independent pieces of work run side by side: f(0) .. f(n - 1) on up to `hilos` threads
// (the calling one included), each index taken once. The first exception thrown by any
// piece is rethrown in the caller once every thread has ended.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vorda {

inline int HilosDisponibles(int maximo = 8) {
  static const unsigned n = std::thread::hardware_concurrency();  // asked once
  return std::clamp(n == 0 ? 1 : int(n), 1, maximo);
}

template <class F>
void EnParalelo(int n, F&& f, int hilos = HilosDisponibles()) {
  if (n <= 0) return;
  hilos = std::clamp(hilos, 1, n);
  std::atomic<int> siguiente{0};
  std::exception_ptr error;
  std::mutex cerrojo;
  auto trabajar = [&] {
    for (int i; (i = siguiente.fetch_add(1)) < n;) {
      try {
        f(i);
      } catch (...) {
        std::lock_guard<std::mutex> g(cerrojo);
        if (!error) error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> otros;
  otros.reserve(size_t(hilos - 1));
  for (int h = 1; h < hilos; ++h) otros.emplace_back(trabajar);
  trabajar();
  for (std::thread& t : otros) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace vorda
