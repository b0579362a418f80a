/*
 * Tests how ActorUpdate moves Actors, bullets, effect sprites and the camera, and how it rebuilds
 * the DrawList. Each test builds an Arena, plants live records in its pools, and runs either
 * Update alone or Tick, which is the bullet pass followed by the update. It then checks record
 * fields and the list's entries, filtered by kind and kept in list order. The tests also pin down
 * the view-cone rule, depth as distance along the view axis, beam and chain-link entries, the list
 * capacity, and the freeze and frameStop modes. The globals gMotionScale and gGravityDown are set
 * for a single update and restored right after it.
 */
#include "objects/actor_update.h"

#include <gtest/gtest.h>

#include <cmath>

#include "objects/arena.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/test_support.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"

namespace {

// A quarter turn: it rotates a model beam's bullet and the vector passed to RotateAboutAxis.
constexpr float kHalfPi = kPi / 2.0f;

// Camera at (0, 0, 200) looking at the origin: depth = 200 - z on the axis.
Arena ViewArena() {
  Arena arena;
  arena.camera.eye = Vector3{0, 0, 200};
  arena.camera.lookAt = Vector3{0, 0, 0};
  // The player at z 150 lies between the eye and the origin, so its own Actor entry is in the cone
  // at depth 50.
  arena.actors[0].position = Vector3{0, 0, 150};
  return arena;
}

// Makes a pool record live: age 1 passes the age < 0 skip in RunMotions, and kUnlimitedLife keeps
// it from expiring. MotionConstant is the default motion, and the reference is returned so callers
// can set step, params and the like.
Bullet& Live(Arena& arena, int actor, int group, int index, Vector3 position, BulletMotion motion = &MotionConstant) {
  Bullet& b = arena.At(actor, group, index);
  b.age = 1.0f;
  b.lifeLimit = kUnlimitedLife;
  b.position = position;
  b.motion = motion;
  return b;
}

// Entries of one kind (bullet group, -1 Actor, -2 sprite) in list order.
std::vector<DrawListEntry> EntriesOfKind(const DrawList& list, int kind) {
  std::vector<DrawListEntry> out;
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i].kind == kind) out.push_back(list.entries[i]);
  }
  return out;
}

// The camera looks along +z from the origin, so z is the depth and x or y is the lateral offset.
// The cases pin a 60-degree half-angle, a near depth of 2 that is itself excluded, and an extra 12
// units of lateral margin.
TEST(ViewConeTest, Table) {
  CameraRecord camera{};
  camera.eye = Vector3{0, 0, 0};
  camera.lookAt = Vector3{0, 0, 10};
  const ViewAxis view = ViewAxisOf(camera);
  // tan 60 is about 1.732, so the 60-degree line is 173.2 units off the axis at depth 100, and the
  // edge is at 185.2.
  const float tan60 = std::tan(kPi / 3.0f);
  const struct {
    const char* name;
    Vector3 p;
    bool in;
  } cases[] = {
      {"ahead", {0, 0, 100}, true},
      {"too near", {0, 0, 1.5f}, false},
      {"behind", {0, 0, -50}, false},
      {"55 degrees", {std::tan(55.0f * kPi / 180.0f) * 100.0f, 0, 100}, true},
      {"70 degrees", {std::tan(70.0f * kPi / 180.0f) * 100.0f, 0, 100}, false},
      {"inside the margin", {(tan60 + 0.1f) * 100.0f, 0, 100}, true},
      {"outside the margin", {(tan60 + 0.15f) * 100.0f, 0, 100}, false},
      // The edge lies 12 units beyond the 60-degree line: 173.2 + 12 at
      // depth 100, 5.196 + 12 at depth 3.
      {"just inside the edge", {185.1f, 0, 100}, true},
      {"just outside the edge", {185.3f, 0, 100}, false},
      {"edge near the eye, inside", {0, 17.1f, 3}, true},
      {"edge near the eye, outside", {0, 17.3f, 3}, false},
      {"at the near depth", {0, 0, 2}, false},
      {"just past the near depth", {0, 0, 2.001f}, true},
      {"on the axis far away", {0, 0, 1.0e6f}, true},
      {"off the axis far away", {0, 1.0e6f, 1.0e5f}, false},
      {"infinitely far ahead", {0, 0, INFINITY}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in, BulletInViewCone(view, c.p)) << c.name;
  // A camera without a view axis sees nothing.
  camera.lookAt = camera.eye;
  // With eye equal to lookAt there is no viewing direction, and even a point straight ahead is
  // rejected.
  EXPECT_FALSE(BulletInViewCone(ViewAxisOf(camera), Vector3{0, 0, 100}));
}

// Depth is 200 - z here, so bullet 0 at the origin gets 200. Bullet 1 at z 300 is behind the eye
// and dropped. Bullet 2 sits at the same spot but is listed at depth -100 because of its motion.
TEST(ActorUpdateTest, ListsBulletsInTheCone) {
  Arena arena = ViewArena();
  // Index 3 stays free and must not appear.
  arena.SetGroup(1, 7, 4);
  Live(arena, 1, 7, 0, {0, 0, 0});
  Live(arena, 1, 7, 1, {0, 0, 300});                         // behind the eye
  Live(arena, 1, 7, 2, {0, 0, 300}, &MotionSetZSpeedAtAge);  // always listed
  arena.Update();
  const auto entries = EntriesOfKind(*arena.drawList, 7);
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(&arena.At(1, 7, 0), entries[0].record);
  EXPECT_FLOAT_EQ(200.0f, entries[0].depth);
  EXPECT_EQ(1, entries[0].owner);
  EXPECT_EQ(0, entries[0].index);
  // A plain bullet's extra is 0; beam segments and chain links use other values.
  EXPECT_EQ(0, entries[0].extra);
  ExpectNear3(Vector3{0, 0, 0}, entries[0].position);
  EXPECT_EQ(2, entries[1].index);
  EXPECT_FLOAT_EQ(-100.0f, entries[1].depth);
}

// Sprite 0 is given a size so it would be listed if room remained. Its absence shows that sprites
// come after the bullets and are the first to be dropped.
TEST(ActorUpdateTest, DrawListHoldsAtMost7000Entries) {
  Arena arena = ViewArena();
  arena.SetGroup(0, 0, 8000);
  for (int i = 0; i < 8000; ++i) Live(arena, 0, 0, i, {0, 0, 0});
  arena.sprites[0].size = 4;
  arena.Update();
  // Slot 0 holds the player's Actor, so only 6999 bullets fit: indices 0 through 6998.
  EXPECT_EQ(kDrawListCapacity, arena.drawList->count);
  // The player's own entry came first, then its first 6999 bullets.
  EXPECT_EQ(6998, arena.drawList->entries[kDrawListCapacity - 1].index);
  EXPECT_TRUE(EntriesOfKind(*arena.drawList, kDrawKindEffectSprite).empty());
}

// Listing for the player only gives exactly the whole list's player entries
// (its Actor, its bullets and its defeat flashes, group 10, which play reads
// back from the list), in the same order and dropped alike when the list
// fills; nothing of the boss, the enemies or the sprites; the same update.
TEST(ActorUpdateTest, PlayerOnlyListingHoldsTheWholeListsPlayerEntries) {
  // In "full", group 4 alone exceeds the capacity once the player's Actor entry is counted. That
  // leaves the flashes, the boss, the enemy and the sprite without room.
  const struct {
    const char* name;
    int playerItems;      // live player bullets of group 4 listed ahead of the flashes
    int flashesExpected;  // defeat flash entries the whole list keeps
  } cases[] = {{"room", 5, 2}, {"full", kDrawListCapacity, 0}};
  for (const auto& c : cases) {
    // Two identical arenas, one listed whole and one player-only, so their player entries can be
    // compared one by one.
    Arena lists[2] = {ViewArena(), ViewArena()};
    for (Arena& a : lists) {
      a.SetGroup(0, 4, c.playerItems);
      for (int i = 0; i < c.playerItems; ++i) Live(a, 0, 4, i, {0, 0, 10});
      // Group 10 uses the model type; the header comment calls these the defeat flashes.
      a.SetGroup(0, 10, 2, kGroupModels);
      Live(a, 0, 10, 0, {0, 5, 0});
      Live(a, 0, 10, 1, {5, 0, 0});
      a.SetGroup(1, 7, 2);
      // A boss bullet with step +z 1, used to check that player-only listing still moves other
      // owners' bullets.
      Live(a, 1, 7, 0, {0, 0, 0}).step = Vector3{0, 0, 1};
      // Actor 2 becomes a live enemy of kind 3 at depth 180, which is listed in the whole list
      // when room allows.
      a.actors[2].life = 5.0f;
      a.actors[2].kind = 3;
      a.actors[2].position = Vector3{0, 0, 20};
      a.sprites[0].size = 4;
    }
    lists[0].actors[1].life = 10.0f;
    lists[1].actors[1].life = 10.0f;
    // ActorUpdate is called directly because Arena::Update always passes kWhole.
    ActorUpdate(*lists[0].state, lists[0].sprites, lists[0].actors.data(), *lists[0].drawList, DrawListing::kWhole,
                lists[0].camera, &lists[0].sounds);
    ActorUpdate(*lists[1].state, lists[1].sprites, lists[1].actors.data(), *lists[1].drawList, DrawListing::kPlayerOnly,
                lists[1].camera, &lists[1].sounds);
    const DrawList& whole = *lists[0].drawList;
    const DrawList& player = *lists[1].drawList;
    std::vector<DrawListEntry> wholePlayer;
    bool othersListed = false;
    for (int i = 0; i < whole.count; ++i) {
      // Sprites are excluded even at owner 0, since sprite entries carry a different owner (the
      // EffectSprites test sees owner 1).
      if (whole.entries[i].owner == 0 && whole.entries[i].kind != kDrawKindEffectSprite) {
        wholePlayer.push_back(whole.entries[i]);
      } else {
        othersListed = true;
      }
    }
    EXPECT_EQ(c.flashesExpected, static_cast<int>(EntriesOfKind(whole, 10).size())) << c.name;
    // Only with room left can the whole list hold any entries that are not the player's.
    if (c.flashesExpected > 0) {
      EXPECT_TRUE(othersListed) << c.name;
    }
    ASSERT_EQ(wholePlayer.size(), static_cast<std::size_t>(player.count)) << c.name;
    for (int i = 0; i < player.count; ++i) {
      const DrawListEntry& a = wholePlayer[static_cast<std::size_t>(i)];
      const DrawListEntry& b = player.entries[i];
      EXPECT_EQ(a.owner, b.owner) << c.name << " entry " << i;
      EXPECT_EQ(a.kind, b.kind) << c.name << " entry " << i;
      EXPECT_EQ(a.index, b.index) << c.name << " entry " << i;
      // Depths are compared exactly because both lists compute them from the same inputs.
      EXPECT_EQ(a.depth, b.depth) << c.name << " entry " << i;
    }
    // The boss's bullet moved the same in both.
    EXPECT_EQ(1.0f, lists[1].At(1, 7, 0).position.z) << c.name;
    EXPECT_EQ(lists[0].At(1, 7, 0).position.z, lists[1].At(1, 7, 0).position.z) << c.name;
  }
}

// The cone test accepts an infinite z straight ahead, but its depth 200 - inf is not finite, so it
// is still not listed. A NaN coordinate is excluded too.
TEST(ActorUpdateTest, NonFiniteDepthIsNeverListed) {
  const float nan = std::nanf("");
  Arena arena = ViewArena();
  arena.SetGroup(1, 3, 3, kGroupModelBeams);
  Live(arena, 1, 3, 0, {nan, 0, 0});
  Live(arena, 1, 3, 1, {0, 0, INFINITY});
  Live(arena, 1, 3, 2, {0, 0, 0});
  arena.Update();
  const auto entries = EntriesOfKind(*arena.drawList, 3);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(2, entries[0].index);
  for (int i = 0; i < arena.drawList->count; ++i) EXPECT_TRUE(std::isfinite(arena.drawList->entries[i].depth));
}

// Radius 100 and draw scale 1 turn one image beam into the bullet's own entry plus 16 segment
// entries.
TEST(ActorUpdateTest, ImageBeamSegments) {
  Arena arena = ViewArena();
  arena.SetGroup(1, 3, 1, kGroupImageBeams, 100.0f, 1.0f);
  Bullet& b = Live(arena, 1, 3, 0, {0, 0, 0});
  b.params[2] = 100.0f;  // radial from (0, 0, 100): forward (0, 0, -1)
  arena.Update();
  const auto entries = EntriesOfKind(*arena.drawList, 3);
  ASSERT_EQ(17u, entries.size());  // itself and 4 x 400 / 100 segments
  ExpectNear3(Vector3{0, 0, -1}, b.forward);
  EXPECT_EQ(0, entries[0].extra);
  ExpectNear3(b.position, entries[0].position);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(k + 1, entries[static_cast<size_t>(k + 1)].extra);
    // Segment k lies 25k along the forward (0, 0, -1), so its depth is 200 - (-25k) = 200 + 25k.
    EXPECT_NEAR(200.0f + 25.0f * static_cast<float>(k), entries[static_cast<size_t>(k + 1)].depth, 1e-3f);
    ExpectNear3(Vector3{0, 0, -25.0f * static_cast<float>(k)}, entries[static_cast<size_t>(k + 1)].position);
  }
}

// A beam's segment count depends on its draw scale and radius.
TEST(ActorUpdateTest, BeamLengthAndDegenerateRadius) {
  // A draw scale above 1 replaces the length: 4 x 1.5 / 100 rounds to no segment.
  Arena arena = ViewArena();
  arena.SetGroup(1, 3, 1, kGroupImageBeams, 100.0f, 1.5f);
  Live(arena, 1, 3, 0, {0, 0, 0}).params[2] = 100.0f;
  arena.Update();
  EXPECT_EQ(1u, EntriesOfKind(*arena.drawList, 3).size());
  // A radius of 0 asks for endless segments; the list stops them.
  Arena zero = ViewArena();
  // With radius 0 the segment count has no bound, and the list stops at capacity, so count equals
  // kDrawListCapacity.
  zero.SetGroup(1, 3, 1, kGroupImageBeams, 0.0f, 1.0f);
  Live(zero, 1, 3, 0, {0, 0, 0}).params[2] = 100.0f;
  zero.Update();
  EXPECT_EQ(kDrawListCapacity, zero.drawList->count);
}

// With params[5] set, step.x is a turn angle about the z axis: (10, 0, 0) turned a quarter turn
// becomes (0, 10, 0), and forward becomes the tangent (0, 1, 0).
TEST(ActorUpdateTest, ModelBeamsRevolveAboutTheirAxis) {
  Arena arena = ViewArena();
  arena.SetGroup(1, 2, 2, kGroupModelBeams);
  Bullet& b = Live(arena, 1, 2, 0, {10, 0, 0});
  b.params[5] = 1.0f;  // axis (0, 0, 1) through the origin
  b.step = Vector3{kHalfPi, 5, 5};
  // With a zero angle and params[4] set instead, the bullet stays at (10, 0, 0) even though step y
  // and z are 5.
  Bullet& still = Live(arena, 1, 2, 1, {10, 0, 0});
  still.params[4] = 1.0f;
  still.step = Vector3{0, 5, 5};
  arena.Update();
  ExpectNear3(Vector3{0, 10, 0}, b.position);
  ExpectNear3(Vector3{0, 1, 0}, b.forward);
  EXPECT_NEAR(0.0f, Dot3(b.forward, b.up), 1e-5f);
  EXPECT_NEAR(1.0f, Length3(b.up), 1e-5f);
  ExpectNear3(Vector3{10, 0, 0}, still.position);
}

// Checks how step, gMotionScale and the motion choice affect where a bullet ends up and how it is
// oriented.
TEST(ActorUpdateTest, BulletStepsAndOrientation) {
  Arena arena = ViewArena();
  arena.SetGroup(1, 0, 3);
  arena.SetGroup(0, 0, 1);
  Bullet& moving = Live(arena, 1, 0, 0, {0, 0, 0});
  moving.step = Vector3{3, 0, 0};
  Bullet& idle = Live(arena, 1, 0, 1, {0, 0, 0});
  idle.forward = Vector3{0, 0, 1};
  Bullet& spiral = Live(arena, 1, 0, 2, {0, 0, 0}, &MotionSpiral);
  spiral.step = Vector3{0, 3, 0};
  spiral.forward = Vector3{0, 0, 1};
  Bullet& player = Live(arena, 0, 0, 0, {0, 0, 0});
  player.step = Vector3{1, 0, 0};
  // Actor 1's step of 3 is doubled to 6, while the player's step of 1 stays 1.
  gMotionScale = 2.0f;  // applies to Actor 1's bullets only
  arena.Update();
  // Restored so later tests run at the normal scale.
  gMotionScale = 1.0f;
  ExpectNear3(Vector3{6, 0, 0}, moving.position);
  // Forward takes the normalised step direction. The idle bullet has a zero step and keeps its
  // forward, and the spiral bullet keeps its forward despite having a step.
  ExpectNear3(Vector3{1, 0, 0}, moving.forward);
  ExpectNear3(Vector3{0, 1, 0}, moving.up);
  ExpectNear3(Vector3{0, 0, 1}, idle.forward);
  ExpectNear3(Vector3{0, 0, 1}, spiral.forward);
  ExpectNear3(Vector3{1, 0, 0}, player.position);
}

// params[5] names the leader's index in the group, here index 0. A link entry sits halfway between
// leader and follower: (0, 0, 5) at depth 195.
TEST(ActorUpdateTest, ChainLinks) {
  Arena arena = ViewArena();
  arena.SetGroup(1, 5, 3);
  Live(arena, 1, 5, 0, {0, 0, 0});
  Bullet& follower = Live(arena, 1, 5, 1, {0, 0, 10}, &MotionFollowPrevious);
  follower.params[3] = 1.0f;
  follower.params[4] = 5.0f;
  follower.params[5] = 0.0f;
  arena.Update();
  auto entries = EntriesOfKind(*arena.drawList, 5);
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ(kDrawExtraChainLink, entries[2].extra);
  EXPECT_EQ(1, entries[2].index);
  ExpectNear3(Vector3{0, 0, 5}, entries[2].position);
  EXPECT_FLOAT_EQ(195.0f, entries[2].depth);
  // A freed leader keeps its last position and the link still points to it.
  arena.At(1, 5, 0).age = kFreedAge;
  arena.At(1, 5, 0).position = Vector3{0, 0, 4};
  arena.Update();
  entries = EntriesOfKind(*arena.drawList, 5);
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(kDrawExtraChainLink, entries[1].extra);
  // The follower's z is read after the update because its motion may have moved it.
  ExpectNear3(Vector3{0, 0, 0.5f * (4.0f + follower.position.z)}, entries[1].position);
  // No link toward a reference outside the group.
  arena.At(1, 5, 0).age = 1.0f;
  // Index 3 lies outside the group's capacity of 3, so no link entry is made.
  follower.params[5] = 3.0f;
  arena.Update();
  EXPECT_EQ(2u, EntriesOfKind(*arena.drawList, 5).size());
}

// On stage 7 the first two bullets of group 20 get the fixed depth 1000, even though they sit
// behind the eye. The third keeps its computed depth of 200 - 500 = -300.
TEST(ActorUpdateTest, PhantasmGroup20IsAlwaysListedBehindEverything) {
  Arena arena = ViewArena();
  arena.state->stageIndex = 7;
  arena.SetGroup(1, 20, 3);
  for (int i = 0; i < 3; ++i) Live(arena, 1, 20, i, {0, 0, 500});
  arena.Update();
  const auto entries = EntriesOfKind(*arena.drawList, 20);
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ(1000.0f, entries[0].depth);
  EXPECT_EQ(1000.0f, entries[1].depth);
  EXPECT_FLOAT_EQ(-300.0f, entries[2].depth);
}

// Actor 2 runs the default physics with mass 30 and velocity 10, which gives an acceleration of
// -50/30. The new velocity of 10 - 50/30 is then added to its position of 0.
TEST(ActorUpdateTest, DefaultPhysicsAndBehaviours) {
  Arena arena = ViewArena();
  Actor* a = arena.actors.data();
  for (int i = 2; i <= 5; ++i) {
    a[i].life = 1.0f;
    a[i].position = Vector3{0, 0, 0};
    a[i].velocity = Vector3{10, 0, 0};
  }
  a[3].behaviourNumber = 3;  // a routine: no physics; it flies at 5 x (p0, p1, p2)
  a[3].params[0] = 2.0f;
  a[4].behaviourNumber = 99;  // no routine: still moves by its velocity
  a[5].life = 0.0f;           // free: untouched
  a[0].behaviourNumber = 5;   // the player never runs a routine
  a[0].velocity = Vector3{0, 0, -4.6f};
  arena.Update();
  ExpectNear3(Vector3{10 - 50.0f / 30.0f, 0, 0}, a[2].velocity);
  ExpectNear3(Vector3{10 - 50.0f / 30.0f, 0, 0}, a[2].position);
  ExpectNear3(Vector3{-50.0f / 30.0f, 0, 0}, a[2].acceleration);
  ExpectNear3(Vector3{10, 0, 0}, a[3].velocity);
  ExpectNear3(Vector3{10, 0, 0}, a[3].position);
  ExpectNear3(Vector3{10, 0, 0}, a[4].position);
  ExpectNear3(Vector3{0, 0, 0}, a[5].position);
  ExpectNear3(Vector3{0, 0, -4.1f}, a[0].velocity);  // -4.6 + 23 / 46
  // Live Actors and Actor 1 (even at life 0) are listed; free slots are not.
  const auto actors = EntriesOfKind(*arena.drawList, kDrawKindActor);
  // The five entries are for the player, Actor 1 at life 0, and Actors 2, 3 and 4. Actor 5 and the
  // other Actors at life -1 are skipped.
  ASSERT_EQ(5u, actors.size());
  EXPECT_EQ(0, actors[0].owner);
  EXPECT_EQ(1, actors[1].owner);
  EXPECT_EQ(&a[1], actors[1].record);
}

// The camera's lookAt moves by the player's velocity after physics: 4.6 minus 0.5 at mass 46 gives
// 4.1. This happens only when there is no lock target and cameraTarget is within 0 to 1000.
TEST(ActorUpdateTest, CameraIsCarriedWithThePlayer) {
  const struct {
    int16_t lock;
    int16_t cameraTarget;
    bool carried;
  } cases[] = {{-1, 0, true}, {-1, 1000, true}, {2, 0, false}, {-1, -1, false}, {-1, 1001, false}};
  for (const auto& c : cases) {
    Arena arena = ViewArena();
    Actor& player = arena.actors[0];
    player.lockTarget = c.lock;
    player.velocity = Vector3{4.6f, 0, 0};
    arena.camera.cameraTarget = c.cameraTarget;
    arena.Update();
    ExpectNear3(c.carried ? Vector3{4.1f, 0, 0} : Vector3{0, 0, 0}, arena.camera.lookAt);
  }
}

// With forward along z, up turns within the xy plane. In the expected values, up rises from 60 to
// 69 degrees above horizontal under normal gravity and drops to 51 under reversed gravity.
// Straight down is turned 5 degrees (sin 5 is about 0.0872) so it can start to right.
TEST(ActorUpdateTest, ModelsAreRightedTowardGravity) {
  const float c60 = 0.5f;
  const float s60 = std::sqrt(3.0f) / 2.0f;
  const struct {
    const char* name;
    uint8_t gravityDown;
    Vector3 up;
    Vector3 expected;
  } cases[] = {
      {"tilted, normal gravity: 60 to 69 degrees", 1, {c60, s60, 0}, {0.3583679f, 0.9335804f, 0}},
      {"tilted, reversed gravity: 60 to 51 degrees", 0, {c60, s60, 0}, {0.6293204f, 0.7771460f, 0}},
      {"upside down gets a kick", 1, {0, -1, 0}, {0.0871557f, -0.9961947f, 0}},
      {"upright stays", 1, {0, 1, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena = ViewArena();
    Actor& e = arena.actors[2];
    e.life = 1.0f;
    e.model = -2;  // a sprite enemy: no model, still righted
    e.forward = Vector3{0, 0, 1};
    e.up = c.up;
    gGravityDown = c.gravityDown;
    arena.Update();
    // Restored so later tests run under normal gravity.
    gGravityDown = 1;
    ExpectNear3(c.expected, e.up);
  }
}

// Actor 1's entry points at Actor 199 only for the stage and section pairs marked true: stage 1 or
// 7 with section -1, and stage 3 with section 1.
TEST(ActorUpdateTest, MidbossStandIn) {
  const struct {
    int stage;
    int section;
    bool standIn;
  } cases[] = {{1, -1, true},  {3, 1, true},   {7, -1, true}, {1, 0, false},
               {1, -2, false}, {2, -1, false}, {0, -1, false}};
  for (const auto& c : cases) {
    Arena arena = ViewArena();
    arena.state->stageIndex = c.stage;
    arena.state->section = c.section;
    arena.actors[1].model = -2;
    arena.actors[1].position = Vector3{0, 0, 0};
    arena.actors[1].up = Vector3{0.5f, std::sqrt(3.0f) / 2.0f, 0};
    arena.Update();
    const auto actors = EntriesOfKind(*arena.drawList, kDrawKindActor);
    ASSERT_GE(actors.size(), 2u);
    EXPECT_EQ(c.standIn ? &arena.actors[199] : &arena.actors[1], actors[1].record) << c.stage << " " << c.section;
    // Both ways Actor 1's up axis is righted (by a tenth of a half turn of its error).
    EXPECT_NEAR(0.3583679f, arena.actors[1].up.x, 1e-5f);
  }
}

TEST(ActorUpdateTest, FreezeMovesOnlyActor1AndRefiresMotionEvents) {
  Arena arena = ViewArena();
  Actor* a = arena.actors.data();
  arena.state->freeze = 1;
  a[1].velocity = Vector3{1, 0, 0};
  // The huge mass leaves the velocity at about 1, so Actor 1 covers exactly 3 in three ticks.
  a[1].mass = 1e30f;
  a[2].life = 1.0f;
  a[2].position = Vector3{0, 0, 0};
  a[2].velocity = Vector3{1, 0, 0};
  a[0].velocity = Vector3{1, 0, 0};
  arena.SetGroup(1, 0, 1);
  // This bullet's velocity shrinks by 0.95 each tick even under freeze. Its age is not advanced,
  // and its position does not change.
  Bullet& b = Live(arena, 1, 0, 0, {0, 0, 0}, &MotionSlowDownUntil);
  b.age = 3.0f;
  b.params[0] = 10.0f;
  b.velocity = Vector3{0, 0, 2};
  b.step = Vector3{0, 0, 2};
  arena.sprites[0].size = 4;
  arena.sprites[0].position = Vector3{5, 5, 5};
  for (int tick = 0; tick < 3; ++tick) arena.Tick();
  ExpectNear3(Vector3{3, 0, 0}, a[1].position);
  ExpectNear3(Vector3{0, 0, 0}, a[2].position);
  ExpectNear3(Vector3{0, 0, 150}, a[0].position);
  EXPECT_EQ(3.0f, b.age);
  ExpectNear3(Vector3{0, 0, 0}, b.position);
  EXPECT_NEAR(2.0f * 0.95f * 0.95f * 0.95f, b.velocity.z, 1e-5f);
  // Sprites move as usual (before the Actors, so one tick behind Actor 1).
  ExpectNear3(Vector3{2, 0, 0}, arena.sprites[0].position);
  EXPECT_EQ(1u, EntriesOfKind(*arena.drawList, 0).size());
  // The three Actor entries are for the player, Actor 1 and Actor 2.
  EXPECT_EQ(3u, EntriesOfKind(*arena.drawList, kDrawKindActor).size());
}

TEST(ActorUpdateTest, FrameStopMovesNothingButRebuildsTheList) {
  Arena arena = ViewArena();
  Actor* a = arena.actors.data();
  arena.state->frameStop = 1;
  a[1].velocity = Vector3{1, 0, 0};
  arena.SetGroup(1, 0, 1);
  Live(arena, 1, 0, 0, {0, 0, 0}).step = Vector3{1, 0, 0};
  arena.sprites[0].size = 4;
  arena.sprites[0].position = Vector3{5, 5, 5};
  // A stale count of 123 shows the list is reset, not appended to.
  arena.drawList->count = 123;
  arena.Update();
  ExpectNear3(Vector3{0, 0, 0}, a[1].position);
  ExpectNear3(Vector3{0, 0, 0}, arena.At(1, 0, 0).position);
  ExpectNear3(Vector3{5, 5, 5}, arena.sprites[0].position);
  EXPECT_EQ(4, arena.drawList->count);  // player, boss, bullet, sprite
}

// With the player at life 0, its bullets neither move nor get listed.
TEST(ActorUpdateTest, PlayerBulletsStandStillWhileThePlayerIsDown) {
  Arena arena = ViewArena();
  arena.actors[0].life = 0.0f;
  arena.SetGroup(0, 2, 1);
  Live(arena, 0, 2, 0, {0, 0, 0}).step = Vector3{1, 0, 0};
  arena.Update();
  ExpectNear3(Vector3{0, 0, 0}, arena.At(0, 2, 0).position);
  EXPECT_TRUE(EntriesOfKind(*arena.drawList, 2).empty());
}

// Sprite 3 uses the default EffectToTarget toward Actor 1 and jumps to the origin. Sprite 5 is
// behind the eye and must not be listed.
TEST(ActorUpdateTest, EffectSprites) {
  Arena arena = ViewArena();
  EffectSprite& onTarget = arena.sprites[3];
  onTarget.size = 8;
  onTarget.position = Vector3{5, 5, 5};
  EffectSprite& steered = arena.sprites[4];
  steered.size = 8;
  steered.position = Vector3{0, 0, 100};
  steered.motion = &EffectSteer;
  arena.sprites[5].size = 8;
  arena.sprites[5].position = Vector3{0, 0, 300};  // behind the eye
  arena.sprites[5].motion = &EffectSteer;
  arena.sprites[5].target = 0;
  // Pins the number of random draws the update makes across the three moving sprites, which is
  // two.
  const uint64_t before = RandomDrawCount();
  arena.Update();
  EXPECT_EQ(before + 2, RandomDrawCount());
  ExpectNear3(Vector3{0, 0, 0}, onTarget.position);
  // Pulled toward the origin, capped at 5 and tilted off that line by pi/12.
  EXPECT_NEAR(5.0f, Length3(steered.velocity), 1e-4f);
  EXPECT_NEAR(kPi / 12.0f, AngleBetween(steered.velocity, Vector3{0, 0, -1}), 1e-3f);
  const auto entries = EntriesOfKind(*arena.drawList, kDrawKindEffectSprite);
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(3, entries[0].index);
  EXPECT_EQ(1, entries[0].owner);
  EXPECT_EQ(&onTarget, entries[0].record);
  EXPECT_EQ(4, entries[1].index);
}

// Turning +z by minus a quarter turn about +y gives -x.
TEST(ActorUpdateTest, RotateAboutAxis) {
  Vector3 v{0, 0, 1};
  RotateAboutAxis(v, Vector3{0, 1, 0}, -kHalfPi);
  ExpectNear3(Vector3{-1, 0, 0}, v);
}

}  // namespace

namespace {

// Each follower copies its leader's earlier position, so after 6 ticks the head is at x 6 and each
// further link is one unit behind.
TEST(ActorUpdateTest, ChainTrailsItsHeadOneTickPerLink) {
  Arena arena = ViewArena();
  arena.SetGroup(1, 9, 8);
  Actor* a = arena.actors.data();
  a[1].forward = Vector3{1, 0, 0};
  // Zero-initialised, so only the fields set below differ from their defaults.
  BulletSpawn s{};
  s.group = 9;
  s.speed = 1.0f;
  s.lifetime = 1.0f;
  s.size = 1.0f;
  SpawnBullet(a, 1, s);  // the head flies along +x
  s.motion = &MotionFollowPrevious;
  for (int k = 0; k < 3; ++k) SpawnBullet(a, 1, s);
  for (int tick = 1; tick <= 6; ++tick) arena.Tick();
  // The head moves 1 per tick and reaches 6; bullet k sits at 6 - k.
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(static_cast<float>(6 - k), arena.At(1, 9, k).position.x) << k;
  // Every follower is listed with one link to its leader.
  int links = 0;
  // Only chain-link entries are counted: one per follower, and none for the head.
  for (const DrawListEntry& e : EntriesOfKind(*arena.drawList, 9)) links += e.extra == kDrawExtraChainLink;
  EXPECT_EQ(3, links);
}

}  // namespace
