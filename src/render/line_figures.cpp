#include "render/line_figures.h"

#include "platform/kit_3d.h"
#include "platform/kit_math.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"

namespace {

constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};

// A segment or a ray between StageWork entries; entries outside the stage's
// array draw nothing.
void WorkLine(StageWork& work, int from, int to, bool ray) {
  const Vector3* a = StageWorkRecord(work, from);
  const Vector3* b = StageWorkRecord(work, to);
  if (a == nullptr || b == nullptr) return;
  if (ray) {
    DrawRay(*a, *b);
  } else {
    DrawSegment3D(*a, *b, kShared.White);
  }
}

// Segments from entry 2n to 2n + 1, n = 0..count-1.
void WorkSegmentPairs(StageWork& work, int count) {
  for (int n = 0; n < count; ++n) WorkLine(work, 2 * n, 2 * n + 1, false);
}

}  // namespace

void DrawBoxEdges(const Vector3* corners, float scale) {
  for (const auto& e : kBoxEdges) DrawSegment3D(scale * corners[e[0]], scale * corners[e[1]], kShared.White);
}

void DrawRay(Vector3 p, Vector3 q) { DrawSegment3D(p, p + 1000.0f * (q - p), kShared.White); }

void DrawStarFigure(StageWork& work, int slot, int sectionFrame) {
  const int t = ((sectionFrame % 150) + 150) % 150;
  const bool rays = slot == 6;
  if (t >= 30 && t < 45) {
    for (int i = 0; i < 18; ++i) {
      const int kCount = i >= 12 ? 2 : 4;
      for (int k = 0; k < kCount; ++k) WorkLine(work, 199, 9 * i + k, rays);
    }
    for (int j = 0; j < 6; ++j) WorkLine(work, 199, 162 + j, rays);
  }
  if (t >= 30 && t < 60) {
    for (int i = 0; i < 18; ++i) {
      WorkLine(work, 9 * i, 9 * i + 7, rays);
      WorkLine(work, 9 * i + 1, 9 * i + 6, rays);
      if (i < 12) {
        WorkLine(work, 9 * i + 2, 9 * i + 5, rays);
        WorkLine(work, 9 * i + 3, 9 * i + 4, rays);
      }
    }
    constexpr int kTail[6][2] = {{162, 171}, {163, 172}, {164, 173}, {165, 168}, {166, 169}, {167, 170}};
    for (const auto& p : kTail) WorkLine(work, p[0], p[1], rays);
  }
  if (t >= 30 && t < 75) {
    for (int i = 0; i < 6; ++i) {
      const int a = 9 * i;
      const int p = i == 0 ? 106 : 52 + a;
      const int q = i < 5 ? 13 + a : 4;
      const int r = i < 5 ? 123 + a : 114;
      const int u = i == 0 ? 104 : 50 + a;
      const int pairs[11][2] = {{6 + a, 198},  {7 + a, 198},   {168 + i, 8 + a}, {p, 8 + a},
                                {60 + a, 8 + a}, {q, 62 + a},  {r, 62 + a},      {5 + a, 62 + a},
                                {115 + a, 62 + a}, {u, 8 + a}, {58 + a, 8 + a}};
      for (const auto& pr : pairs) WorkLine(work, pr[0], pr[1], true);
    }
  }
}

void DrawLineFigures(const RenderView& v) {
  const GameState& s = v.state;
  const int slot = v.actors[1].role;
  if (s.stageIndex == kPhantasmStage && s.section == kSectionMidboss && slot == 5 && s.sectionFrame > 0) {
    const Vector3* scale = StageWorkRecord(v.work, 0);
    if (scale != nullptr) DrawBoxEdges(kShared.BoxCorners, scale->x);
  } else if (s.stageIndex == kPhantasmStage && s.section == kSectionBoss && slot == 4 && s.sectionFrame >= 0) {
    WorkSegmentPairs(v.work, 30);
  } else if (s.stageIndex == kStage1 && slot == 6) {
    WorkSegmentPairs(v.work, 6);
  } else if (s.stageIndex == kStage4 && s.section == kSectionSecondRoad) {
    for (int i = 82; i <= 121; ++i) {
      const Actor& a = v.actors[i];
      if (a.role == 2) DrawSegment3D(a.position, a.position + Vector3{0.0f, 0.0f, 300.0f}, kShared.White);
    }
  } else if (s.stageIndex == kStage6 && (slot == 5 || slot == 6)) {
    DrawStarFigure(v.work, slot, s.sectionFrame);
  }
}
