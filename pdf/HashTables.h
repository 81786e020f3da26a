// Open-addressing hash tables: integer keys to pointer values, text keys on top of them,
// and the object index the rest of the library uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/UUtilPDF.h"

namespace vorda::pdf {

class TObjetoPDF;

// Values are borrowed pointers that the base class never frees. A stored null cannot be told from
// a missing key in Get, nor from the end of the walk in Next.
class THashTable {
 public:
  THashTable();
  virtual ~THashTable() = default;
  THashTable(const THashTable&) = delete;
  THashTable& operator=(const THashTable&) = delete;

  virtual void* Get(int32_t key);
  virtual void Grow();
  virtual int32_t Hash(int32_t key) const;
  virtual void Put(int32_t key, void* value);
  virtual void Clear();
  virtual void* First();
  // Adds without looking for an equal key, which is what lets colliding texts share one. The
  // address returned points into slots_ and is lost when the table is resized.
  virtual void** Insert(int32_t key, void* value);
  virtual void* Next();
  virtual void* Remove(int32_t key);

  int32_t FindSlot(int32_t key) const;
  void SetCapacity(int32_t n);

  int32_t Count() const { return count_; }
  int32_t Size() const { return size_; }

 protected:
  struct Slot {
    int32_t key;
    void* value;
  };
  // Both marks are negative, a range that Hash refuses for real keys.
  static constexpr int32_t kEmpty = -1;
  static constexpr int32_t kDeleted = -2;
  void clearSlots();

  double multiplier_;
  std::vector<Slot> slots_;
  int32_t count_ = 0;
  int32_t size_ = 0;
  double maxLoad_ = 0.8;
  // Shared by lookups, insertions, removals and the First/Next walk; resizing resets it to -1.
  int32_t cursor_ = -1;
};

class TStringTable : public THashTable {
 public:
  struct Node {
    std::string key;
    void* value;
  };
  ~TStringTable() override;
  void Clear() override;

  static int32_t HashString(std::string_view text);
  Node* Find(std::string_view text);
  void* FindNext(int32_t key);
  void* GetValue(std::string_view text);
  // Equal texts are not merged. The address returned lies in the heap node, so it outlasts a
  // resize.
  void** Add(std::string_view text, void* value);
};

class THashObj {
 public:
  void agregar(std::string_view texto, TObjetoPDF* obj) { tabla_.Add(texto, obj); }
  TObjetoPDF* obtener(std::string_view texto) { return static_cast<TObjetoPDF*>(tabla_.GetValue(texto)); }
  void reservar(int64_t n);
  TStringTable& tabla() { return tabla_; }

 private:
  TStringTable tabla_;
};

}  // namespace vorda::pdf
