// Makes every write past a file size fail while it lives, even for root: the way the
// tests break a write half-way and check that the old file survives.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace vorda::test {

class LimiteEscritura {
 public:
  explicit LimiteEscritura(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    getrlimit(RLIMIT_FSIZE, &antes_);
    rlimit lim = antes_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~LimiteEscritura() { setrlimit(RLIMIT_FSIZE, &antes_); }
  LimiteEscritura(const LimiteEscritura&) = delete;
  LimiteEscritura& operator=(const LimiteEscritura&) = delete;

 private:
  rlimit antes_{};
};

}  // namespace vorda::test
