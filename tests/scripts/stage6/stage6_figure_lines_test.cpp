// Which figure points each marker of the figure cards joins. The figure is
// worked out here in double from its definition for an obliquely turned
// boss: pt(R, a, g) turns the side axis S = U x F, scaled to R, by a about
// F, a quarter turn about S, then g about F (right-handed turns). Every
// marker must sit on its "from" point and face its "to" point, in the order
// the rays, chords and star lines are listed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scripts/stage6/stage6_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using s6::kPiD;
using Stage6FigureLines = Stage6Field;

struct D3 {
  double x, y, z;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 UnitD(D3 a) { return a * (1.0 / std::sqrt(Dot(a, a))); }
D3 Of(Vector3 v) { return {v.x, v.y, v.z}; }

// v turned by theta about the unit axis k, right-handed.
D3 Turn(D3 v, D3 k, double theta) {
  return v * std::cos(theta) + Cross(k, v) * std::sin(theta) + k * (Dot(k, v) * (1.0 - std::cos(theta)));
}

// The 200 work entries of a figure laid out for a boss at p facing f with up u.
std::vector<D3> FigureFor(D3 p, D3 f, D3 u) {
  const D3 s = UnitD(Cross(u, f));
  const auto pt = [&](double r, double alpha, double gamma) {
    return Turn(Turn(Turn(s * r, f, alpha), s, kPiD / 2.0), f, gamma);
  };
  const double beta[3] = {2.0 * kPiD / 5.0, 3.0 * kPiD / 10.0, kPiD / 5.0};
  const double tilt = kPiD / 32.0;
  std::vector<D3> w(200, D3{0.0, 0.0, 0.0});
  for (int series = 0; series < 3; ++series) {
    for (int j = 0; j < 6; ++j) {
      const double phi = (series == 1 ? kPiD / 6.0 : 0.0) + j * kPiD / 3.0;
      const int g = 54 * series + 9 * j;
      w[g + 0] = pt(100.0, beta[series] - tilt, phi - tilt);
      w[g + 1] = pt(100.0, beta[series] - tilt, phi + tilt);
      w[g + 2] = pt(100.0, beta[series] + tilt, phi - tilt);
      w[g + 3] = pt(100.0, beta[series] + tilt, phi + tilt);
      for (int i = 0; i < 4; ++i) w[g + 4 + i] = w[g + i] * 2.0;
      w[g + 8] = pt(300.0, beta[series], phi);
    }
  }
  for (int j = 0; j < 6; ++j) {
    w[162 + j] = pt(100.0, 7.0 * kPiD / 16.0, j * kPiD / 3.0);
    w[168 + j] = w[162 + j] * 2.0;
  }
  for (int e = 0; e <= 173; ++e) w[e] = w[e] + p;
  w[198] = p + f * 300.0;
  w[199] = p;
  return w;
}

// One end of a line: a group point G(s, j, m), an inner point C(j)
// or its double D(j), the point A ahead or the centre O.
enum Kind { kG, kC, kD, kA, kO };
struct End {
  Kind kind;
  int s;
  int j;  // the group; relative to j in the star-line table
  int m;
};
struct Line {
  End from;
  End to;
};

int Wrap(int j) { return ((j % 6) + 6) % 6; }
int Entry(End e, int j) {
  switch (e.kind) {
    case kG: return 54 * e.s + 9 * Wrap(j + e.j) + e.m;
    case kC: return 162 + Wrap(j + e.j);
    case kD: return 168 + Wrap(j + e.j);
    case kA: return 198;
    case kO: return 199;
  }
  return -1;
}
std::string Name(End e, int j) { return "entry " + std::to_string(Entry(e, j)); }

// Rays: from the centre to the group points 0 to 3 of series 0 and 1 and
// 0 to 1 of series 2, group by group, then to C(0) to C(5).
std::vector<Line> RayLines() {
  const int drawn[3] = {4, 4, 2};
  std::vector<Line> lines;
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      for (int m = 0; m < drawn[s]; ++m) lines.push_back({{kO, 0, 0, 0}, {kG, s, j, m}});
    }
  }
  for (int j = 0; j < 6; ++j) lines.push_back({{kO, 0, 0, 0}, {kC, 0, j, 0}});
  return lines;
}

// Chords: each small point to the double across its group (0 -> 7, 1 -> 6,
// 2 -> 5, 3 -> 4; series 2 draws only the first two), then C(j) to the
// double of the opposite direction, D(j + 3).
std::vector<Line> ChordLines() {
  const int drawn[3] = {4, 4, 2};
  const int across[4] = {7, 6, 5, 4};
  std::vector<Line> lines;
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 6; ++j) {
      for (int m = 0; m < drawn[s]; ++m) lines.push_back({{kG, s, j, m}, {kG, s, j, across[m]}});
    }
  }
  for (int j = 0; j < 6; ++j) lines.push_back({{kC, 0, j, 0}, {kD, 0, j + 3, 0}});
  return lines;
}

// The eleven star lines drawn for each group j, relative to j.
constexpr Line kStarLines[] = {
    {{kG, 0, 0, 6}, {kA, 0, 0, 0}},   {{kG, 0, 0, 7}, {kA, 0, 0, 0}},   {{kC, 0, 0, 0}, {kG, 0, 0, 8}},
    {{kG, 1, -1, 7}, {kG, 0, 0, 8}},  {{kG, 0, 0, 6}, {kG, 0, 0, 8}},   {{kG, 0, 1, 4}, {kG, 1, 0, 8}},
    {{kG, 2, 1, 6}, {kG, 1, 0, 8}},   {{kG, 0, 0, 5}, {kG, 1, 0, 8}},   {{kG, 2, 0, 7}, {kG, 1, 0, 8}},
    {{kG, 1, -1, 5}, {kG, 0, 0, 8}},  {{kG, 1, 0, 4}, {kG, 0, 0, 8}},
};

std::vector<Line> StarLinesOf(int j) {
  std::vector<Line> lines;
  for (const Line& l : kStarLines) {
    lines.push_back({{l.from.kind, l.from.s, j + l.from.j, l.from.m}, {l.to.kind, l.to.s, j + l.to.j, l.to.m}});
  }
  return lines;
}

// Each marker, in spawn order, sits on its line's first point and faces the
// second (the marker groups are beams: their direction is kept in forward).
void ExpectLines(const std::vector<const Bullet*>& markers, const std::vector<Line>& lines, const std::vector<D3>& w,
                 const std::string& what) {
  ASSERT_EQ(lines.size(), markers.size()) << what;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const D3 from = w[static_cast<std::size_t>(Entry(lines[i].from, 0))];
    const D3 to = w[static_cast<std::size_t>(Entry(lines[i].to, 0))];
    const D3 dir = UnitD(to - from);
    const std::string at =
        what + " marker " + std::to_string(i) + ": " + Name(lines[i].from, 0) + " -> " + Name(lines[i].to, 0);
    const Bullet& b = *markers[i];
    EXPECT_NEAR(from.x, b.position.x, 5e-3) << at;
    EXPECT_NEAR(from.y, b.position.y, 5e-3) << at;
    EXPECT_NEAR(from.z, b.position.z, 5e-3) << at;
    EXPECT_NEAR(dir.x, b.forward.x, 2e-4) << at;
    EXPECT_NEAR(dir.y, b.forward.y, 2e-4) << at;
    EXPECT_NEAR(dir.z, b.forward.z, 2e-4) << at;
  }
}

TEST_F(Stage6FigureLines, MarkersJoinTheirFigurePoints) {
  struct Card {
    StageRoutine routine;
    int starGroup;
  };
  const Card cards[] = {{Stage6BossAttack5, 6}, {Stage6BossAttack6, 10}};
  for (const Card& card : cards) {
    const std::string name = card.starGroup == 6 ? "card 41" : "card 46";
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
    ClearBullets();
    // The stage's marker groups are model beams.
    boss().groupType[10] = kGroupModelBeams;
    boss().groupType[6] = kGroupModelBeams;
    FaceBossObliquely();
    boss().position = Vector3{20.0f, -10.0f, -120.0f};
    const std::vector<D3> w = FigureFor(Of(boss().position), Of(boss().forward), Of(boss().up));
    CallAt(card.routine, 30);
    // The figure stays where it was laid out when the boss moves on.
    boss().position = Vector3{27.0f, -13.0f, -109.0f};
    ClearBullets();
    CallAt(card.routine, 45);
    ExpectLines(BulletsOf(10), RayLines(), w, name + " ray");
    ClearBullets();
    CallAt(card.routine, 60);
    ExpectLines(BulletsOf(10), ChordLines(), w, name + " chord");
    ClearBullets();
    CallAt(card.routine, 75);
    std::vector<Line> stars;
    for (int j = 0; j < 6; ++j) {
      for (const Line& l : StarLinesOf(j)) stars.push_back(l);
    }
    ExpectLines(BulletsOf(card.starGroup), stars, w, name + " star line");
  }
}

}  // namespace
