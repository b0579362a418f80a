// One boss attack of a whole stage, watched frame by frame for bullets that
// stand where they were spawned: how many the frame's DrawList shows, how
// many directionless bullets Actor 1 holds, the random draws made and a
// hash of every bullet record apart from its no-direction marker. A second
// run that clears the markers right after each controller step (before
// anything reads them) plays the attack as it was before bullets were
// marked, for comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit_random.h"
#include "stage/stage_run.h"

struct AttackWatch {
  int frames = 0;             // frames of the attack
  std::uint64_t draws = 0;    // random draws from the stage's first frame to the attack's last
  int standingListed = 0;     // on the attack's last frame
  int maxStandingListed = 0;  // the most on one frame
  int marked = 0;             // live directionless bullets of Actor 1 on the attack's last frame
  int maxMarked = 0;
  std::vector<std::uint64_t> recordHashes;  // per attack frame, Actors 0 and 1
};

// A boss bullet that stands where it was spawned: listed for itself, aged
// at least one tick (so a step has been applied since its spawn), with no
// velocity and no step. No bullet of the watched attacks is meant to stop.
inline bool StandsSinceSpawn(const DrawListEntry& e) {
  if (e.owner != 1 || e.kind < 0 || e.extra != 0) return false;
  const Bullet& b = *static_cast<const Bullet*>(e.record);
  const Vector3 zero{0.0f, 0.0f, 0.0f};
  return b.age >= 1.0f && b.step == zero && b.velocity == zero;
}

// Every play field of every record of Actors 0 and 1 but the marker.
inline std::uint64_t HashRecordsButMarker(const Actor* actors) {
  std::uint64_t h = 1469598103934665603ull;
  for (int a = 0; a < 2; ++a) {
    for (int g = 0; g < kGroupCount; ++g) {
      for (int r = 0; r < actors[a].groupCapacity[g]; ++r) {
        const Bullet& b = actors[a].groupBullets[g][r];
        MixBytes(h, &b.tag, sizeof b.tag);
        MixBytes(h, b.params, sizeof b.params);
        MixBytes(h, &b.age, 3 * sizeof(float));  // age, life limit, size
        MixBytes(h, &b.flagA, 2);                // both blending flags
        MixBytes(h, &b.position, 5 * sizeof(Vector3));
        MixBytes(h, &b.motion, sizeof b.motion);
      }
    }
  }
  return h;
}

// Plays the stage from its first frame to the end of the boss's attack
// `slot` (its first run), watching the attack's frames.
template <typename Prepare>
AttackWatch WatchBossAttack(int stage, int difficulty, int playerIndex, int slot, bool clearMarkers,
                            Prepare&& prepare) {
  StageRun run(stage, playerIndex, difficulty);
  UseStagePoolSizes(run);
  prepare(run);
  AttackWatch out;
  const std::uint64_t startDraws = RandomDrawCount();
  GameState& s = run.state();
  Actor* actors = run.actors();
  auto inAttack = [&] { return s.section == kSectionBoss && run.boss().role == slot; };
  for (int frame = 0; frame < 40000 && s.gameOutcome != kOutcomeCleared; ++frame) {
    const bool wasIn = inAttack();
    PlayWholeFrame(run, [&] {
      if (!clearMarkers) return;
      for (int g = 0; g < kGroupCount; ++g) {
        for (int r = 0; r < run.boss().groupCapacity[g]; ++r) run.boss().groupBullets[g][r].directionless = 0;
      }
    });
    if (!inAttack()) {
      if (wasIn) break;
      continue;
    }
    ++out.frames;
    out.draws = RandomDrawCount() - startDraws;
    out.standingListed = 0;
    const DrawList& list = *run.stage.drawList;
    for (int e = 0; e < list.count; ++e) out.standingListed += StandsSinceSpawn(list.entries[e]) ? 1 : 0;
    out.marked = 0;
    for (int g = 0; g < kGroupCount; ++g) {
      for (int r = 0; r < run.boss().groupCapacity[g]; ++r) {
        const Bullet& b = run.boss().groupBullets[g][r];
        if (IsBulletLive(b) && b.directionless) ++out.marked;
      }
    }
    if (out.standingListed > out.maxStandingListed) out.maxStandingListed = out.standingListed;
    if (out.marked > out.maxMarked) out.maxMarked = out.marked;
    out.recordHashes.push_back(HashRecordsButMarker(actors));
  }
  return out;
}
