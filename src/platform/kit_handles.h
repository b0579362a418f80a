// Typed kit handles and the one registry that every handle kind uses.
//
// A handle packs its kind, a generation and a slot index into a positive int:
//   bits 27..30 kind (1..15), bits 20..26 generation (1..127), bits 0..19 slot.
// So a live handle is never 0 or negative, handles of different kinds never
// coincide, and a released handle stops naming its slot even after the slot
// is reused. An operation given a handle of another kind, a negative handle or
// a stale one finds nothing and returns its failure value.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/kit_types.h"

enum class HandleKind : int {
  Image = 1,
  Screen = 2,
  Sound = 3,
  Font = 4,
  Model = 5,
  HitList = 6,
};

inline constexpr int kHandleSlotBits = 20;
inline constexpr int kHandleGenerationBits = 7;
inline constexpr int kHandleMaxSlots = 1 << kHandleSlotBits;

constexpr KitHandle MakeHandle(HandleKind kind, int generation, int slot) {
  return (static_cast<int>(kind) << (kHandleSlotBits + kHandleGenerationBits)) | (generation << kHandleSlotBits) | slot;
}
constexpr int HandleKindOf(KitHandle h) { return h < 0 ? 0 : (h >> (kHandleSlotBits + kHandleGenerationBits)) & 15; }
constexpr int HandleGenerationOf(KitHandle h) { return (h >> kHandleSlotBits) & ((1 << kHandleGenerationBits) - 1); }
constexpr int HandleSlotOf(KitHandle h) { return h & (kHandleMaxSlots - 1); }

// Owns the objects of one handle kind. The lowest free slot is reused first.
template <class T>
class HandleRegistry {
 public:
  explicit HandleRegistry(HandleKind kind) : kind_(kind) {}

  // Stores the object and returns its handle, or -1 when every slot is taken.
  KitHandle Add(T value) {
    int slot = -1;
    for (int i = firstFree_; i < static_cast<int>(slots_.size()); ++i) {
      if (!slots_[i].value) {
        slot = i;
        break;
      }
    }
    if (slot < 0) {
      if (static_cast<int>(slots_.size()) >= kHandleMaxSlots) return kNoHandle;
      slots_.push_back(Slot{});
      slot = static_cast<int>(slots_.size()) - 1;
    }
    Slot& s = slots_[slot];
    s.generation = s.generation % ((1 << kHandleGenerationBits) - 1) + 1;
    s.value.emplace(std::move(value));
    firstFree_ = slot + 1;
    ++liveCount_;
    return MakeHandle(kind_, s.generation, slot);
  }

  T* Get(KitHandle handle) {
    Slot* s = Find(handle);
    return s ? &*s->value : nullptr;
  }
  const T* Get(KitHandle handle) const { return const_cast<HandleRegistry*>(this)->Get(handle); }
  bool IsLive(KitHandle handle) const { return Get(handle) != nullptr; }

  // Destroys the object; false when the handle names nothing.
  bool Release(KitHandle handle) {
    Slot* s = Find(handle);
    if (!s) return false;
    s->value.reset();
    const int slot = HandleSlotOf(handle);
    if (slot < firstFree_) firstFree_ = slot;
    --liveCount_;
    return true;
  }

  void ReleaseAll() {
    for (Slot& s : slots_) s.value.reset();
    firstFree_ = 0;
    liveCount_ = 0;
  }

  int LiveCount() const { return liveCount_; }

  // Calls f(handle, object) for every live object, in slot order.
  template <class F>
  void ForEach(F&& f) {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
      if (slots_[i].value) f(MakeHandle(kind_, slots_[i].generation, i), *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::optional<T> value;
    int generation = 0;
  };

  Slot* Find(KitHandle handle) {
    if (HandleKindOf(handle) != static_cast<int>(kind_)) return nullptr;
    const int slot = HandleSlotOf(handle);
    if (slot >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[slot];
    if (!s.value || s.generation != HandleGenerationOf(handle)) return nullptr;
    return &s;
  }

  HandleKind kind_;
  std::vector<Slot> slots_;
  int firstFree_ = 0;
  int liveCount_ = 0;
};
