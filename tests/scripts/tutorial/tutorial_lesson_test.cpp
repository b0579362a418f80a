// The tutorial's lesson script one call at a time, with the real tutorial
// panel after it as in the game's frame: the step table (set-ups, every-call
// actions, goals), the return walk, the point items and the lock-on targets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/control_actions.h"
#include "objects/bullet_spawn.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "render/frame_renderer.h"
#include "scripts/draw_replay.h"
#include "scripts/stage3/stage3_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Vec;

constexpr int kItemCapacity = 64;
constexpr int kKeep = -99;  // the table's "left as it was"
constexpr int kSentinelAdvance = 7;
constexpr int kSentinelLevel = 6;

class TutorialLesson : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 8;
    state->section = kSectionBoss;
    for (int i = 2; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = 3;
    items.assign(kItemCapacity, Bullet{});
    for (Bullet& b : items) b.age = b.lifeLimit = kFreedAge;
    Actor& player = actors[0];
    player.groupCapacity[5] = kItemCapacity;
    player.groupBullets[5] = items.data();
    player.forward = Vector3{0.0f, 0.0f, -1.0f};
    player.position = Vector3{0.0f, 0.0f, 150.0f};
    player.moveTarget = Vector3{0.0f, 0.0f, 150.0f};
    player.lockTarget = -1;
    state->aimDirection = player.forward;
    gTutorialLevel = kSentinelLevel;
    gTargetHiddenActors = 1;
  }
  void TearDown() override {
    gTutorialLevel = kTutorialLevelAll;
    gTargetHiddenActors = 0;
    Stage3Field::TearDown();
  }

  // A fresh field for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  float& Step() { return work.records[4].x; }
  float& Page() { return work.records[3].z; }
  float& LessonClock() { return work.records[3].x; }

  // One frame at clock t: the lesson script, then the tutorial panel with
  // Skip held or not.
  void Frame(int t, bool skip = false) {
    state->padWord = skip ? config.skipKey : 0;
    CallAt(TutorialBossAttack1, t);
    DriveTutorialPage(work, *state, config);
  }

  int LiveItems() const {
    int n = 0;
    for (const Bullet& b : items) n += IsBulletLive(b) ? 1 : 0;
    return n;
  }
  int LiveEnemies() const {
    int n = 0;
    for (int i = 2; i < kActorCount; ++i) n += IsActorLive(actors[static_cast<std::size_t>(i)]) ? 1 : 0;
    return n;
  }

  ConfigRecord config{};
  std::vector<Bullet> items;
};

// --- The step table, one call per step --------------------------------------

struct StepRow {
  int step;
  bool setUp;   // page state 0 -> 1
  int advance;  // dialogueAutoAdvance after the call (kKeep: untouched)
  int level;    // gTutorialLevel after the call (kKeep: untouched)
  int enemies;  // spawned by the call
  int outcome;  // GameOutcome after the call
};

// Called once at t = 7 with the player at its start point and no enemy up:
// the return walks' and single-target goals are met at once, the item step's
// and the multi-target exercises' are not.
constexpr StepRow kRows[] = {
    {0, false, 0, 0, 0, 0},          {1, false, kKeep, kKeep, 0, 0},
    {2, true, kKeep, kKeep, 0, 0},   {3, false, kKeep, kKeep, 0, 0},
    {4, true, kKeep, kKeep, 0, 0},   {5, true, kKeep, kKeep, 0, 0},
    {6, false, kKeep, kKeep, 0, 0},  {7, false, 1, 0, 0, 0},
    {8, false, -1, 1, 0, 0},         {9, false, kKeep, kKeep, 0, 0},
    {10, false, 1, 0, 0, 0},         {11, false, kKeep, kKeep, 0, 0},
    {12, true, kKeep, kKeep, 0, 0},  {13, true, kKeep, kKeep, 1, 0},
    {14, false, 1, kKeep, 0, 0},     {15, true, -1, 2, 4, 0},
    {16, false, kKeep, kKeep, 0, 0}, {17, false, kKeep, kKeep, 0, 0},
    {18, false, kKeep, kKeep, 0, 0}, {19, false, kKeep, kKeep, 0, 0},
    {20, false, kKeep, kKeep, 0, 0}, {21, false, kKeep, kKeep, 0, 0},
    {22, false, kKeep, kKeep, 0, 0}, {23, false, kKeep, 3, 0, 0},
    {24, false, 1, 0, 0, 0},         {25, false, kKeep, kKeep, 0, 0},
    {26, true, kKeep, kKeep, 1, 0},  {27, false, 1, kKeep, 0, 0},
    {28, true, -1, 4, 2, 0},         {29, false, 1, 0, 0, 0},
    {30, false, kKeep, 0, 0, 0},     {31, true, -1, kKeep, 1, 0},
    {32, false, 0, kKeep, 0, 0},     {33, false, kKeep, kKeep, 0, 0},
    {34, true, kKeep, kKeep, 0, 0},  {35, false, kKeep, kKeep, 0, 0},
    {36, false, kKeep, kKeep, 0, 0}, {37, false, kKeep, 5, 0, 0},
    {38, false, kKeep, kKeep, 0, 0}, {39, false, kKeep, kKeep, 0, kOutcomeGameOver},
};

TEST_F(TutorialLesson, EachStepDoesWhatItsRowSays) {
  for (const StepRow& row : kRows) {
    Fresh();
    Step() = static_cast<float>(row.step);
    Page() = 0.0f;
    state->dialogueAutoAdvance = kSentinelAdvance;
    CallAt(TutorialBossAttack1, 7);
    EXPECT_EQ(row.setUp ? 1.0f : 0.0f, Page()) << "step " << row.step;
    EXPECT_EQ(row.advance == kKeep ? kSentinelAdvance : row.advance, state->dialogueAutoAdvance) << "step " << row.step;
    EXPECT_EQ(row.level == kKeep ? kSentinelLevel : row.level, gTutorialLevel) << "step " << row.step;
    EXPECT_EQ(row.enemies, LiveEnemies()) << "step " << row.step;
    EXPECT_EQ(row.outcome, state->gameOutcome) << "step " << row.step;
    EXPECT_EQ(static_cast<float>(row.step), Step()) << "the script never moves the step";
    EXPECT_EQ(0, LiveItems()) << "step " << row.step;  // t = 7: no item
  }
}

TEST_F(TutorialLesson, TheFirstCallBeforeTheClockStartsOpensTheLesson) {
  Page() = -5.0f;  // as the restart leaves it: the panel hidden
  state->dialogueAutoAdvance = 1;
  Frame(-49);
  EXPECT_EQ(0.0f, Page());
  EXPECT_EQ(0, state->dialogueAutoAdvance);
  EXPECT_EQ(0, gTutorialLevel);
  EXPECT_EQ(0, gTargetHiddenActors);
  EXPECT_EQ(0.0f, Step());  // waits for Skip
  Frame(-48, true);
  Frame(-47, false);
  EXPECT_EQ(1.0f, Step());
}

TEST_F(TutorialLesson, SetUpsRecordTheLessonClockAndShowThePlayer) {
  for (int step : {2, 4, 5}) {
    Fresh();
    Step() = static_cast<float>(step);
    Frame(-20);
    EXPECT_EQ(-20.0f, LessonClock()) << "step " << step;
    Frame(40);
    EXPECT_EQ(-20.0f, LessonClock()) << "set-up again in step " << step;
  }
}

// The player is hidden through the first two pages and shown by step 2's
// set-up, for good.
TEST_F(TutorialLesson, ThePlayerIsShownFromStep2) {
  const struct {
    int step;
    bool shown;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}};
  ShowActorModel(actors[0], 0);
  int t = 0;
  for (const auto& c : cases) {
    Step() = static_cast<float>(c.step);
    Page() = 0.0f;
    Frame(++t);
    Frame(++t);
    EXPECT_EQ(c.shown, ActorModelShown(actors[0])) << "step " << c.step;
  }
}

TEST_F(TutorialLesson, ASetUpRunsOnceHoweverLongItsStepLasts) {
  Step() = 13;
  for (int t = 100; t < 160; ++t) Frame(t);
  EXPECT_EQ(1, LiveEnemies());
  const Actor& target = actors[2];
  EXPECT_EQ(100.0f, target.life);
  EXPECT_EQ(kBossHome, target.position);
  EXPECT_EQ(31, target.behaviourNumber);
  EXPECT_EQ(0, target.role);
  EXPECT_EQ(13.0f, Step());
}

TEST_F(TutorialLesson, SkipHeldKeepsTheSetUpFromRunningUntilTheStepChanges) {
  Step() = 13;
  Page() = -2.0f;  // Skip is being held
  for (int t = 0; t < 10; ++t) Frame(t, true);
  EXPECT_EQ(0, LiveEnemies());
  EXPECT_EQ(-2.0f, Page());
  Frame(10, false);  // released: the panel turns the page
  EXPECT_EQ(14.0f, Step());
  EXPECT_EQ(0.0f, Page());
  EXPECT_EQ(0, LiveEnemies());
}

// --- Goals end their step in the frame they are met ----------------------

struct GoalCase {
  int step;
  void (*prepare)(TutorialLesson&);  // the exercise under way, goal not met
  void (*meet)(TutorialLesson&);     // what meets the goal
};

void KillTargets(TutorialLesson& f, int first, int last) {
  for (int i = first; i <= last; ++i) f.actors[static_cast<std::size_t>(i)].life = 0.0f;
}

const GoalCase kGoals[] = {
    {7,
     [](TutorialLesson& f) {
       f.actors[0].position = {0.0f, 30.0f, 150.0f};
     },
     [](TutorialLesson& f) {
       f.actors[0].position = {0.0f, 20.0f, 160.0f};
     }},  // exactly 500
    {8, [](TutorialLesson& f) { f.state->pointItems = 9; }, [](TutorialLesson& f) { f.state->pointItems = 10; }},
    {14, [](TutorialLesson& f) { f.actors[2].life = 1.0f; }, [](TutorialLesson& f) { KillTargets(f, 2, 2); }},
    {15, [](TutorialLesson&) {}, [](TutorialLesson& f) { KillTargets(f, 5, 5); }},
    {27, [](TutorialLesson& f) { f.actors[2].life = 1.0f; }, [](TutorialLesson& f) { KillTargets(f, 2, 2); }},
    {28, [](TutorialLesson& f) { f.actors[0].lockTarget = 2; }, [](TutorialLesson& f) { KillTargets(f, 3, 3); }},
    {31, [](TutorialLesson&) {}, [](TutorialLesson& f) { KillTargets(f, 2, 2); }},
};

TEST_F(TutorialLesson, EachGoalEndsItsStepInTheFrameItIsMetAndSkipCannot) {
  for (const GoalCase& g : kGoals) {
    Fresh();
    Step() = static_cast<float>(g.step);
    g.prepare(*this);
    Frame(1);                                    // set-up, if any
    if (g.step == 15) KillTargets(*this, 2, 4);  // three of four down
    if (g.step == 28) KillTargets(*this, 2, 2);
    for (int t = 2; t < 6; ++t) Frame(t, t % 2 == 0);  // Skip pressed and released: ignored
    EXPECT_EQ(static_cast<float>(g.step), Step()) << "step " << g.step;
    EXPECT_EQ(-1, state->dialogueAutoAdvance) << "step " << g.step;
    g.meet(*this);
    Frame(7);
    EXPECT_EQ(static_cast<float>(g.step + 1), Step()) << "step " << g.step;
    EXPECT_EQ(0.0f, Page()) << "step " << g.step;
    EXPECT_EQ(0, state->dialogueAutoAdvance) << "step " << g.step;
  }
}

TEST_F(TutorialLesson, TheFourTargetsAreSpawnedWhereAndAsTheyShouldBe) {
  Step() = 15;
  Frame(0);
  const Vector3 at[] = {{50, 0, -150}, {-50, 0, -150}, {0, 50, -150}, {0, -50, -150}};
  for (int k = 0; k < 4; ++k) {
    const Actor& a = actors[static_cast<std::size_t>(2 + k)];
    EXPECT_EQ(at[k], a.position) << k;
    EXPECT_EQ(30.0f, a.life) << k;
    EXPECT_EQ(k + 1, a.role) << k;
    EXPECT_EQ(31, a.behaviourNumber) << k;
  }
}

TEST_F(TutorialLesson, TheFreshTargetCannotBeWornDownWhileItsPageShows) {
  Step() = 26;
  Frame(0);
  ASSERT_EQ(1, LiveEnemies());
  for (int t = 1; t < 5; ++t) {
    actors[2].life = 20.0f;  // shot at
    Frame(t);
    EXPECT_EQ(180.0f, actors[2].life);
  }
  Frame(5, true);
  Frame(6, false);
  EXPECT_EQ(27.0f, Step());
  actors[2].life = 20.0f;
  Frame(7);
  EXPECT_EQ(20.0f, actors[2].life);  // from step 27 the shots count
}

TEST_F(TutorialLesson, TheFarTargetHasItsOwnParameters) {
  Step() = 31;
  Frame(0);
  const Actor& a = actors[2];
  EXPECT_EQ((Vector3{100.0f, -75.0f, -175.0f}), a.position);
  EXPECT_EQ(500.0f, a.life);
  EXPECT_EQ(6, a.role);
  EXPECT_EQ(-1.0f, a.params[0]);
  EXPECT_EQ(-1.0f, a.params[1]);
  EXPECT_EQ(0.0f, a.params[2]);
}

// --- Point items --------------------------------------------------------

TEST_F(TutorialLesson, PointItemsComeEveryThirtyFramesFromNearTheBossTowardThePlayer) {
  Step() = 8;
  std::vector<int> spawnedAt;
  for (int t = -5; t <= 95; ++t) {
    const RandomSnapshot before = SaveRandomState();
    const int live = LiveItems();
    const std::uint64_t draws = CallAt(TutorialBossAttack1, t);
    if (LiveItems() == live) {
      EXPECT_EQ(0u, draws) << "t " << t;
      continue;
    }
    spawnedAt.push_back(t);
    EXPECT_EQ(2u, draws) << "t " << t;
    // The same two draws, as a boss move, give the point the item starts
    // one unit in front of (and leave the generator where the call left it).
    const RandomSnapshot after = SaveRandomState();
    RestoreRandomState(before);
    Vec v;
    {
      Replay replay;
      v = replay.MoveTarget();
    }
    RestoreRandomState(after);
    const Bullet& item = items[static_cast<std::size_t>(live)];
    ExpectNear3(v + Vec{0.0, 0.0, 1.0}, item.position, 1e-3, "item at t " + std::to_string(t));
    EXPECT_EQ(0.0f, item.velocity.x);
    EXPECT_EQ(0.0f, item.velocity.y);
    EXPECT_FLOAT_EQ(3.0f, item.velocity.z);
    EXPECT_EQ(static_cast<float>(t), item.params[4]);
  }
  EXPECT_EQ((std::vector<int>{0, 30, 60, 90}), spawnedAt);
}

// --- The lock-on exercise -------------------------------------------------

class TutorialLockOn : public TutorialLesson {
 public:
  void SetUp() override {
    TutorialLesson::SetUp();
    Step() = 28;
    Frame(1);  // the set-up
  }
};

// The set-up spawns the left target, then the right, then draws a boss move
// for each in that order.
TEST_F(TutorialLockOn, TwoSteeredTargetsHeadForRandomPoints) {
  actors[2].life = actors[3].life = 0.0f;
  Page() = 0.0f;
  constexpr std::uint32_t kSeed = 2808;
  SeedRandom(kSeed);
  EXPECT_EQ(4u, CallAt(TutorialBossAttack1, 1));
  ASSERT_EQ(2, LiveEnemies());
  Replay replay(kSeed);
  for (int slot : {2, 3}) {
    const Actor& a = actors[static_cast<std::size_t>(slot)];
    EXPECT_EQ(100.0f, a.life);
    EXPECT_EQ(0, a.behaviourNumber);
    ExpectNear3(replay.MoveTarget(), a.moveTarget, 1e-3, "target " + std::to_string(slot));
  }
  EXPECT_EQ((Vector3{-50.0f, 0.0f, -150.0f}), actors[2].position);
  EXPECT_EQ((Vector3{50.0f, 0.0f, -150.0f}), actors[3].position);
}

// One target's volley: the sound `shot1`, its new point (a boss move, the
// first two draws), then a ring sphere about it whose nineteen bullets draw
// their speeds: 3 rings of 6 at latitudes 3pi/8, pi/4, pi/8 and the pole
// along the target's own forward axis (+x here, the boss faces +z; its up
// +y, so up x forward is -z), 10 units out, leaving at speed 3.
TEST_F(TutorialLockOn, AVolleyPlaysShot1ThenDrawsTheNewPointBeforeTheSpheresSpeeds) {
  constexpr KitHandle kShot1 = 808;
  sounds.entries[8] = kShot1;
  actors[0].lockTarget = 2;  // held: nobody heals
  const struct {
    int t;
    int shooter;
    int other;
  } cases[] = {{100, 2, 3}, {150, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shooter);
    ClearBullets();
    Actor& target = actors[static_cast<std::size_t>(c.shooter)];
    const Vector3 centre{-40.0f, 10.0f, -140.0f};
    target.position = centre;
    target.forward = Vector3{1.0f, 0.0f, 0.0f};
    target.up = Vector3{0.0f, 1.0f, 0.0f};
    const Vector3 otherTarget = actors[static_cast<std::size_t>(c.other)].moveTarget;
    constexpr std::uint32_t kSeed = 2828;
    SeedRandom(kSeed);
    EnableKitCallLog(true);
    ClearKitCallLog();
    EXPECT_EQ(21u, CallAt(TutorialBossAttack1, c.t));
    int shot1 = 0;
    for (const std::string& line : KitCallLog()) shot1 += line == "StartSound 808 1 1" ? 1 : 0;
    EnableKitCallLog(false);
    EXPECT_EQ(1, shot1);

    Replay replay(kSeed);
    ExpectNear3(replay.MoveTarget(), target.moveTarget, 1e-3, "the new point");
    EXPECT_EQ(otherTarget, actors[static_cast<std::size_t>(c.other)].moveTarget);

    const std::vector<const Bullet*> got = BulletsOf(0);
    ASSERT_EQ(19u, got.size());
    // First ring (i = 3, odd: turned by half of pi/3), first bullet:
    // 10 (sin 3pi/8, cos 3pi/8 sin pi/6, -cos 3pi/8 cos pi/6) from the centre.
    const Vec first{9.2387953, 1.9134172, -3.3141357};
    ExpectNear3(Of(centre) + first, got[0]->position, 1e-3, "first ring bullet");
    ExpectNear3(first * 0.3, got[0]->velocity, 1e-4, "first ring bullet's velocity");
    // Second ring (i = 2, even), first bullet: 10 (sin pi/4, 0, -cos pi/4).
    ExpectNear3(Of(centre) + Vec{7.0710678, 0.0, -7.0710678}, got[6]->position, 1e-3, "second ring");
    ExpectNear3(Of(centre) + Vec{10.0, 0.0, 0.0}, got[18]->position, 1e-3, "pole");
    ExpectNear3(Vec{3.0, 0.0, 0.0}, got[18]->velocity, 1e-4, "pole's velocity");
    for (const Bullet* b : got) EXPECT_EQ(10000.0f, b->lifeLimit);
  }
}

TEST_F(TutorialLockOn, EachTargetFiresARingSphereEveryHundredFramesFiftyApart) {
  // a 8, 6 per ring, 3 rings, with the north pole (the rings stop short of
  // the south pole).
  const int perVolley = RingSphereCount(8, 6, 3);
  actors[0].lockTarget = 2;
  std::vector<int> firedAt;
  for (int t = 2; t <= 260; ++t) {
    ClearBullets();
    const Vector3 before2 = actors[2].moveTarget;
    const Vector3 before3 = actors[3].moveTarget;
    CallAt(TutorialBossAttack1, t);
    const int n = LiveBullets(0);
    if (n == 0) continue;
    firedAt.push_back(t);
    EXPECT_EQ(perVolley, n) << "t " << t;
    const int shooter = t % 100 == 0 ? 2 : 3;
    const Actor& a = actors[static_cast<std::size_t>(shooter)];
    EXPECT_NE(shooter == 2 ? before2 : before3, a.moveTarget) << "a new point at t " << t;
    for (const Bullet* b : BulletsOf(0)) {
      EXPECT_NEAR(10.0f, Length3(b->position - a.position), 1e-3f) << "t " << t;
      EXPECT_NEAR(3.0f, Length3(b->velocity), 1e-4f) << "t " << t;
    }
  }
  EXPECT_EQ((std::vector<int>{50, 100, 150, 200, 250}), firedAt);
}

TEST_F(TutorialLockOn, ADownTargetFiresNoMore) {
  actors[0].lockTarget = 3;
  actors[2].life = 0.0f;
  CallAt(TutorialBossAttack1, 100);
  EXPECT_EQ(0, LiveBullets(0));
  CallAt(TutorialBossAttack1, 150);
  EXPECT_EQ(RingSphereCount(8, 6, 3), LiveBullets(0));
}

TEST_F(TutorialLockOn, TargetsHealWheneverNoLockIsHeld) {
  actors[0].lockTarget = 2;
  actors[2].life = 40.0f;
  actors[3].life = 60.0f;
  Frame(2);
  EXPECT_EQ(40.0f, actors[2].life);
  EXPECT_EQ(60.0f, actors[3].life);
  actors[0].lockTarget = -1;  // released
  actors[3].life = 0.0f;      // one already down stays down
  Frame(3);
  EXPECT_EQ(100.0f, actors[2].life);
  EXPECT_EQ(0.0f, actors[3].life);
  EXPECT_EQ(28.0f, Step());
}

// --- The return walk -------------------------------------------------------

struct TurnCase {
  const char* name;
  Vector3 forward;
  bool turns;
};

const float kFiveDegrees = 0.0872664675f;

const TurnCase kTurns[] = {
    {"facing -z", {0.0f, 0.0f, -1.0f}, false},
    {"4 degrees off", {std::sin(4.0f * kPi / 180.0f), 0.0f, -std::cos(4.0f * kPi / 180.0f)}, false},
    {"6 degrees off", {0.0f, std::sin(6.0f * kPi / 180.0f), -std::cos(6.0f * kPi / 180.0f)}, true},
    {"facing +x", {1.0f, 0.0f, 0.0f}, true},
    {"facing -y", {0.0f, -1.0f, 0.0f}, true},
    {"facing exactly +z", {0.0f, 0.0f, 1.0f}, true},
};

TEST_F(TutorialLesson, TheReturnWalkTurnsThePlayerFiveDegreesACallTowardFacingMinusZ) {
  for (const TurnCase& c : kTurns) {
    Fresh();
    Step() = 7;
    Actor& player = actors[0];
    player.forward = Normalize3(c.forward);
    player.up = UpAxisForForward(player.forward);
    player.lockTarget = 4;
    player.position = {0.0f, 100.0f, 150.0f};  // far: the walk goes on
    state->aimDirection = player.forward;
    const Vector3 up = player.up;
    const float before = AngleBetween(player.forward, {0.0f, 0.0f, -1.0f});
    Frame(1);
    EXPECT_EQ(-1, player.lockTarget) << c.name;
    EXPECT_EQ(0, gTutorialLevel) << c.name;
    EXPECT_TRUE(IsFinite3(player.forward) && IsFinite3(player.up)) << c.name;
    const float after = AngleBetween(player.forward, {0.0f, 0.0f, -1.0f});
    if (!c.turns) {
      EXPECT_EQ(Normalize3(c.forward), player.forward) << c.name;
      EXPECT_EQ(up, player.up) << c.name;
      continue;
    }
    EXPECT_NEAR(before - kFiveDegrees, after, 1e-4f) << c.name;
    // Up and aim turn with the forward axis: they keep their angles to it.
    EXPECT_NEAR(AngleBetween(up, Normalize3(c.forward)), AngleBetween(player.up, player.forward), 1e-4f) << c.name;
    EXPECT_NEAR(0.0f, AngleBetween(state->aimDirection, player.forward), 1e-3f) << c.name;
  }
}

TEST_F(TutorialLesson, ThePlayerFacingAwayTurnsAllTheWayAroundAndStops) {
  Step() = 7;
  Actor& player = actors[0];
  player.forward = {0.0f, 0.0f, 1.0f};
  player.up = {0.0f, 1.0f, 0.0f};
  player.position = {0.0f, 100.0f, 150.0f};
  state->aimDirection = player.forward;
  for (int t = 0; t < 40; ++t) Frame(t);
  EXPECT_LE(AngleBetween(player.forward, {0.0f, 0.0f, -1.0f}), kFiveDegrees);
  const Vector3 settled = player.forward;
  Frame(40);
  EXPECT_EQ(settled, player.forward);
}

TEST_F(TutorialLesson, AForwardAxisThatIsNoNumberIsLeftAlone) {
  Step() = 7;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  actors[0].forward = {nan, 0.0f, nan};
  actors[0].up = {0.0f, 1.0f, 0.0f};
  Frame(1);
  EXPECT_EQ((Vector3{0.0f, 1.0f, 0.0f}), actors[0].up);
  EXPECT_EQ(8.0f, Step());  // the player is at its start point
}

// --- The road --------------------------------------------------------------

TEST_F(TutorialLesson, TheRoadStartsTheLessonFightAtOnce) {
  state->section = kSectionFirstRoad;
  state->bossAttackLife[1] = 1600;
  actors[1].role = 5;
  CallAt(TutorialRoad, 1);
  EXPECT_EQ(kSectionBoss, state->section);
  EXPECT_EQ(0, actors[1].role);
  EXPECT_EQ(1600.0f, actors[1].life);
  EXPECT_EQ(0, state->sectionFrame);
}

}  // namespace
