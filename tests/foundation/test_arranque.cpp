#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "foundation/UArranque.h"

// The test runner's main takes the same start-up settings as the program. A buffer the
// size of a large application's text comes from the heap, not from a mapping of its own
// faulted in afresh at every save; only far larger ones are mapped apart; and the heap a
// freed block leaves stays for the next open instead of going back to the system.
TEST(Arranque, LargeBuffersComeFromAKeptHeap) {
  struct Caso {
    size_t bytes;
    bool aparte;
  } const casos[] = {{size_t{256} << 10, false}, {size_t{14} << 20, false}, {size_t{128} << 20, true}};
  for (const Caso& c : casos) {
    const size_t antes = mallinfo2().hblks;
    void* p = std::malloc(c.bytes);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 4096);
    EXPECT_EQ(mallinfo2().hblks, antes + (c.aparte ? 1 : 0)) << c.bytes;
    std::free(p);
  }
  void* p = std::malloc(size_t{16} << 20);
  std::memset(p, 1, 4096);
  std::free(p);
  EXPECT_GE(mallinfo2().keepcost, size_t{32} << 20);
}
