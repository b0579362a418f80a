/*
 * Draws white 3D lines: a box's twelve edges, a ray from P running 1000 times P to Q, and segments
 * or rays between StageWork records, skipping a pair when either record lookup is null.
 */
#include "scripts/figure_lines.h"

#include "core/shared_constants.h"
#include "platform/kit_3d.h"
#include "platform/kit_math.h"

namespace {

// Edges 0-3 close corners 0-3, the next four join corner i to i + 4, and the last four close
// corners 4-7.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};

}  // namespace

void DrawBoxEdges(const Vector3* corners, float scale) {
  for (const auto& e : kBoxEdges) DrawSegment3D(scale * corners[e[0]], scale * corners[e[1]], kShared.White);
}

void DrawRay(Vector3 p, Vector3 q) { DrawSegment3D(p, p + 1000.0f * (q - p), kShared.White); }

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

void WorkSegmentPairs(StageWork& work, int count) {
  for (int n = 0; n < count; ++n) WorkLine(work, 2 * n, 2 * n + 1, false);
}
