/*
 * Integer keys go into one slot array by open addressing with linear probing, and a removed entry
 * leaves a mark that probes run past. The text table turns a string into such a key, stores a heap
 * node under it and tells colliding strings apart by the node's text. Get leaves the shared cursor
 * on the slot it reached and FindNext goes on from there, so no other lookup, insertion or walk
 * may come between them.
 */
#include "pdf/HashTables.h"

#include <cmath>

namespace vorda::pdf {

namespace {
int32_t redondear(double x) { return static_cast<int32_t>(std::lround(x)); }
}  // namespace

THashTable::THashTable() : multiplier_((std::sqrt(5.0) - 1.0) / 2.0) { SetCapacity(256); }

void THashTable::clearSlots() {
  count_ = 0;
  cursor_ = -1;
  for (auto& s : slots_) {
    s.key = kEmpty;
    s.value = nullptr;
  }
}

// Scales the fractional part of key times 0.618 to the table: with 256 slots, key 1 gives slot 158
// and key 2 (1.236) gives slot 60. Negative keys are refused because negative values mark empty
// and deleted slots.
int32_t THashTable::Hash(int32_t key) const {
  if (key < 0) throw EHashTableError("Keys must be positive");
  const double p = static_cast<double>(key) * multiplier_;
  const double frac = p - std::floor(p);
  int32_t s = static_cast<int32_t>(frac * size_);
  return s >= size_ ? size_ - 1 : s;
}

// Gives the slot holding the key or else the first empty one, stepping over deleted marks. A full
// round without either gives the starting slot, so callers must compare the key there.
int32_t THashTable::FindSlot(int32_t key) const {
  const int32_t start = Hash(key);
  int32_t s = start;
  for (int32_t n = 0; n < size_; ++n) {
    const int32_t k = slots_[static_cast<size_t>(s)].key;
    if (k == key || k == kEmpty) return s;
    s = (s + 1 == size_) ? 0 : s + 1;
  }
  return start;
}

void* THashTable::Get(int32_t key) {
  cursor_ = FindSlot(key);
  const Slot& s = slots_[static_cast<size_t>(cursor_)];
  return s.key == key ? s.value : nullptr;
}

void THashTable::Grow() { SetCapacity(size_ * 2); }

void THashTable::Put(int32_t key, void* value) {
  cursor_ = FindSlot(key);
  Slot& s = slots_[static_cast<size_t>(cursor_)];
  if (s.key == key) s.value = value;
  else Insert(key, value);
}

void THashTable::Clear() { clearSlots(); }

void* THashTable::First() {
  cursor_ = -1;
  return Next();
}

void** THashTable::Insert(int32_t key, void* value) {
  // With 256 slots the limit is round(204.8) = 205, so the 205th entry doubles the table first.
  // This must precede Hash, whose result depends on size_.
  if (count_ + 1 >= redondear(size_ * maxLoad_)) Grow();
  int32_t c = Hash(key);
  ++count_;
  while (slots_[static_cast<size_t>(c)].key != kEmpty && slots_[static_cast<size_t>(c)].key != kDeleted)
    c = (c + 1 == size_) ? 0 : c + 1;
  cursor_ = c;
  Slot& s = slots_[static_cast<size_t>(c)];
  s.key = key;
  s.value = value;
  return &s.value;
}

void* THashTable::Next() {
  while (++cursor_ < size_) {
    const Slot& s = slots_[static_cast<size_t>(cursor_)];
    if (s.key != kEmpty && s.key != kDeleted) return s.value;
  }
  cursor_ = size_;
  return nullptr;
}

void* THashTable::Remove(int32_t key) {
  cursor_ = FindSlot(key);
  Slot& s = slots_[static_cast<size_t>(cursor_)];
  if (s.key != key) return nullptr;
  // Marking the slot empty instead would hide keys that had probed past it.
  s.key = kDeleted;
  --count_;
  return s.value;
}

void THashTable::SetCapacity(int32_t n) {
  // Keeping count_ below the new limit also ensures that the reinsertion further down cannot call
  // Grow.
  if (count_ >= redondear(n * maxLoad_) || n > 0x3FFFFFF || n <= 0) throw EHashTableError("Invalid capacity");
  if (n == size_) return;
  std::vector<Slot> viejo;
  viejo.swap(slots_);
  try {
    slots_.assign(static_cast<size_t>(n), Slot{kEmpty, nullptr});
  } catch (...) {
    slots_.swap(viejo);
    throw;
  }
  const int32_t antes = count_;
  const int32_t sizeViejo = size_;
  size_ = n;
  cursor_ = -1;
  count_ = 0;  // the new array holds nothing yet (no node is released)
  for (int32_t i = 0; i < sizeViejo && count_ < antes; ++i) {
    const Slot& s = viejo[static_cast<size_t>(i)];
    if (s.key != kEmpty && s.key != kDeleted) Insert(s.key, s.value);
  }
}

// ---- TStringTable

TStringTable::~TStringTable() { Clear(); }

// The table owns its nodes but not the values they carry. The nodes go first because clearSlots
// overwrites the pointers to them.
void TStringTable::Clear() {
  for (void* v = First(); v; v = Next()) delete static_cast<Node*>(v);
  // Nodes are never null, but a slot value might be: walk the slots directly.
  clearSlots();
}

int32_t TStringTable::HashString(std::string_view text) {
  uint32_t h = 0;
  for (unsigned char c : text) h = h * 131u + c;
  const int32_t s = static_cast<int32_t>(h);
  if (s == INT32_MIN) return s;  // no positive absolute value: "Keys must be positive"
  return s < 0 ? -s : s;
}

TStringTable::Node* TStringTable::Find(std::string_view text) {
  const int32_t k = HashString(text);
  Node* n = static_cast<Node*>(Get(k));
  while (n && n->key != text) n = static_cast<Node*>(FindNext(k));
  return n;
}

// Continues the probe after cursor_ for another entry with the same key. An empty slot, or coming
// back round to the start, gives null.
void* TStringTable::FindNext(int32_t key) {
  const int32_t start = cursor_ < 0 ? 0 : cursor_;
  int32_t c = start;
  for (;;) {
    c = (c + 1 >= size_) ? 0 : c + 1;
    if (c == start) break;
    const int32_t k = slots_[static_cast<size_t>(c)].key;
    if (k == kEmpty || k == key) break;
  }
  cursor_ = c;
  const Slot& s = slots_[static_cast<size_t>(c)];
  return s.key == key && c != start ? s.value : nullptr;
}

void* TStringTable::GetValue(std::string_view text) {
  Node* n = Find(text);
  return n ? n->value : nullptr;
}

void** TStringTable::Add(std::string_view text, void* value) {
  auto node = std::make_unique<Node>(Node{std::string(text), value});
  const int32_t k = HashString(text);
  // Insert may throw while growing, so the unique_ptr keeps ownership until the node is in its
  // slot.
  Insert(k, node.get());
  Node* n = node.release();
  return &n->value;
}

void THashObj::reservar(int64_t n) {
  // The clamp is the largest capacity SetCapacity accepts; n counts slots, so 1000 leaves room for
  // 799 entries before growth.
  if (n > 0x3FFFFFF) n = 0x3FFFFFF;
  if (tabla_.Count() < n && tabla_.Size() < n) tabla_.SetCapacity(static_cast<int32_t>(n));
}

}  // namespace vorda::pdf
