// The bullet part of the actor update: applies each live bullet's step,
// orients it and, when there is a DrawList to fill, lists it (with its chain
// link or beam segments) there.
#include <cmath>

#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/actor_update.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

bool IsZero(Vector3 a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }

struct GroupView {
  int slot;
  int group;
  int type;
  bool phantasmGroup19;  // Actor 1's group 19 in the Phantasm stage: spins
  bool phantasmGroup20;  // Actor 1's group 20 in the Phantasm stage: always listed
};

void StepBullet(Bullet& b, const GroupView& g) {
  if (g.type == kGroupModelBeams) {
    if (b.step.x != 0.0f) {
      const Vector3 c{b.params[0], b.params[1], b.params[2]};
      const Vector3 axis{b.params[3], b.params[4], b.params[5]};
      // A turn about an axis with no length leaves the beam where it is (the
      // rotation is the identity), but it goes nowhere from here on, as an
      // unguarded normalisation would have sent it off (play_records.h).
      if (!(LengthSquared3(axis) >= kZeroLengthSquared)) b.directionless = 1;
      b.position = c + TransformDirection(b.position - c, RotationAboutAxis(axis, b.step.x));
    }
  } else {
    const Vector3 step = g.slot == 1 ? b.step * gMotionScale : b.step;
    b.position = b.position + step;
  }
  if (g.type == kGroupModelBeams || g.type == kGroupModels) PlaceModel(b.handle, b.position);
}

void OrientBullet(Bullet& b, const GroupView& g, const ViewAxis& view) {
  if (g.type == kGroupModelBeams) {
    const Vector3 c{b.params[0], b.params[1], b.params[2]};
    b.forward = Normalize3(b.position - c);
    const Vector3 toBullet = Normalize3(b.position - view.eye);
    b.up = TransformDirection(b.forward, RotationAboutAxis(Cross3(toBullet, b.forward), kPi / 2.0f));
    OrientModelByAxes(b.handle, b.forward, b.up, 0.0f);  // the beam turns its face toward the camera
    return;
  }
  if (g.type == kGroupImageBeams) {
    b.forward = Normalize3(b.position - Vector3{b.params[0], b.params[1], b.params[2]});
    return;
  }
  const bool model = g.type == kGroupModels;
  if (b.motion == &MotionSetZSpeedAtAge || b.motion == &MotionSpiral) return;
  if (b.motion == &MotionFallAndBounce) {
    // The bullet tumbles; its stored axes stay.
    if (model) {
      const Matrix4 r = RotationAboutAxis(Cross3(b.up, b.forward), b.age * kPi / 36.0f);
      OrientModelByAxes(b.handle, -TransformDirection(b.forward, r), TransformDirection(b.up, r), 0.0f);
    }
    return;
  }
  if (g.phantasmGroup19) {
    if (model) OrientModelByAxes(b.handle, -b.forward, b.up, b.age * kPi / 36.0f);
    return;
  }
  if (g.phantasmGroup20) {
    if (model) OrientModelByAxes(b.handle, -b.forward, b.up, 0.0f);
    return;
  }
  if (IsZero(b.step)) return;
  OrientAlongStep(b);
  if (model) OrientModelByAxes(b.handle, -b.forward, b.up, 0.0f);
}

// Appends and answers the index of the entry, or -1 when it was dropped.
int Append(DrawList& list, const DrawListEntry& e) { return AppendDrawListEntry(list, e) ? list.count - 1 : -1; }

void ListBeamSegments(const Actor& owner, const Bullet& b, const GroupView& g, int index, float depth, DrawList& list,
                      const ViewAxis& view) {
  const float drawScale = owner.groupDrawScale[g.group];
  const float L = drawScale > 1.0f ? drawScale : 400.0f;
  const float segments = 4.0f * L / owner.groupRadius[g.group];
  // A radius of 0 (or less) would ask for endless segments; the list bounds them.
  int n = 0;
  if (segments >= static_cast<float>(kDrawListCapacity)) {
    n = kDrawListCapacity;
  } else if (segments >= 1.0f) {
    n = static_cast<int>(segments);
  }
  const float depthEnd = ViewDepth(view, b.position + Normalize3(b.forward) * L);
  for (int k = 0; k < n && list.count < kDrawListCapacity; ++k) {
    const float fk = static_cast<float>(k);
    const float nf = static_cast<float>(n);
    Append(list, DrawListEntry{&b, depth + fk * (depthEnd - depth) / nf, g.slot, g.group, index,
                               b.position + b.forward * (L * fk / nf), k + 1});
  }
}

void ListBullet(Actor* actors, const Bullet& b, const GroupView& g, int index, DrawList& list, const ViewAxis& view) {
  if (b.directionless) return;  // never seen (play_records.h)
  const bool chained = b.motion == &MotionFollowPrevious;
  const bool alwaysListed =
      g.type == kGroupModelBeams || b.motion == &MotionSetZSpeedAtAge || chained || g.phantasmGroup20;
  const float depth = ViewDepth(view, b.position);
  if (!alwaysListed && !BulletInViewConeAtDepth(view, b.position, depth)) return;
  const float ownDepth = (g.phantasmGroup20 && index <= 1) ? 1000.0f : depth;  // drawn behind everything
  int last = Append(list, DrawListEntry{&b, ownDepth, g.slot, g.group, index, kZero, 0});
  if (chained) {
    // The link is drawn toward any record of the group it names, even a
    // freed leader (which keeps its last position); a reference outside the
    // group draws no link.
    const Bullet* leader = FindBulletByStoredRef(actors, static_cast<float>(g.slot), b.params[4], b.params[5]);
    if (leader) {
      const Vector3 mid = (b.position + leader->position) * 0.5f;
      const int link =
          Append(list, DrawListEntry{&b, ViewDepth(view, mid), g.slot, g.group, index, mid, kDrawExtraChainLink});
      if (link >= 0) last = link;
    }
  }
  if (g.type == kGroupImageBeams) {
    if (last >= 0) {
      list.entries[last].position = b.position;
      list.entries[last].extra = 0;
    }
    ListBeamSegments(actors[g.slot], b, g, index, depth, list, view);
  }
}

}  // namespace

void actor_update_detail::UpdateBulletsOf(const GameState& state, Actor* actors, int slot, DrawList* drawList,
                                          const ViewAxis& view) {
  Actor& owner = actors[slot];
  const bool steps = !state.freeze && !state.frameStop;
  const bool phantasmBoss = slot == 1 && state.stageIndex == kPhantasmStage;
  for (int group = 0; group < kGroupCount; ++group) {
    Bullet* records = owner.groupBullets[group];
    const int capacity = owner.groupCapacity[group];
    if (!records || capacity <= 0) continue;
    const GroupView g{slot, group, owner.groupType[group], phantasmBoss && group == 19, phantasmBoss && group == 20};
    ForEachLiveBullet(owner, group, [&](Bullet& b, int i) {
      if (steps) StepBullet(b, g);
      OrientBullet(b, g, view);
      if (drawList) ListBullet(actors, b, g, i, *drawList, view);
    });
  }
}
