#include "objects/play_state_hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "objects/bullet_live_range.h"
#include "objects/bullet_motions.h"
#include "platform/kit_random.h"

namespace {

int MotionIndex(BulletMotion motion) {
  for (int i = 0; i < kBulletMotionCount; ++i) {
    if (kBulletMotions[i].motion == motion) return i;
  }
  return motion == nullptr ? -1 : -2;
}

// The banner widths are left out: they are text measurements of the
// installed fonts, for drawing only. Both hashes fold the same values.
template <typename Hash>
void HashState(Hash& h, const GameState& s) {
  for (std::int64_t v : {std::int64_t{s.difficulty},
                         std::int64_t{s.stageIndex},
                         std::int64_t{s.playerIndex},
                         std::int64_t{s.stageSeed},
                         std::int64_t{s.stageStartScore},
                         std::int64_t{s.score},
                         std::int64_t{s.previousScore},
                         std::int64_t{s.startLives},
                         std::int64_t{s.bombs},
                         std::int64_t{s.continuesUsed},
                         std::int64_t{s.sectionFrame},
                         std::int64_t{s.pointItems},
                         std::int64_t{s.power},
                         std::int64_t{s.attackActive},
                         std::int64_t{s.attackCheckHold},
                         std::int64_t{s.dialogueAutoAdvance},
                         std::int64_t{s.allowDuringSuspend},
                         std::int64_t{s.shotCycleTimer},
                         std::int64_t{s.section},
                         std::int64_t{s.gameOutcome},
                         std::int64_t{s.shotFlag},
                         std::int64_t{s.attackTimeLeft},
                         std::int64_t{s.lifeBarsLeft},
                         std::int64_t{s.spellBonusValid},
                         std::int64_t{s.graze},
                         std::int64_t{s.spellBannerTimer},
                         std::int64_t{s.bombBannerTimer},
                         std::int64_t{s.fullPowerTimer},
                         std::int64_t{s.spellResultTimer},
                         std::int64_t{s.spellResultBonus},
                         std::int64_t{s.spellResultCancel},
                         std::int64_t{s.frameIndex},
                         std::int64_t{s.cheatFlag},
                         std::int64_t{s.sequencePos},
                         std::int64_t{s.barStartPos},
                         std::int64_t{s.padWord},
                         std::int64_t{s.extraWord},
                         std::int64_t{s.zoomHeld},
                         std::int64_t{s.lockHeld},
                         std::int64_t{s.dialogueKeyLatch},
                         std::int64_t{s.freeze},
                         std::int64_t{s.tickCounter},
                         std::int64_t{s.frameStop},
                         std::int64_t{s.dropIndex},
                         std::int64_t{s.dropCounter},
                         std::int64_t{s.hitCounter},
                         std::int64_t{s.forcedSkip},
                         std::int64_t{s.playerOpacity},
                         std::int64_t{s.currentSpellCard}}) {
    h.Int(v);
  }
  h.Float(s.moveSpeedFactor);
  h.Ints(s.bossAttackTime);
  h.Ints(s.midbossAttackTime);
  h.Ints(s.bossAttackLife);
  h.Ints(s.midbossAttackLife);
  h.Ints(s.bossSequence);
  h.Ints(s.midbossSequence);
  for (float f : s.shotDamage) h.Float(f);
  h.Float(s.aimAngle);
  // `bombOrigin` is left out: every bomb writes it at its start before
  // reading it, so what an earlier attempt's bomb left there never counts.
  h.Vec(s.aimDirection);
  h.Vec(s.cameraVector);
  h.Ints(s.decorShown);
  for (float f : s.decorOpacity) h.Float(f);
  for (const DialogueTable* t : {&s.bossDialogue, &s.midbossDialogue}) {
    h.Int(t->line);
    h.Int(t->timer);
    h.Int(t->nameFlag);
    h.Int(t->boxState);
  }
}

// The effect sprites, every field but the image, on or off: a sprite is
// switched on by setting its size alone (the bomb look does so), so an off
// sprite keeps its target, position and velocity for when it is on again.
template <typename Hash>
void HashSprites(Hash& h, const EffectSprite* sprites) {
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    const EffectSprite& s = sprites[i];
    h.Int(s.size);
    h.Int(s.target);
    h.Vec(s.position);
    h.Vec(s.velocity);
  }
}

// ---------------------------------------------------------------------------
// The hash of every record, as builds before the live hash made it.

// Folds 64-bit values into the hash one at a time (a multiply-xorshift mix
// per value; the order of the values matters).
struct Hasher {
  std::uint64_t h = 14695981039346656037ull;
  void Word(std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
  }
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, b + i, 8);
      Word(v);
    }
    for (; i < n; ++i) Word(b[i]);
  }
  void Int(std::int64_t v) { Word(static_cast<std::uint64_t>(v)); }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Int(bits);
  }
  void Vec(Vector3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  template <typename T, std::size_t N>
  void Ints(const T (&a)[N]) {
    for (const T& v : a) Int(v);
  }
};

// The no-direction marker counts only where it is set, so records without
// it hash as they did before the marker existed.
constexpr int kDirectionlessWord = 0x6e6f6469;

// A free record (age below 0) counts by its markers only.
void HashBullet(Hasher& h, const Bullet& b) {
  if (b.age < 0.0f) {
    h.Float(b.age);
    h.Float(b.lifeLimit);
    return;
  }
  h.Int(b.tag);
  for (float f : b.params) h.Float(f);
  h.Float(b.age);
  h.Float(b.lifeLimit);
  h.Float(b.sizeFactor);
  h.Int(b.flagA);
  h.Int(b.flagB);
  h.Vec(b.position);
  h.Vec(b.step);
  h.Vec(b.velocity);
  h.Vec(b.forward);
  h.Vec(b.up);
  h.Int(MotionIndex(b.motion));
  if (b.directionless) h.Int(kDirectionlessWord);
}

void HashActor(Hasher& h, const Actor& a, int index) {
  h.Int(a.role);
  h.Int(a.lockTarget);
  h.Float(a.life);
  h.Int(a.motionCode);
  h.Int(a.behaviourNumber);
  h.Int(a.portraitWidth);
  h.Int(a.kind);
  h.Int(a.variant);
  h.Int(a.dropKind);
  h.Int(a.modelShown);
  // `tilt` is left out: only the model's drawn pitch follows it, and the
  // attempt restart keeps the value the previous attempt left, so a retried
  // stage and its playback differ there while playing the same.
  for (float f : {a.mass, a.radius, a.thrust, a.timer, a.sideBlend, a.forwardBlend}) h.Float(f);
  for (Vector3 v : {a.position, a.velocity, a.acceleration, a.force, a.forward, a.up, a.moveTarget}) h.Vec(v);
  for (float f : a.params) h.Float(f);
  for (int g = 0; g < kGroupCount; ++g) {
    h.Int(a.groupCapacity[g]);
    h.Int(a.groupType[g]);
    h.Int(a.groupPierce[g]);
    h.Float(a.groupRadius[g]);
    h.Float(a.groupDrawScale[g]);
    if (index < 2 && a.groupBullets[g] != nullptr) {
      for (int k = 0; k < a.groupCapacity[g]; ++k) HashBullet(h, a.groupBullets[g][k]);
    }
  }
}

// ---------------------------------------------------------------------------
// The live hash.

// Folds 64-bit words into the hash. Every step (xor the word in, multiply
// by an odd constant, xor the high half down) can be undone, so two inputs
// of the same shape that differ in one word always hash differently.
struct LiveHasher {
  std::uint64_t h = 14695981039346656037ull;
  void Word(std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
  }
  // Whole fields lying next to each other, by their bytes, 8 at a time.
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, b + i, 8);
      Word(v);
    }
    if (i < n) {
      std::uint64_t v = 0;
      std::memcpy(&v, b + i, n - i);
      Word(v);
    }
  }
  void Int(std::int64_t v) { Word(static_cast<std::uint64_t>(v)); }
  static std::uint64_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  }
  void Float(float f) { Word(Bits(f)); }
  void Vec(Vector3 v) {
    Word(Bits(v.x) | Bits(v.y) << 32);
    Word(Bits(v.z));
  }
  template <typename T, std::size_t N>
  void Ints(const T (&a)[N]) {
    for (const T& v : a) Int(v);
  }
};

// The bytes of a record from field offset `from` up to `to`.
template <typename Record>
void Span(LiveHasher& h, const Record& r, std::size_t from, std::size_t to) {
  h.Bytes(reinterpret_cast<const unsigned char*>(&r) + from, to - from);
}

// The spans hashed below hold whole fields with no padding between them.
static_assert(offsetof(Bullet, age) == offsetof(Bullet, params) + sizeof(Bullet::params) &&
              offsetof(Bullet, lifeLimit) == offsetof(Bullet, age) + sizeof(float) &&
              offsetof(Bullet, sizeFactor) == offsetof(Bullet, lifeLimit) + sizeof(float));
static_assert(offsetof(Bullet, step) == offsetof(Bullet, position) + sizeof(Vector3) &&
              offsetof(Bullet, velocity) == offsetof(Bullet, step) + sizeof(Vector3) &&
              offsetof(Bullet, forward) == offsetof(Bullet, velocity) + sizeof(Vector3) &&
              offsetof(Bullet, up) == offsetof(Bullet, forward) + sizeof(Vector3));

// The motion's index in the motion table, remembering the last answer (the
// bullets of a group mostly share their motion).
struct MotionIndexes {
  BulletMotion last = nullptr;
  int lastIndex = -1;
  int Of(BulletMotion motion) {
    if (motion != last) {
      last = motion;
      lastIndex = MotionIndex(motion);
    }
    return lastIndex;
  }
};

// A record any pass may visit (live, or freed with a life limit of 0 or 1,
// which the collision pass still tests): every field but the handle.
void HashBulletInUse(LiveHasher& h, const Bullet& b, MotionIndexes& motions) {
  Span(h, b, offsetof(Bullet, params), offsetof(Bullet, sizeFactor) + sizeof(float));
  Span(h, b, offsetof(Bullet, position), offsetof(Bullet, up) + sizeof(Vector3));
  h.Word(static_cast<std::uint16_t>(b.tag) | std::uint64_t{b.flagA} << 16 | std::uint64_t{b.flagB} << 24 |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(motions.Of(b.motion))) << 32);
  if (b.directionless) h.Word(kDirectionlessWord);
}

// What a free bullet record keeps for its next bullet, or holds while free,
// and play reads:
// - age and life limit, the free markers (scripts free records with other
//   negative ages than the usual one, and a life limit of 0 or 1 brings the
//   record back into the collision pass);
// - velocity, forward and up: a spawn sets the axes only of a model bullet
//   (of a model beam, forward alone) and of a model beam's velocity only x,
//   while the motions read the axes from the first tick on;
// - params, size and blend flags: the Stage 5 time stop revives records by
//   hand without setting them;
// - position (and params): a chained bullet follows its freed leader, and
//   the Phantasm fuse search reads every record of its group;
// - the no-direction marker: a chained bullet takes its leader's.
// Left out: the tag, step and motion, which every spawn and revival sets.
void HashFreeBullet(LiveHasher& h, const Bullet& b) {
  Span(h, b, offsetof(Bullet, params), offsetof(Bullet, sizeFactor) + sizeof(float));
  h.Vec(b.position);
  Span(h, b, offsetof(Bullet, velocity), offsetof(Bullet, up) + sizeof(Vector3));
  h.Word(std::uint64_t{b.flagA} | std::uint64_t{b.flagB} << 8);
  if (b.directionless) h.Word(kDirectionlessWord);
}

// The stage restart puts every record back to the free record a freshly set
// up stage holds: these markers, velocity and axes, a tag of -1 and nothing
// in its step, position, params, size and flags (so a retry and its replay
// start from the same records). A free record that still holds the restart's
// markers and axes (as a rule, one not used since the restart) adds nothing
// to the hash: the places of the records hashed say which ones they were.
constexpr float kRestartMarkers[2] = {kFreedAge, kFreedAge};
constexpr float kRestartAxes[9] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};  // velocity, forward, up
// (Compared bit for bit: -0 or a NaN is not the value the restart gives.)

bool HoldsRestartValues(const Bullet& b) {
  return std::memcmp(&b.age, kRestartMarkers, sizeof kRestartMarkers) == 0 &&
         std::memcmp(&b.velocity, kRestartAxes, sizeof kRestartAxes) == 0;
}

// The first record from `k` on that does not hold the restart's values, or
// `end`.
int SkipRestartRecords(const Bullet* records, int k, int end) {
  while (k < end && HoldsRestartValues(records[k])) ++k;
  return k;
}

// The records of a group from its live end on are free and no pass visits
// them (objects/bullet_live_range.h): they are left out, which keeps the
// cost of a hash to what the groups hold rather than their capacity. A
// record joins them when the tick finds it free at the top of the range. It
// then holds what the hash saw when it was last in use (or free below the
// end), apart from what its last tick wrote before freeing it (its age and
// step, and what its motion wrote into its own record); nothing writes it
// while it stays there, and it leaves only when the spawner (or the time
// stop's revival) fills it, from which frame on it is hashed in full,
// before play reads what it kept.
void HashBulletsOf(LiveHasher& h, const Actor& a) {
  MotionIndexes motions;
  for (int g = 0; g < kGroupCount; ++g) {
    const Bullet* records = a.groupBullets[g];
    if (records == nullptr) continue;
    const int end = GroupLiveEnd(a, g);
    for (int k = SkipRestartRecords(records, 0, end); k < end; k = SkipRestartRecords(records, k + 1, end)) {
      const Bullet& b = records[k];
      // The place of the record, and which of the two forms follows.
      const std::uint64_t place = static_cast<std::uint64_t>(g) << 33 | static_cast<std::uint64_t>(k) << 1;
      if (BulletMayBeVisited(b)) {
        h.Word(place | 1);
        HashBulletInUse(h, b, motions);
      } else {
        h.Word(place);
        HashFreeBullet(h, b);
      }
    }
  }
}

// Packs four 16-bit values into one word.
std::uint64_t Pack16(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  return std::uint64_t{static_cast<std::uint16_t>(a)} | std::uint64_t{static_cast<std::uint16_t>(b)} << 16 |
         std::uint64_t{static_cast<std::uint16_t>(c)} << 32 | std::uint64_t{static_cast<std::uint16_t>(d)} << 48;
}

static_assert(offsetof(Actor, thrust) == offsetof(Actor, mass) + 2 * sizeof(float) &&
              offsetof(Actor, forwardBlend) == offsetof(Actor, sideBlend) + sizeof(float));
static_assert(offsetof(Actor, up) == offsetof(Actor, position) + 5 * sizeof(Vector3));
static_assert(offsetof(Actor, groupDrawScale) + sizeof(Actor::groupDrawScale) - offsetof(Actor, groupCapacity) ==
              3 * sizeof(Actor::groupCapacity) + 2 * sizeof(Actor::groupRadius));

// The group table, from groupCapacity to groupDrawScale; set up once per
// stage, alike in the slots from 2 on (which own no records), so a table
// like the slot before's counts as one word.
void HashGroups(LiveHasher& h, const Actor& a, const Actor* before) {
  const std::size_t from = offsetof(Actor, groupCapacity);
  const std::size_t to = offsetof(Actor, groupDrawScale) + sizeof(Actor::groupDrawScale);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&a);
  if (before != nullptr &&
      std::memcmp(bytes + from, reinterpret_cast<const unsigned char*>(before) + from, to - from) == 0) {
    h.Word(0);
    return;
  }
  h.Word(1);
  Span(h, a, from, to);
}

// The fields a free enemy slot keeps and play reads, and an Actor in use
// adds the rest. An Actor in use (and Actors 0 and 1 always, which are
// updated with no life left) is hashed in full, `tilt` aside (only the
// model's drawn pitch follows it, and the restart keeps what the previous
// attempt left, so a retried stage and its playback differ there while
// playing the same).
// A free slot keeps what no spawn sets: its kind (which the spawners search
// by), motion code, portrait width, mass, radius, thrust, blends, velocity,
// acceleration, force, move target (set only for kind 7), group table and
// whether its model is shown. Of what a spawn sets, play still reads of a
// free slot its position (homing bullets, effect sprites and aimed shots
// follow an Actor whether or not it lives), lock target, forward and up (a
// view that follows an enemy keeps following it after it falls).
// Left out of a free slot: role, variant, drop kind and params, which every
// spawn sets and nothing reads of a free slot; the timer and behaviour
// number, which every spawn sets too (the tick goes on counting the timer of
// a free slot that had a behaviour, but nothing reads it there).
void HashActorRecord(LiveHasher& h, const Actor& a, const Actor* before, bool inUse) {
  h.Float(a.life);
  h.Word(Pack16(a.kind, a.motionCode, a.lockTarget, a.modelShown));
  h.Int(a.portraitWidth);
  Span(h, a, offsetof(Actor, mass), offsetof(Actor, thrust) + sizeof(float));
  Span(h, a, offsetof(Actor, sideBlend), offsetof(Actor, forwardBlend) + sizeof(float));
  Span(h, a, offsetof(Actor, position), offsetof(Actor, up) + sizeof(Vector3));
  h.Vec(a.moveTarget);
  HashGroups(h, a, before);
  if (!inUse) return;
  h.Word(Pack16(a.role, a.variant, a.dropKind, a.behaviourNumber));
  h.Float(a.timer);
  h.Bytes(a.params, sizeof a.params);
}

}  // namespace

std::uint64_t HashPlayState(const GameState& state, const Actor* actors, const EffectSprite* sprites) {
  LiveHasher h;
  HashState(h, state);
  for (int i = 0; i < kActorCount; ++i) {
    // The life decides the form that follows it.
    HashActorRecord(h, actors[i], i > 0 ? &actors[i - 1] : nullptr, i < 2 || IsActorLive(actors[i]));
  }
  for (int i = 0; i < 2; ++i) HashBulletsOf(h, actors[i]);
  HashSprites(h, sprites);
  // The generator's position: its state words and read index (the draw
  // count since the process started would differ between two runs).
  const RandomSnapshot random = SaveRandomState();
  h.Bytes(random.state, sizeof random.state);
  h.Int(random.readIndex);
  return h.h;
}

std::uint64_t HashPlayStateEveryRecord(const GameState& state, const Actor* actors, const EffectSprite* sprites) {
  Hasher h;
  HashState(h, state);
  for (int i = 0; i < kActorCount; ++i) HashActor(h, actors[i], i);
  HashSprites(h, sprites);
  const RandomSnapshot random = SaveRandomState();
  h.Bytes(random.state, sizeof random.state);
  h.Int(random.readIndex);
  return h.h;
}
