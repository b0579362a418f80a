// One boss or midboss attack of a whole stage, watched frame by frame for bullets that
// stand where they were spawned: how many the frame's DrawList shows, how
// many directionless bullets Actor 1 holds, the random draws made and a
// hash of the bullet records in use apart from their no-direction marker.
// A copy of the run, forked at the attack's start, clears the markers right
// after each controller step (before anything reads them) and so plays the
// attack as it was before bullets were marked, for comparison.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "objects/bullets.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "stage/stage_run.h"

// The most frames a watch plays.
constexpr int kWatchFrames = 40000;

struct AttackCounts {
  int frames = 0;             // frames of the attack
  std::uint64_t draws = 0;    // random draws from the stage's first frame to the attack's last
  int standingListed = 0;     // on the attack's last frame
  int maxStandingListed = 0;  // the most on one frame
  int marked = 0;             // live directionless bullets of Actor 1 on the attack's last frame
  int maxMarked = 0;
};

struct AttackWatch : AttackCounts {
  std::vector<std::uint64_t> recordHashes;  // per attack frame, Actors 0 and 1
};

// A boss bullet that stands where it was spawned: listed for itself, aged
// at least one tick (so a step has been applied since its spawn), and either
// with no velocity and no step, or a model beam whose step turns it (its x
// is an angle) about an axis with no length, which cannot move it. No
// bullet of the watched attacks is meant to stop.
inline bool StandsSinceSpawn(const Actor* actors, const DrawListEntry& e) {
  if (e.owner != 1 || e.kind < 0 || e.extra != 0) return false;
  const Bullet& b = *static_cast<const Bullet*>(e.record);
  if (!(b.age >= 1.0f)) return false;
  if (actors[1].groupType[e.kind] == kGroupModelBeams) {
    const Vector3 axis{b.params[3], b.params[4], b.params[5]};
    return b.step.x != 0.0f && LengthSquared3(axis) < kZeroLengthSquared;
  }
  const Vector3 zero{0.0f, 0.0f, 0.0f};
  return b.step == zero && b.velocity == zero;
}

// The boss's records whose markers the second run clears: in each group,
// those below the highest live end (GroupLiveEnd) seen so far. Every fill
// takes its record into the walked range, which only the tick's bullet pass
// narrows again (objects/bullet_live_range.h), and the ends are read right
// after the controller and at each frame's end; so a record above them has
// been filled since the stage was set up only if that pass both filled and
// freed it (a bullet of one tick, never seen). The others keep the clear
// marker of the set-up, and clearing them would cost the groups' capacities
// (tens of thousands of records) on every frame.
struct BossRecordsUsed {
  int end[kGroupCount] = {};
  void See(const Actor& boss) {
    for (int g = 0; g < kGroupCount; ++g) end[g] = std::max(end[g], GroupLiveEnd(boss, g));
  }
  void ClearMarkers(Actor& boss) const {
    for (int g = 0; g < kGroupCount; ++g) {
      for (int r = 0; r < end[g]; ++r) boss.groupBullets[g][r].directionless = 0;
    }
  }
};

// Folds a 64-bit word into the hash; each step can be undone, so two inputs
// of one shape that differ in one word hash differently.
inline void MixWord(std::uint64_t& h, std::uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 32;
}

// `Size` bytes of adjacent fields from `first` on, eight at a time.
template <std::size_t Size>
void MixWords(std::uint64_t& h, const void* first) {
  const auto* p = static_cast<const unsigned char*>(first);
  for (std::size_t i = 0; i < Size; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, i + 8 <= Size ? 8 : Size - i);
    MixWord(h, w);
  }
}

// Every play field of a record but the marker.
inline std::uint64_t HashRecordButMarker(const Bullet& b) {
  std::uint64_t h = 0;
  MixWords<sizeof b.params + 3 * sizeof(float)>(h, b.params);  // params, age, life limit, size
  MixWords<5 * sizeof(Vector3)>(h, &b.position);
  MixWord(h, static_cast<std::uint16_t>(b.tag) | std::uint64_t{b.flagA} << 16 | std::uint64_t{b.flagB} << 24);
  MixWord(h, reinterpret_cast<std::uintptr_t>(b.motion));
  return h;
}

// The records of the walked ranges (GroupLiveEnd) of Actors 0 and 1, with
// their places. A record above a range is free, and nothing writes it until
// a fill takes it back in (objects/bullet_live_range.h): what it holds was
// hashed while the range held it, but for what the tick that freed it wrote.
inline std::uint64_t HashRecordsButMarker(const Actor* actors) {
  std::uint64_t h = 1469598103934665603ull;
  for (int a = 0; a < 2; ++a) {
    for (int g = 0; g < kGroupCount; ++g) {
      const Bullet* records = actors[a].groupBullets[g];
      const int end = GroupLiveEnd(actors[a], g);
      MixWord(h, static_cast<std::uint64_t>(a) << 48 | static_cast<std::uint64_t>(g) << 32 |
                     static_cast<std::uint32_t>(end));
      // Each record's words are mixed on their own, so the records' chains
      // of multiplies overlap.
      for (int r = 0; r < end; ++r) MixWord(h, HashRecordButMarker(records[r]));
    }
  }
  return h;
}

// Live directionless bullets of the boss.
inline int CountMarked(Actor& boss) {
  int marked = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    ForEachLiveBullet(boss, g, [&](const Bullet& b, int) { marked += b.directionless ? 1 : 0; });
  }
  return marked;
}

// The forked copy's watch, in memory it shares with the test's process.
struct CopiedWatch {
  AttackCounts counts;
  int hashCount;
  std::uint64_t recordHashes[kWatchFrames];
};
class SharedCopiedWatch {
 public:
  SharedCopiedWatch()
      : at_(mmap(nullptr, sizeof(CopiedWatch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {}
  ~SharedCopiedWatch() {
    if (at_ != MAP_FAILED) munmap(at_, sizeof(CopiedWatch));
  }
  SharedCopiedWatch(const SharedCopiedWatch&) = delete;
  SharedCopiedWatch& operator=(const SharedCopiedWatch&) = delete;
  CopiedWatch* get() const { return at_ == MAP_FAILED ? nullptr : static_cast<CopiedWatch*>(at_); }

 private:
  void* at_;
};

// An attack watched as it plays, and as it plays with the markers cleared.
struct AttackWatches {
  AttackWatch watched;
  AttackWatch unmarked;
};

// Plays the stage from its first frame to the end of attack `slot` of the
// fight in `section` (kSectionMidboss or kSectionBoss; its first run),
// watching the attack's frames. With `unmarkedToo`, the process forks right
// after the controller step of the attack's first frame: the copy plays the
// attack on with the markers cleared (they are cleared there first) and
// leaves its watch in shared memory, so the frames before the attack are
// played once for both. The test's process keeps the marked run.
template <typename Prepare>
AttackWatches WatchAttacks(int stage, int difficulty, int playerIndex, int section, int slot, bool unmarkedToo,
                           Prepare&& prepare) {
  StageRun run(stage, playerIndex, difficulty);
  UseStagePoolSizes(run);
  prepare(run);
  AttackWatch out;
  const std::uint64_t startDraws = RandomDrawCount();
  GameState& s = run.state();
  Actor* actors = run.actors();
  Actor& boss = run.boss();
  BossRecordsUsed used;
  std::optional<SharedCopiedWatch> shared;
  pid_t copy = -1;            // in the test's process: the copy playing unmarked
  bool clearMarkers = false;  // true in the copy
  int markedAtFork = 0;
  auto inAttack = [&] { return s.section == section && boss.role == slot; };
  for (int frame = 0; frame < kWatchFrames && s.gameOutcome != kOutcomeCleared; ++frame) {
    const bool wasIn = inAttack();
    bool listedWhole = false;
    PlayWholeFrame(run, [&] {
      if (unmarkedToo && !wasIn && inAttack() && !shared) {
        markedAtFork = CountMarked(boss);
        shared.emplace();
        std::fflush(nullptr);
        if (shared->get() != nullptr) copy = fork();
        clearMarkers = copy == 0;
      }
      if (clearMarkers) {
        used.See(boss);
        used.ClearMarkers(boss);
      }
      // Only the attack's frames are read from the DrawList; the frames
      // before it list the player's entries alone, which is quicker and
      // plays the same. The controller step has just set the section and
      // the attack.
      listedWhole = wasIn || inAttack();
      return listedWhole ? DrawListing::kWhole : DrawListing::kPlayerOnly;
    });
    if (clearMarkers) used.See(boss);
    if (!inAttack()) {
      if (wasIn) break;
      continue;
    }
    if (!listedWhole) ADD_FAILURE() << "the attack began after the controller step; its first frame was listed in part";
    ++out.frames;
    out.draws = RandomDrawCount() - startDraws;
    out.standingListed = 0;
    const DrawList& list = *run.stage.drawList;
    for (int e = 0; e < list.count; ++e) out.standingListed += StandsSinceSpawn(actors, list.entries[e]) ? 1 : 0;
    out.marked = CountMarked(boss);
    if (out.standingListed > out.maxStandingListed) out.maxStandingListed = out.standingListed;
    if (out.marked > out.maxMarked) out.maxMarked = out.marked;
    out.recordHashes.push_back(HashRecordsButMarker(actors));
  }
  if (clearMarkers) {
    // The copy ends here, past no test's teardown.
    CopiedWatch& to = *shared->get();
    to.counts = out;
    to.hashCount = static_cast<int>(out.recordHashes.size());
    std::copy(out.recordHashes.begin(), out.recordHashes.end(), to.recordHashes);
    _exit(0);
  }
  AttackWatches both;
  both.watched = std::move(out);
  if (!unmarkedToo) return both;
  int status = 0;
  if (copy < 0 || waitpid(copy, &status, 0) != copy || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the attack was never reached, or its unmarked copy could not run";
    return both;
  }
  const CopiedWatch& from = *shared->get();
  static_cast<AttackCounts&>(both.unmarked) = from.counts;
  both.unmarked.recordHashes.assign(from.recordHashes, from.recordHashes + from.hashCount);
  // The copy clears the markers from the attack's start on, which plays it
  // as it was before bullets were marked only if no earlier one is alive.
  EXPECT_EQ(0, markedAtFork) << "directionless bullets alive when the attack began";
  return both;
}

template <typename Prepare>
AttackWatch WatchAttack(int stage, int difficulty, int playerIndex, int section, int slot, Prepare&& prepare) {
  return WatchAttacks(stage, difficulty, playerIndex, section, slot, false, prepare).watched;
}

template <typename Prepare>
AttackWatches WatchBossAttackBothWays(int stage, int difficulty, int playerIndex, int slot, Prepare&& prepare) {
  return WatchAttacks(stage, difficulty, playerIndex, kSectionBoss, slot, true, prepare);
}

template <typename Prepare>
AttackWatch WatchBossAttack(int stage, int difficulty, int playerIndex, int slot, Prepare&& prepare) {
  return WatchAttack(stage, difficulty, playerIndex, kSectionBoss, slot, prepare);
}
