// Encipher and decipher throughput of TCrypto, best of several passes over one buffer.
// Prints "encipher <MB/s>" and "decipher <MB/s>" (MB = 10^6 bytes), one per line.
#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "foundation/UTCrypto.h"

int main(int argc, char** argv) {
  const qsizetype mib = argc > 1 ? std::atoi(argv[1]) : 64;
  const int passes = argc > 2 ? std::atoi(argv[2]) : 5;
  const qsizetype n = mib * 1024 * 1024;
  QByteArray plain(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) plain[i] = static_cast<char>((i * 131 + (i >> 9)) & 0xFF);

  const vorda::TCrypto crypto;
  using clock = std::chrono::steady_clock;
  double bestEnc = 1e30, bestDec = 1e30;
  QByteArray enc, dec;
  for (int p = 0; p < passes + 1; ++p) {  // the first pass only warms up
    auto t0 = clock::now();
    enc = crypto.EncriptarStream(plain);
    auto t1 = clock::now();
    dec = crypto.DesencriptarStream(enc);
    auto t2 = clock::now();
    if (p == 0) continue;
    bestEnc = std::min(bestEnc, std::chrono::duration<double>(t1 - t0).count());
    bestDec = std::min(bestDec, std::chrono::duration<double>(t2 - t1).count());
  }
  if (dec != plain || enc.size() != n + vorda::TCrypto::kCabecera) {
    std::fprintf(stderr, "round trip failed\n");
    return 2;
  }
  std::printf("encipher %.1f\n", n / bestEnc / 1e6);
  std::printf("decipher %.1f\n", n / bestDec / 1e6);
  return 0;
}
