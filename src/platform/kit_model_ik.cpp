#include "platform/kit_model_ik.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/kit_math.h"

namespace {

Vector3 Row(const Matrix4& m, int r) { return Vector3{m.m[r][0], m.m[r][1], m.m[r][2]}; }

void SetRow(Matrix4* m, int r, Vector3 v) {
  m->m[r][0] = v.x;
  m->m[r][1] = v.y;
  m->m[r][2] = v.z;
}

// The inverse of an affine matrix (row vectors, last column 0 0 0 1);
// identity when its 3x3 part is singular.
Matrix4 InverseAffine(const Matrix4& m) {
  const Vector3 a = Row(m, 0), b = Row(m, 1), c = Row(m, 2);
  const Vector3 bc = Cross3(b, c), ca = Cross3(c, a), ab = Cross3(a, b);
  const float det = Dot3(a, bc);
  if (det == 0.0f || !std::isfinite(det)) return IdentityMatrix();
  // Columns of the inverse 3x3 are the cross products over the determinant.
  Matrix4 r = IdentityMatrix();
  const Vector3 cols[3] = {bc / det, ca / det, ab / det};
  for (int i = 0; i < 3; ++i) {
    r.m[0][i] = cols[i].x;
    r.m[1][i] = cols[i].y;
    r.m[2][i] = cols[i].z;
  }
  const Vector3 t = TransformDirection(Row(m, 3), r);
  SetRow(&r, 3, -t);
  return r;
}

bool ValidFrame(int f, int n) { return f >= 0 && f < n; }

// World matrices of the frames on the way from the top level down to
// `frame`, parents first, from the local matrices.
void UpdateWorldPath(const ModelBase& base, int frame, const std::vector<Matrix4>& local, std::vector<Matrix4>* world,
                     std::vector<int>* path) {
  const int n = static_cast<int>(base.frames.size());
  path->clear();
  for (int f = frame; ValidFrame(f, n) && path->size() <= static_cast<size_t>(n); f = base.frames[f].parent) {
    path->push_back(f);
  }
  for (auto it = path->rbegin(); it != path->rend(); ++it) {
    const int parent = base.frames[*it].parent;
    const bool linked = ValidFrame(parent, n) && it != path->rbegin();
    (*world)[*it] = linked ? MultiplyMatrices(local[*it], (*world)[parent]) : local[*it];
  }
}

// Every world matrix from the local ones (parents before children; a
// parent link out of range or in a cycle counts as top level).
void UpdateAllWorlds(const ModelBase& base, const std::vector<Matrix4>& local, std::vector<Matrix4>* world) {
  const int n = static_cast<int>(base.frames.size());
  std::vector<uint8_t> state(n, 0);
  std::vector<int> chain;
  for (int start = 0; start < n; ++start) {
    chain.clear();
    int f = start;
    while (ValidFrame(f, n) && state[f] == 0) {
      state[f] = 1;
      chain.push_back(f);
      f = base.frames[f].parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const int parent = base.frames[*it].parent;
      const bool linked = ValidFrame(parent, n) && state[parent] == 2;
      (*world)[*it] = linked ? MultiplyMatrices(local[*it], (*world)[parent]) : local[*it];
      state[*it] = 2;
    }
  }
}

// The link's local matrix with its rotation part replaced: scale rows keep
// their lengths, the translation row stays.
void SetLocalRotation(Matrix4* local, const Matrix4& rotation) {
  for (int r = 0; r < 3; ++r) {
    const float scale = Length3(Row(*local, r));
    SetRow(local, r, Row(rotation, r) * scale);
  }
}

// The rotation part of a local matrix (its rows normalised).
Matrix4 LocalRotation(const Matrix4& local) {
  Matrix4 r = IdentityMatrix();
  for (int i = 0; i < 3; ++i) SetRow(&r, i, Normalize3(Row(local, i)));
  return r;
}

// The parent's world matrix of a frame (identity at the top level).
Matrix4 ParentWorld(const ModelBase& base, int frame, const std::vector<Matrix4>& world) {
  const int parent = base.frames[frame].parent;
  return ValidFrame(parent, static_cast<int>(base.frames.size())) ? world[parent] : IdentityMatrix();
}

// One turn of an ordinary link: in its parent's space, the rotation about
// the link's origin taking the effector's direction to the goal's.
void TurnLink(int link, Vector3 effector, Vector3 goal, float limit, const ModelBase& base, std::vector<Matrix4>* local,
              const std::vector<Matrix4>& world) {
  const Matrix4 toParent = InverseAffine(ParentWorld(base, link, world));
  const Vector3 origin = Row((*local)[link], 3);
  const Vector3 e = Normalize3(TransformPoint(effector, toParent) - origin);
  const Vector3 g = Normalize3(TransformPoint(goal, toParent) - origin);
  const Vector3 axis = Cross3(e, g);
  if (LengthSquared3(e) == 0.0f || LengthSquared3(g) == 0.0f || LengthSquared3(axis) == 0.0f) return;
  const float angle = std::min(AngleBetween(e, g), limit);
  if (!(angle > 0.0f)) return;
  const Matrix4 turned = MultiplyMatrices(LocalRotation((*local)[link]), RotationAboutAxis(axis, angle));
  SetLocalRotation(&(*local)[link], turned);
}

// The bend of a knee at which the effector lies as far from `pivot` (the
// next link outward) as the goal does, on the folding side; `fallback` when
// the knee sits on the pivot. Pointing a nearly straight knee at the goal
// barely moves the effector, so descent from a straight leg would need far
// more iterations than a chain has; matching the distance instead lets the
// next link's turn put the effector on the goal.
float KneeBendForReach(Vector3 effectorInKnee, Vector3 pivot, Vector3 goal, Vector3 origin, float fallback) {
  const Vector3 u = pivot - origin;
  const Vector3 p = effectorInKnee;
  const float reach = Length3(goal - pivot);
  // |p Rx(b) - u| = reach  <=>  a cos b + c sin b = want.
  const float want = 0.5f * (LengthSquared3(p) + LengthSquared3(u) - reach * reach) - p.x * u.x;
  const float a = p.y * u.y + p.z * u.z;
  const float c = p.y * u.z - p.z * u.y;
  const float r = std::sqrt(a * a + c * c);
  if (!(r > 0.0f)) return fallback;
  // Of the two solutions, the folding one (b <= 0 once wrapped to -pi..pi).
  const float middle = std::atan2(c, a);
  const float spread = std::acos(std::clamp(want / r, -1.0f, 1.0f));
  const float first = std::remainder(middle + spread, 2.0f * kPi);
  const float second = std::remainder(middle - spread, 2.0f * kPi);
  return first <= 0.0f ? first : second;
}

// One turn of a knee: its bend about its own x axis moves toward the bend
// that brings the effector within reach of the goal (see KneeBendForReach;
// without a next link, toward the signed angle about x from the effector to
// the goal), at most `limit`, and stays between -pi and -kIkKneeMinimumBend
// (a negative turn about x folds the shin toward +z).
void TurnKnee(int link, int pivotLink, Vector3 effector, Vector3 goal, float limit, const ModelBase& base,
              std::vector<Matrix4>* local, const std::vector<Matrix4>& world) {
  const Matrix4 toParent = InverseAffine(ParentWorld(base, link, world));
  const Vector3 origin = Row((*local)[link], 3);
  const Vector3 e = TransformPoint(effector, toParent) - origin;
  const Vector3 g = TransformPoint(goal, toParent) - origin;
  const Matrix4 rotation = LocalRotation((*local)[link]);
  // The current bend, read from where the rotation takes the y axis.
  float bend = std::atan2(rotation.m[1][2], rotation.m[1][1]);
  const float cross = e.y * g.z - e.z * g.y;
  const float dot = e.y * g.y + e.z * g.z;
  float wanted = bend + ((cross == 0.0f && dot == 0.0f) ? 0.0f : std::atan2(cross, dot));
  if (pivotLink >= 0) {
    const Vector3 inKnee = TransformPoint(effector, InverseAffine(world[link]));
    const Vector3 pivot = TransformPoint(Row(world[pivotLink], 3), toParent);
    wanted = KneeBendForReach(inKnee, pivot, TransformPoint(goal, toParent), origin, wanted);
  }
  // The shortest way round to the wanted bend.
  float step = std::remainder(wanted - bend, 2.0f * kPi);
  step = std::clamp(step, -limit, limit);
  bend = std::clamp(bend + step, -kPi, -kIkKneeMinimumBend);
  SetLocalRotation(&(*local)[link], RotationAboutAxis(Vector3{1.0f, 0.0f, 0.0f}, bend));
}

}  // namespace

// The stored control weight is read in units of 4 radians, the reading under
// which a leg chain's usual weight of 0.5 is the 2-radian turn its converted
// form states: each link turns at most 4 x weight radians per iteration.
float IkTurnLimit(float controlWeight) { return 4.0f * controlWeight; }

void SolveModelIk(const ModelBase& base, std::vector<Matrix4>* local, std::vector<Matrix4>* world) {
  if (base.ikChains.empty()) return;
  const int n = static_cast<int>(base.frames.size());
  if (local->size() < static_cast<size_t>(n) || world->size() < static_cast<size_t>(n)) return;
  std::vector<int> path;
  for (const IkChain& chain : base.ikChains) {
    if (!ValidFrame(chain.goal, n) || !ValidFrame(chain.effector, n)) continue;
    const float limit = IkTurnLimit(chain.limit);
    const Vector3 goal = Row((*world)[chain.goal], 3);
    for (int iteration = 0; iteration < chain.iterations; ++iteration) {
      if (Length3(Row((*world)[chain.effector], 3) - goal) < kIkReachedDistance) break;
      for (size_t k = 0; k < chain.links.size(); ++k) {
        const int link = chain.links[k];
        if (!ValidFrame(link, n)) continue;
        const Vector3 effector = Row((*world)[chain.effector], 3);
        const bool knee = k < chain.knees.size() && chain.knees[k] != 0;
        if (knee) {
          const int pivot = k + 1 < chain.links.size() && ValidFrame(chain.links[k + 1], n) ? chain.links[k + 1] : -1;
          TurnKnee(link, pivot, effector, goal, limit, base, local, *world);
        } else {
          TurnLink(link, effector, goal, limit, base, local, *world);
        }
        // The link and everything down to the effector move with it.
        UpdateWorldPath(base, chain.effector, *local, world, &path);
      }
    }
    UpdateAllWorlds(base, *local, world);
  }
}
