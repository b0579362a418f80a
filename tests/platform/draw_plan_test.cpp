// The SDL/OpenGL backend's 3D draw planner: which queued draws may be drawn
// out of call order (a draw joins an earlier batch of its GL state only when
// it commutes with every draw queued in the batches after it). Each case is
// a pair of draws with their screen rectangles, camera depths, blend and
// opacity; a wrong answer names the case that broke.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/kit_draw2d.h"
#include "platform/sdlgl/sdlgl_draw_plan.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

enum class Kind { Billboard, Model, Unbounded };

// A queued draw as the backend describes it to the planner.
struct Draw {
  Kind kind;
  float left, top, right, bottom;  // target pixels
  float nearDepth, farDepth;       // camera depths
  float opacity = 1.0f;            // models
  bool materialsOpaque = true;     // models
  bool depthTest = true;
  bool depthWrite = true;
};

DrawFootprint FootprintOf(const Draw& d) {
  const bool opaque =
      d.kind != Kind::Billboard && ModelDrawOpaque(d.opacity, d.materialsOpaque, d.depthTest, d.depthWrite);
  if (d.kind == Kind::Unbounded) {
    DrawFootprint f = UnboundedFootprint(d.depthTest);
    f.opaque = opaque;
    return f;
  }
  DrawFootprint f;
  f.left = d.left;
  f.top = d.top;
  f.right = d.right;
  f.bottom = d.bottom;
  f.nearDepth = d.nearDepth;
  f.farDepth = d.farDepth;
  f.depthTested = d.depthTest;
  f.opaque = opaque;
  return f;
}

// A draw in the far corner of the target that overlaps none of the cases.
const Draw kCornerDraw{Kind::Billboard, 780, 580, 790, 590, 5, 5};

// Whether `later` may join a batch opened before `earlier` was queued in a
// batch of its own, i.e. be drawn before it.
bool MaySwap(const Draw& earlier, const Draw& later) {
  DrawPlan plan;
  plan.Reset(800, 600, 1.0f);
  const int first = plan.AddBatch(PlannedBatch{0, 0});
  plan.Record(first, FootprintOf(kCornerDraw));
  const int second = plan.AddBatch(PlannedBatch{1, 0});
  plan.Record(second, FootprintOf(earlier));
  return plan.CanJoin(first, FootprintOf(later));
}

struct SwapCase {
  const char* name;
  Draw earlier;
  Draw later;
  bool maySwap;
};

TEST(DrawPlan, PairsOfDrawsSwapOnlyWhenTheyCommute) {
  const Draw billboard{Kind::Billboard, 100, 100, 150, 150, 50, 60};
  const Draw opaqueModel{Kind::Model, 120, 120, 170, 170, 50, 60};
  const SwapCase cases[] = {
      {"translucent billboards overlapping", billboard, {Kind::Billboard, 140, 140, 200, 200, 50, 60}, false},
      {"translucent billboards far apart", billboard, {Kind::Billboard, 300, 300, 350, 350, 50, 60}, true},
      // One pixel of padding on each side: 2 pixels of gap are apart, 1 is not.
      {"billboards two pixels apart", billboard, {Kind::Billboard, 153, 100, 200, 150, 50, 60}, true},
      {"billboards one pixel apart", billboard, {Kind::Billboard, 152, 100, 200, 150, 50, 60}, false},
      {"billboards one pixel apart vertically", billboard, {Kind::Billboard, 100, 152, 150, 200, 50, 60}, false},
      {"translucent billboard far behind a translucent one",
       billboard,
       {Kind::Billboard, 100, 100, 150, 150, 500, 600},
       false},
      {"opaque models overlapping at the same depth", opaqueModel, {Kind::Model, 100, 100, 150, 150, 50, 60}, true},
      {"opaque models, the later one behind", opaqueModel, {Kind::Model, 100, 100, 150, 150, 400, 500}, true},
      {"opaque model, half-opaque model in front", opaqueModel, {Kind::Model, 100, 100, 150, 150, 10, 20, 0.5f}, false},
      {"opaque model in front of a billboard", {Kind::Model, 100, 100, 150, 150, 10, 20}, billboard, true},
      {"billboard in front of an opaque model", {Kind::Model, 100, 100, 150, 150, 70, 80}, billboard, false},
      {"billboard drawn without the depth test behind an opaque model",
       {Kind::Model, 100, 100, 150, 150, 10, 20},
       {Kind::Billboard, 100, 100, 150, 150, 50, 60, 1.0f, true, false, false},
       false},
      {"opaque model overlapping one at opacity 0.999",
       opaqueModel,
       {Kind::Model, 100, 100, 150, 150, 50, 60, 0.999f},
       false},
      {"opaque model overlapping one with a translucent material",
       opaqueModel,
       {Kind::Model, 100, 100, 150, 150, 50, 60, 1.0f, false},
       false},
      {"opaque model overlapping one without depth writes",
       opaqueModel,
       {Kind::Model, 100, 100, 150, 150, 50, 60, 1.0f, true, true, false},
       false},
      {"opaque model overlapping one without the depth test",
       opaqueModel,
       {Kind::Model, 100, 100, 150, 150, 50, 60, 1.0f, true, false, true},
       false},
      // The depth margin at depth 100 with the near plane at 1 is about 0.013.
      {"opaque model just in front, within the depth margin",
       {Kind::Model, 100, 100, 150, 150, 90, 100},
       {Kind::Billboard, 100, 100, 150, 150, 100.005f, 110},
       false},
      {"opaque model in front, past the depth margin",
       {Kind::Model, 100, 100, 150, 150, 90, 100},
       {Kind::Billboard, 100, 100, 150, 150, 100.5f, 110},
       true},
      {"translucent model of unknown extent against a far billboard",
       {Kind::Unbounded, 0, 0, 0, 0, 0, 0, 0.5f},
       {Kind::Billboard, 600, 400, 650, 450, 50, 60},
       false},
      {"opaque models of unknown extent",
       {Kind::Unbounded, 0, 0, 0, 0, 0, 0},
       {Kind::Unbounded, 0, 0, 0, 0, 0, 0},
       true},
      {"a rectangle that is not a number overlaps everything",
       {Kind::Billboard, kNaN, 100, 150, 150, 50, 60},
       {Kind::Billboard, 600, 400, 650, 450, 50, 60},
       false},
  };
  for (const SwapCase& c : cases) {
    EXPECT_EQ(MaySwap(c.earlier, c.later), c.maySwap) << c.name;
    // Commuting is symmetric.
    EXPECT_EQ(MaySwap(c.later, c.earlier), c.maySwap) << c.name << " (the other way round)";
  }
}

// A draw must commute with every draw queued after the batch it joins, not
// only the newest; draws queued into the batch itself do not count.
TEST(DrawPlan, AJoinChecksEveryLaterDrawAndOnlyThose) {
  const DrawFootprint left = FootprintOf({Kind::Billboard, 100, 100, 150, 150, 50, 60});
  const DrawFootprint right = FootprintOf({Kind::Billboard, 400, 100, 450, 150, 50, 60});
  const DrawFootprint overLeft = FootprintOf({Kind::Billboard, 120, 120, 170, 170, 50, 60});
  DrawPlan plan;
  plan.Reset(800, 600, 1.0f);
  const int a = plan.AddBatch(PlannedBatch{0, 0});
  plan.Record(a, FootprintOf(kCornerDraw));
  const int b = plan.AddBatch(PlannedBatch{1, 0});
  plan.Record(b, left);
  const int c = plan.AddBatch(PlannedBatch{0, 1});
  plan.Record(c, right);
  EXPECT_FALSE(plan.CanJoin(a, overLeft)) << "overlaps a draw two batches later";
  EXPECT_TRUE(plan.CanJoin(b, overLeft)) << "overlaps only draws of the batch it joins";
  EXPECT_TRUE(plan.CanJoin(c, overLeft)) << "the newest batch";
  EXPECT_EQ(plan.BatchCount(), 3);
  EXPECT_EQ(plan.Batch(2).owner, 0);
  EXPECT_EQ(plan.Batch(2).index, 1);
  // A later draw of batch a itself is no obstacle for batch a.
  plan.Record(a, overLeft);
  EXPECT_FALSE(plan.CanJoin(a, left)) << "still overlaps batch b's draw";
  // A fresh plan forgets everything.
  plan.Reset(800, 600, 1.0f);
  EXPECT_TRUE(plan.Empty());
  const int d = plan.AddBatch(PlannedBatch{0, 0});
  plan.Record(d, left);
  EXPECT_TRUE(plan.CanJoin(d, overLeft));
}

// A draw that does not commute with the joining one blocks the join even
// among many in its grid cell that do: a billboard joining behind opaque
// models or beside draws two pixels apart, an opaque model joining in front
// of billboards, and one draw that differs.
TEST(DrawPlan, OneBlockingDrawAmongManyThatCommuteRefusesTheJoin) {
  const Draw billboard{Kind::Billboard, 100, 100, 120, 120, 100, 110};
  const Draw model{Kind::Model, 100, 100, 120, 120, 10, 20};
  const Draw inFront{Kind::Model, 100, 100, 120, 120, 10, 20};
  const Draw beside{Kind::Billboard, 123, 100, 126, 120, 100, 110};
  const Draw behind{Kind::Billboard, 100, 100, 120, 120, 200, 200};
  Draw farUnknown = inFront;
  farUnknown.farDepth = kNaN;
  Draw untested = inFront;
  untested.depthTest = false;
  Draw sideUnknown = beside;
  sideUnknown.left = kNaN;
  Draw behindUntested = behind;
  behindUntested.depthTest = false;
  Draw nearUnknown = behind;
  nearUnknown.nearDepth = kNaN;
  const struct {
    const char* name;
    Draw joining;
    Draw others;
    Draw blocker;
  } cases[] = {
      {"an opaque model whose far depth is not a number", billboard, inFront, farUnknown},
      {"an opaque model reaching behind the billboard", billboard, inFront, {Kind::Model, 100, 100, 120, 120, 10, 105}},
      {"an opaque model drawn without the depth test", billboard, inFront, untested},
      {"a draw with a side that is not a number", billboard, beside, sideUnknown},
      {"a billboard in front of the model", model, behind, {Kind::Billboard, 100, 100, 120, 120, 5, 5}},
      {"a billboard drawn without the depth test", model, behind, behindUntested},
      {"a billboard whose near depth is not a number", model, behind, nearUnknown},
  };
  for (const auto& c : cases) {
    for (bool withBlocker : {false, true}) {
      DrawPlan plan;
      plan.Reset(800, 600, 1.0f);
      const int a = plan.AddBatch(PlannedBatch{0, 0});
      plan.Record(a, FootprintOf(kCornerDraw));
      const int b = plan.AddBatch(PlannedBatch{1, 0});
      for (int i = 0; i < 40; ++i) {
        plan.Record(b, FootprintOf(c.others));
        if (withBlocker && i == 25) plan.Record(b, FootprintOf(c.blocker));
      }
      EXPECT_EQ(plan.CanJoin(a, FootprintOf(c.joining)), !withBlocker) << c.name << (withBlocker ? "" : " (left out)");
    }
  }
}

// The plan checked the plain way, kept as the reference for the grid: a draw
// may join a batch when it commutes with every draw recorded in a later
// batch, each pair tested. (For draws on the target the grid only skips
// pairs that are apart.)
class PlainPlan {
 public:
  explicit PlainPlan(float nearClip) : nearClip_(nearClip) {}
  int AddBatch() { return batches_++; }
  void Record(int batch, const DrawFootprint& f) { records_.push_back(Recorded{batch, f}); }
  bool CanJoin(int batch, const DrawFootprint& f) const {
    for (const Recorded& r : records_) {
      if (r.batch > batch && !Commute(f, r.footprint)) return false;
    }
    return true;
  }

 private:
  struct Recorded {
    int batch;
    DrawFootprint footprint;
  };
  static bool Known(const DrawFootprint& f) {
    return !std::isnan(f.left) && !std::isnan(f.top) && !std::isnan(f.right) && !std::isnan(f.bottom);
  }
  float Margin(float depth) const {
    const float d = std::fabs(depth);
    return 4.0f * d * d / (nearClip_ * 16777216.0f) + 1.0e-4f * d + 1.0e-3f;
  }
  bool Commute(const DrawFootprint& a, const DrawFootprint& b) const {
    const bool apart = Known(a) && Known(b) &&
                       (a.right + 1.0f < b.left - 1.0f || b.right + 1.0f < a.left - 1.0f ||
                        a.bottom + 1.0f < b.top - 1.0f || b.bottom + 1.0f < a.top - 1.0f);
    if (apart) return true;
    if (!a.depthTested || !b.depthTested) return false;
    if (a.opaque && b.opaque) return true;
    if (a.opaque && a.farDepth + Margin(a.farDepth) < b.nearDepth) return true;
    if (b.opaque && b.farDepth + Margin(b.farDepth) < a.nearDepth) return true;
    return false;
  }

  float nearClip_;
  int batches_ = 0;
  std::vector<Recorded> records_;
};

// Random draws on an 800 x 600 target: mostly small rectangles (inside the
// target with their padding), some of unknown extent or not a number,
// opaque or not, with and without the depth test.
DrawFootprint RandomFootprint(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float kind = unit(random);
  const bool depthTested = unit(random) < 0.9f;
  const bool opaque = unit(random) < 0.4f;
  if (kind < 0.03f) {
    DrawFootprint f = UnboundedFootprint(depthTested);
    f.opaque = opaque;
    return f;
  }
  DrawFootprint f;
  const float width = 1.0f + 79.0f * unit(random);
  const float height = 1.0f + 79.0f * unit(random);
  f.left = 2.0f + (795.0f - width) * unit(random);
  f.top = 2.0f + (595.0f - height) * unit(random);
  f.right = f.left + width;
  f.bottom = f.top + height;
  if (kind < 0.05f) f.top = std::numeric_limits<float>::quiet_NaN();
  f.nearDepth = 1.0f + 499.0f * unit(random);
  f.farDepth = f.nearDepth + 50.0f * unit(random);
  f.depthTested = depthTested;
  f.opaque = opaque;
  return f;
}

// Plans draw `i` of `kind` in both plans as the backend does: it joins the
// newest batch of its kind when it may, else opens a batch of its own. The
// grid must answer the join as the plain check does. Counts both answers.
struct SidePlans {
  DrawPlan& plan;
  PlainPlan& plain;
  int newestOfKind[3] = {-1, -1, -1};
  int joins = 0;
  int refusals = 0;

  void Draw(int i, int kind, const DrawFootprint& f) {
    int batch = newestOfKind[kind];
    if (batch >= 0) {
      const bool mayJoin = plain.CanJoin(batch, f);
      ASSERT_EQ(plan.CanJoin(batch, f), mayJoin) << "draw " << i;
      (mayJoin ? joins : refusals) += 1;
      if (!mayJoin) batch = -1;
    }
    if (batch < 0) {
      batch = plan.AddBatch(PlannedBatch{kind, i});
      ASSERT_EQ(plain.AddBatch(), batch);
      newestOfKind[kind] = batch;
    }
    plan.Record(batch, f);
    plain.Record(batch, f);
  }
};

// Draws of three kinds of GL state arrive in random order, each joining the
// newest batch of its kind when it may, as the backend does. The grid must
// answer every join as the plain check does, so the batches come out alike.
TEST(DrawPlan, JoinsAsThePlainPairwiseCheckOnRandomDraws) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937 random(seed);
    DrawPlan plan;
    plan.Reset(800, 600, 1.0f);
    PlainPlan plain(1.0f);
    SidePlans both{plan, plain};
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int i = 0; i < 600; ++i) {
      const int kind = static_cast<int>(random() % 3);
      const DrawFootprint f = RandomFootprint(random);
      ASSERT_NO_FATAL_FAILURE(both.Draw(i, kind, f));
    }
    // Both answers occur often, so the comparison means something.
    EXPECT_GT(both.joins, 100);
    EXPECT_GT(both.refusals, 20);
  }
}

// Draws crowded into a 160 x 160 pixel corner, so that each grid cell
// holds hundreds of them, arriving mostly far to near (as the game's
// DrawList draws them) or near to far, with some out of order: mostly
// opaque ones (models)
// on the left, mostly translucent ones (billboards) on the right, a few
// without the depth test, of unknown extent or with depths that are not
// numbers.
DrawFootprint CrowdedFootprint(std::mt19937& random, int i, bool farToNear) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float kind = unit(random);
  const bool depthTested = unit(random) < 0.97f;
  const float size = 2.0f + 30.0f * unit(random);
  const float left = 20.0f + 140.0f * unit(random);
  const bool opaque = unit(random) < (left < 80.0f ? 0.97f : 0.03f);
  if (kind < 0.005f) {
    DrawFootprint f = UnboundedFootprint(depthTested);
    f.opaque = opaque;
    return f;
  }
  DrawFootprint f;
  f.left = left;
  f.top = 20.0f + 140.0f * unit(random);
  f.right = f.left + size;
  f.bottom = f.top + size;
  const float step = 1.5f * static_cast<float>(i);
  const float inOrder = farToNear ? 3000.0f - step : 300.0f + step;
  const float centre = unit(random) < 0.9f ? inOrder : 100.0f + 2900.0f * unit(random);
  const float half = opaque ? 2.0f + 6.0f * unit(random) : 0.0f;
  f.nearDepth = centre - half;
  f.farDepth = centre + half;
  if (kind < 0.04f) f.nearDepth = std::numeric_limits<float>::quiet_NaN();
  if (kind > 0.97f) f.farDepth = std::numeric_limits<float>::quiet_NaN();
  f.depthTested = depthTested;
  f.opaque = opaque;
  return f;
}

// As above with crowded cells: every join must still be answered as the
// plain check answers it.
TEST(DrawPlan, JoinsAsThePlainPairwiseCheckWhereCellsHoldHundredsOfDraws) {
  // One plan, reset for each run, as the backend keeps one from frame to
  // frame: nothing of a run may outlive its reset.
  DrawPlan plan;
  for (uint32_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
    std::mt19937 random(seed);
    const bool farToNear = seed <= 13u;
    plan.Reset(800, 600, 1.0f);
    PlainPlan plain(1.0f);
    SidePlans both{plan, plain};
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int i = 0; i < 1800; ++i) {
      const DrawFootprint f = CrowdedFootprint(random, i, farToNear);
      // Opaque draws and translucent ones keep batches of their own kind.
      ASSERT_NO_FATAL_FAILURE(both.Draw(i, f.opaque ? 1 : 0, f));
    }
    EXPECT_GT(both.joins, 300);
    EXPECT_GT(both.refusals, 40);
  }
}

TEST(DrawPlan, BillboardsShareABatchOnlyUnderTheSameBlend) {
  const struct {
    int first, second;
    bool share;
  } cases[] = {
      {kBlendNone, kBlendAlpha, true},        {kBlendAlpha, kBlendAdd, true},
      {kBlendAdd, kBlendNone, true},          {kBlendAlpha, kBlendSubtract, false},
      {kBlendAlpha, kBlendMultiply, false},   {kBlendSubtract, kBlendMultiply, false},
      {kBlendSubtract, kBlendSubtract, true}, {kBlendMultiply, kBlendMultiply, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BillboardBlendClass(c.first) == BillboardBlendClass(c.second), c.share) << c.first << " and " << c.second;
  }
}

}  // namespace
