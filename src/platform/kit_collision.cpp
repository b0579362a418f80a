/*
 * Answers which triangles of a model a sphere touches, using a uniform grid over the triangles'
 * bounding box to cut down the exact tests. BuildCollisionGrid takes ownership of the triangles
 * and measures the box from their finite corners. For more than kDirectTestTriangles triangles it
 * sorts each triangle's index into every cell its own box overlaps, stored as per-cell start
 * offsets into one shared item array. SphereHitsGrid visits the cells under the sphere's box,
 * tests each listed triangle once with the closest-point test, and returns ascending indices; with
 * no cells it tests every triangle.
 */
#include "platform/kit_collision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/kit_math.h"

namespace {

// At or below this many triangles no cells are built, and every query tests all triangles
// directly.
constexpr size_t kDirectTestTriangles = 32;

// Closest point of triangle abc to p (the region test of Ericson's
// "Real-Time Collision Detection", 5.1.5).
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  // Tests p against the regions of the three corners and three edges in turn and returns the first
  // that holds it; only when none does is p over the face, and the point comes from the
  // barycentric weights v and w.
  const Vector3 ab = b - a;
  const Vector3 ac = c - a;
  const Vector3 ap = p - a;
  const float d1 = Dot3(ab, ap);
  const float d2 = Dot3(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = Dot3(ab, bp);
  const float d4 = Dot3(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Dot3(ab, cp);
  const float d6 = Dot3(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = va + vb + vc;
  if (denom == 0.0f) return a;  // a degenerate triangle: its corner
  const float v = vb / denom;
  const float w = vc / denom;
  return a + ab * v + ac * w;
}

// Maps a coordinate to its cell along one axis, clamped into 0..divisions-1 so points outside the
// box fall in the edge cells. With low 0, cell size 2 and 8 divisions, 5 gives floor(2.5) = 2, and
// 40 gives 20, clamped to 7.
int CellIndex(const CollisionGrid& g, float value, int axis) {
  const float low = axis == 0 ? g.low.x : axis == 1 ? g.low.y : g.low.z;
  const float size = axis == 0 ? g.cellSize.x : axis == 1 ? g.cellSize.y : g.cellSize.z;
  const float f = std::floor((value - low) / size);
  if (!(f >= 0.0f)) return 0;  // below the box, or not a number
  const int i = f >= static_cast<float>(g.divisions[axis]) ? g.divisions[axis] - 1 : static_cast<int>(f);
  return i;
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The cell box [lo, hi] (per axis) of an axis-aligned box.
void CellRange(const CollisionGrid& g, Vector3 low, Vector3 high, int lo[3], int hi[3]) {
  for (int a = 0; a < 3; ++a) {
    lo[a] = CellIndex(g, Axis(low, a), a);
    hi[a] = CellIndex(g, Axis(high, a), a);
  }
}

}  // namespace

void BuildCollisionGrid(std::vector<ModelTriangle> triangles, int divX, int divY, int divZ, CollisionGrid* g) {
  const int divs[3] = {divX, divY, divZ};
  // Each axis gets 1..64 cells, so a grid never has more than 64 x 64 x 64 cells.
  for (int a = 0; a < 3; ++a) g->divisions[a] = std::clamp(divs[a], 1, 64);
  g->triangles = std::move(triangles);
  Vector3 low{0.0f, 0.0f, 0.0f};
  Vector3 high{0.0f, 0.0f, 0.0f};
  bool first = true;
  for (const ModelTriangle& t : g->triangles) {
    for (const Vector3& c : t.corners) {
      // Non-finite corners are left out of the box; if no corner is finite the box stays at the
      // origin.
      if (!IsFinite3(c)) continue;
      if (first) {
        low = high = c;
        first = false;
      }
      low = Vector3{std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
      high = Vector3{std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
  }
  g->low = low;
  // Cleared before the early return, so a small model rebuilt into an old grid cannot keep the
  // previous model's cells.
  g->cellStart.clear();
  g->cellItems.clear();
  // A few triangles are quicker to test one by one than to sort into cells.
  if (g->triangles.size() <= kDirectTestTriangles) return;
  const Vector3 extent = high - low;
  // An axis with no extent, as in a flat model, gets cells of size 1, so CellIndex never divides
  // by zero.
  auto size = [](float e, int d) { return e > 0.0f ? e / static_cast<float>(d) : 1.0f; };
  g->cellSize =
      Vector3{size(extent.x, g->divisions[0]), size(extent.y, g->divisions[1]), size(extent.z, g->divisions[2])};
  const int cells = g->divisions[0] * g->divisions[1] * g->divisions[2];
  // Each cell's count goes one slot to its right, so the prefix sum below turns counts into start
  // offsets, with counts[cells] the total number of entries.
  std::vector<int> counts(static_cast<size_t>(cells) + 1, 0);
  std::vector<std::array<int, 6>> ranges(g->triangles.size());
  for (size_t i = 0; i < g->triangles.size(); ++i) {
    const ModelTriangle& t = g->triangles[i];
    Vector3 tl = t.corners[0];
    Vector3 th = t.corners[0];
    for (const Vector3& c : t.corners) {
      tl = Vector3{std::min(tl.x, c.x), std::min(tl.y, c.y), std::min(tl.z, c.z)};
      th = Vector3{std::max(th.x, c.x), std::max(th.y, c.y), std::max(th.z, c.z)};
    }
    int lo[3];
    int hi[3];
    CellRange(*g, tl, th, lo, hi);
    // The range is kept so the filling pass visits exactly the cells the counting pass counted.
    ranges[i] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    for (int z = lo[2]; z <= hi[2]; ++z) {
      for (int y = lo[1]; y <= hi[1]; ++y) {
        for (int x = lo[0]; x <= hi[0]; ++x) ++counts[(z * g->divisions[1] + y) * g->divisions[0] + x + 1];
      }
    }
  }
  for (int c = 0; c < cells; ++c) counts[c + 1] += counts[c];
  g->cellStart = counts;
  g->cellItems.assign(static_cast<size_t>(counts[cells]), 0);
  // fill holds each cell's next free slot, starting at its offset; triangles are placed in index
  // order, so each cell's list is ascending.
  std::vector<int> fill(counts.begin(), counts.end() - 1);
  for (size_t i = 0; i < g->triangles.size(); ++i) {
    const auto& r = ranges[i];
    for (int z = r[2]; z <= r[5]; ++z) {
      for (int y = r[1]; y <= r[4]; ++y) {
        for (int x = r[0]; x <= r[3]; ++x) {
          g->cellItems[fill[(z * g->divisions[1] + y) * g->divisions[0] + x]++] = static_cast<int>(i);
        }
      }
    }
  }
}

bool SphereTouchesTriangle(Vector3 centre, float radius, const Vector3 corners[3]) {
  const Vector3 q = ClosestPointOnTriangle(centre, corners[0], corners[1], corners[2]);
  return LengthSquared3(q - centre) <= radius * radius;
}

void SphereHitsGrid(const CollisionGrid& g, Vector3 centre, float radius, std::vector<int>* hits) {
  hits->clear();
  if (g.triangles.empty() || !(radius >= 0.0f) || !IsFinite3(centre)) return;
  // An empty cellStart marks a model small enough to test triangle by triangle.
  if (g.cellStart.empty()) {
    for (size_t t = 0; t < g.triangles.size(); ++t) {
      if (SphereTouchesTriangle(centre, radius, g.triangles[t].corners)) hits->push_back(static_cast<int>(t));
    }
    return;
  }
  const Vector3 r{radius, radius, radius};
  const Vector3 low = centre - r;
  const Vector3 high = centre + r;
  // A sphere wholly outside the grid's box touches nothing (cells clamp at
  // the edges, so test the box first).
  const Vector3 boxHigh{g.low.x + g.cellSize.x * g.divisions[0], g.low.y + g.cellSize.y * g.divisions[1],
                        g.low.z + g.cellSize.z * g.divisions[2]};
  if (high.x < g.low.x || high.y < g.low.y || high.z < g.low.z || low.x > boxHigh.x || low.y > boxHigh.y ||
      low.z > boxHigh.z) {
    return;
  }
  int lo[3];
  int hi[3];
  CellRange(g, low, high, lo, hi);
  // Triangles already tested in this query carry its stamp (a triangle
  // spans several cells).
  static thread_local std::vector<uint32_t> seen;
  static thread_local uint32_t stamp = 0;
  // seen grows to fit the largest grid queried on this thread; entries past this grid's triangles
  // are simply unused.
  if (seen.size() < g.triangles.size()) seen.resize(g.triangles.size(), 0);
  // When the stamp wraps to 0 all marks are wiped, since an old mark could otherwise equal a
  // reused stamp value.
  if (++stamp == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
  for (int z = lo[2]; z <= hi[2]; ++z) {
    for (int y = lo[1]; y <= hi[1]; ++y) {
      for (int x = lo[0]; x <= hi[0]; ++x) {
        const int c = (z * g.divisions[1] + y) * g.divisions[0] + x;
        for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
          const int t = g.cellItems[k];
          if (seen[t] == stamp) continue;
          seen[t] = stamp;
          if (SphereTouchesTriangle(centre, radius, g.triangles[t].corners)) hits->push_back(t);
        }
      }
    }
  }
  // Cells are visited in z, y, x order, so hits are in no index order until sorted.
  std::sort(hits->begin(), hits->end());
}
