// The DrawList: what one frame draws of the world (Actors, bullets, effect
// sprites and wall sprites), filled by the actor update in the frame's order
// and sorted far to near before the frame is drawn. A frame whose drawing no
// one observes holds the player's entries only, unsorted (actor_update.h).
#pragma once

#include <cstdint>

#include "platform/kit_types.h"

inline constexpr int kDrawListCapacity = 7000;

// Values of DrawListEntry::kind and ::extra with a meaning of their own.
inline constexpr int kDrawKindActor = -1;
inline constexpr int kDrawKindEffectSprite = -2;
inline constexpr int kDrawOwnerWallSprite = -10;
inline constexpr int kDrawExtraChainLink = -12;

struct DrawListEntry {
  // The record drawn. Every drawn record starts with its handle, so this is
  // also the address of the handle: an Actor, a Bullet, an EffectSprite, or
  // the GameState's stageModels entry 4 (an image) for wall sprites.
  const void* record;
  float depth;       // distance along the camera's view axis
  int owner;         // Actor index; 1 for EffectSprites; -10 for wall sprites
  int kind;          // -1 Actor, -2 EffectSprite, 0..39 bullet group, 5..29 wall decor entry
  int index;         // bullet record or EffectSprite index
  Vector3 position;  // beam segments and chain links: the point drawn
  int extra;         // bullets: 0 itself, 1..n beam segment, -12 chain link; walls: level 0..5
};

struct DrawList {
  int count;
  DrawListEntry entries[kDrawListCapacity];
  // The drawing order, as indexes into entries: the order of appending until
  // the list is sorted, far to near after. The entries themselves never move.
  std::uint16_t order[kDrawListCapacity];
};
static_assert(kDrawListCapacity <= 65536, "DrawList::order holds 16-bit indexes");

// Appends an entry (last in the drawing order); an entry whose depth is not
// finite, or one that finds the list full, is dropped. Returns whether it was
// added.
bool AppendDrawListEntry(DrawList& list, const DrawListEntry& entry);

// The DrawList order: 0 for equal depths, -1 when a is deeper, 1 otherwise.
int CompareDrawEntries(const DrawListEntry& a, const DrawListEntry& b);
// Sorts the DrawList far to near: fills its drawing order, equal depths in
// the order of their entries; the entries stay where they are.
void SortDrawList(DrawList& list);
