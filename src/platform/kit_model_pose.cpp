/*
 * Turns a model's animation keys into posed matrices. AnimatedPose samples one animation's key
 * sets through SampleKeySet and lays the values over a frame's bind pose, held in Pose as
 * translation, scale and a quaternion. PoseModelFrames blends the poses of all weighted
 * attachments per frame, builds local matrices with PoseMatrix, chains them parents first into
 * world matrices and passes both to SolveModelIk. BuildModelPalette multiplies those by an
 * instance matrix and appends skin bones. Matrices use row vectors, so a child's world is its
 * local times its parent's world.
 */
#include "platform/kit_model_pose.h"

#include <cmath>
#include <cstddef>

#include "platform/kit_math.h"
#include "platform/kit_model_ik.h"

namespace {

// A decomposed local transform whose defaults are the identity.
struct Pose {
  Vector3 translation{0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f, 1.0f, 1.0f};
  float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // quaternion x, y, z, w
};

// Quaternion of a rotation matrix (row vectors) and back, in one
// convention, so a rotation survives the round trip.
void QuaternionOf(const Matrix4& r, float q[4]) {
  const float m00 = r.m[0][0], m11 = r.m[1][1], m22 = r.m[2][2];
  const float trace = m00 + m11 + m22;
  // Branches on the largest of the trace and the three diagonal entries so the divisor s stays
  // well away from zero; for the identity the trace is 3, s is 4 and the result is (0, 0, 0, 1).
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q[3] = 0.25f * s;
    q[0] = (r.m[1][2] - r.m[2][1]) / s;
    q[1] = (r.m[2][0] - r.m[0][2]) / s;
    q[2] = (r.m[0][1] - r.m[1][0]) / s;
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q[3] = (r.m[1][2] - r.m[2][1]) / s;
    q[0] = 0.25f * s;
    q[1] = (r.m[1][0] + r.m[0][1]) / s;
    q[2] = (r.m[2][0] + r.m[0][2]) / s;
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q[3] = (r.m[2][0] - r.m[0][2]) / s;
    q[0] = (r.m[1][0] + r.m[0][1]) / s;
    q[1] = 0.25f * s;
    q[2] = (r.m[2][1] + r.m[1][2]) / s;
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q[3] = (r.m[0][1] - r.m[1][0]) / s;
    q[0] = (r.m[2][0] + r.m[0][2]) / s;
    q[1] = (r.m[2][1] + r.m[1][2]) / s;
    q[2] = 0.25f * s;
  }
}

Matrix4 RotationOf(const float q[4]) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  Matrix4 r = IdentityMatrix();
  r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  r.m[0][1] = 2.0f * (x * y + z * w);
  r.m[0][2] = 2.0f * (x * z - y * w);
  r.m[1][0] = 2.0f * (x * y - z * w);
  r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  r.m[1][2] = 2.0f * (y * z + x * w);
  r.m[2][0] = 2.0f * (x * z + y * w);
  r.m[2][1] = 2.0f * (y * z - x * w);
  r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return r;
}

// The rotation matrix of Euler angles (in an order) then a quaternion, as a
// frame's transform composes them.
Matrix4 FrameRotation(Vector3 euler, int order, const std::array<float, 4>& quaternion) {
  // One ModelFrame per thread is reused rather than built per call; translation and scale are
  // reset to zero and one each time so the returned matrix holds only the rotation.
  static thread_local ModelFrame scratch;
  scratch.translation = Vector3{0.0f, 0.0f, 0.0f};
  scratch.scale = Vector3{1.0f, 1.0f, 1.0f};
  scratch.rotation = euler;
  scratch.rotationOrder = order;
  scratch.quaternion = quaternion;
  return FrameLocalMatrix(scratch);
}

Pose BindPose(const ModelFrame& frame) {
  Pose p;
  p.translation = frame.translation;
  p.scale = frame.scale;
  QuaternionOf(FrameRotation(frame.rotation, frame.rotationOrder, frame.quaternion), p.rotation);
  return p;
}

// The pose of one frame under one animation at time t.
Pose AnimatedPose(const ModelBase& m, const ModelFrame& frame, const ModelAnimation& anim, float t) {
  // Channels the animation has no keys for keep the frame's bind values.
  Pose p = BindPose(frame);
  Vector3 euler{0.0f, 0.0f, 0.0f};
  bool eulerKeys = false;
  const int first = anim.keySetFirst;
  const int count = anim.keySetCount;
  if (first < 0 || count <= 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m.keySets.size()) return p;
  // Key sets apply in order, so when two drive the same channel the later one wins.
  for (int s = first; s < first + count; ++s) {
    const KeySet& k = m.keySets[s];
    const int n = ModelKeyValueCount(k.kind);
    if (n <= 0 || n > 4) continue;
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!SampleKeySet(m, k, t, v, n)) continue;
    const Vector3 vec{v[0], v[1], v[2]};
    switch (static_cast<ModelKeyTarget>(k.target)) {
      case ModelKeyTarget::kRotation:
        // Blended quaternion samples need not be unit length, so they are normalised here; a
        // zero-length sample keeps the bind rotation.
        if (n == 4) {
          const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
          if (len > 0.0f) {
            for (int c = 0; c < 4; ++c) p.rotation[c] = v[c] / len;
          }
        } else if (n == 3) {
          // Euler keys are only gathered here, because the axes may come from separate key sets;
          // they become a rotation after the loop.
          euler = vec;
          eulerKeys = true;
        }
        break;
      case ModelKeyTarget::kRotationX:
        euler.x = v[0];
        eulerKeys = true;
        break;
      case ModelKeyTarget::kRotationY:
        euler.y = v[0];
        eulerKeys = true;
        break;
      case ModelKeyTarget::kRotationZ:
        euler.z = v[0];
        eulerKeys = true;
        break;
      case ModelKeyTarget::kScale:
        if (n == 3) p.scale = vec;
        break;
      case ModelKeyTarget::kScaleX:
        p.scale.x = v[0];
        break;
      case ModelKeyTarget::kScaleY:
        p.scale.y = v[0];
        break;
      case ModelKeyTarget::kScaleZ:
        p.scale.z = v[0];
        break;
      case ModelKeyTarget::kTranslation:
        if (n == 3) p.translation = vec;
        break;
      case ModelKeyTarget::kTranslationX:
        p.translation.x = v[0];
        break;
      case ModelKeyTarget::kTranslationY:
        p.translation.y = v[0];
        break;
      case ModelKeyTarget::kTranslationZ:
        p.translation.z = v[0];
        break;
      default:
        break;
    }
  }
  // Axes no key set drives stay at 0 here instead of taking the bind rotation's angles.
  if (eulerKeys) {
    // Euler keys replace the whole rotation, turned in the animation's order.
    QuaternionOf(FrameRotation(euler, anim.rotationOrder, {0.0f, 0.0f, 0.0f, 1.0f}), p.rotation);
  }
  return p;
}

// With row vectors, scaling row i by s[i] applies the scale before the rotation; scale (2, 1, 1)
// with no rotation gives a first row of 2, 0, 0, 0, and the translation fills the fourth row.
Matrix4 PoseMatrix(const Pose& p) {
  Matrix4 r = RotationOf(p.rotation);
  const float s[3] = {p.scale.x, p.scale.y, p.scale.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] *= s[i];
  }
  r.m[3][0] = p.translation.x;
  r.m[3][1] = p.translation.y;
  r.m[3][2] = p.translation.z;
  return r;
}

}  // namespace

bool SampleKeySet(const ModelBase& m, const KeySet& k, float t, float* out, int count) {
  if (k.keyCount <= 0 || k.timeFirst < 0 || k.valueFirst < 0) return false;
  const size_t keys = static_cast<size_t>(k.keyCount);
  if (static_cast<size_t>(k.timeFirst) + keys > m.keyTimes.size()) return false;
  if (static_cast<size_t>(k.valueFirst) + keys * count > m.keyValues.size()) return false;
  const float* times = &m.keyTimes[k.timeFirst];
  const float* values = &m.keyValues[k.valueFirst];
  size_t i = 0;
  while (i + 1 < keys && times[i + 1] <= t) ++i;
  // Before the first key the first value holds; t = 25 with those times leaves i on the last key,
  // whose value holds.
  if (i + 1 >= keys || t <= times[0]) {
    const size_t at = t <= times[0] ? 0 : i;
    for (int c = 0; c < count; ++c) out[c] = values[at * count + c];
    return true;
  }
  const float span = times[i + 1] - times[i];
  const float f = span > 0.0f ? (t - times[i]) / span : 0.0f;
  const float* a = values + i * count;
  const float* b = values + (i + 1) * count;
  if (count == 4 && (k.kind == static_cast<int>(ModelKeyKind::kQuaternion) ||
                     k.kind == static_cast<int>(ModelKeyKind::kQuaternionAlt))) {
    float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter arc.
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    d *= sign;
    float wa = 1.0f - f;
    float wb = f;
    // Near-parallel quaternions make sin(theta) tiny, so past this dot product the linear weights
    // are kept.
    if (d < 0.9995f) {
      const float theta = std::acos(d);
      const float s = std::sin(theta);
      wa = std::sin((1.0f - f) * theta) / s;
      wb = std::sin(f * theta) / s;
    }
    for (int c = 0; c < 4; ++c) out[c] = wa * a[c] + wb * sign * b[c];
    return true;
  }
  for (int c = 0; c < count; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
  return true;
}

int FindAnimationSetByNumber(const ModelBase& base, int number) {
  for (size_t i = 0; i < base.animationSets.size(); ++i) {
    if (base.animationSets[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

void PoseModelFrames(const ModelBase& base, const std::vector<AnimationAttachment>& attachments,
                     std::vector<Matrix4>* world) {
  const int n = static_cast<int>(base.frames.size());
  world->resize(n);
  bool animated = false;
  // When every weight is zero the stored bind world matrices are copied and neither blending nor
  // IK runs.
  for (const AnimationAttachment& a : attachments) animated = animated || a.weight != 0.0f;
  if (!animated) {
    for (int f = 0; f < n; ++f) (*world)[f] = base.frames[f].worldMatrix;
    return;
  }
  std::vector<Matrix4> local(n);
  for (int f = 0; f < n; ++f) {
    const ModelFrame& frame = base.frames[f];
    float total = 0.0f;
    Pose sum;
    // Zeroed because a default Pose has scale 1, which would leak into the weighted sum.
    sum.scale = Vector3{0.0f, 0.0f, 0.0f};
    float q[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float reference[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool haveReference = false;
    // Each pose adds weighted translation and scale; its quaternion is added with the weight
    // negated when it lies opposite the first pose's quaternion, so q and -q do not cancel.
    auto add = [&](const Pose& p, float w) {
      sum.translation = sum.translation + p.translation * w;
      sum.scale = sum.scale + p.scale * w;
      if (!haveReference) {
        for (int c = 0; c < 4; ++c) reference[c] = p.rotation[c];
        haveReference = true;
      }
      const float d = reference[0] * p.rotation[0] + reference[1] * p.rotation[1] + reference[2] * p.rotation[2] +
                      reference[3] * p.rotation[3];
      const float sw = d < 0.0f ? -w : w;
      for (int c = 0; c < 4; ++c) q[c] += p.rotation[c] * sw;
    };
    for (const AnimationAttachment& a : attachments) {
      if (a.weight == 0.0f) continue;
      const int anim = FindFrameAnimation(base, a.set, f);
      if (anim < 0 || anim >= static_cast<int>(base.animations.size())) continue;
      add(AnimatedPose(base, frame, base.animations[anim], a.time), a.weight);
      total += a.weight;
    }
    if (total == 0.0f) {
      local[f] = frame.localMatrix;
      continue;
    }
    // Weights short of 1 are topped up with the bind pose: one attachment at 0.3 adds the bind
    // pose at 0.7.
    if (total < 1.0f) {
      add(BindPose(frame), 1.0f - total);
      total = 1.0f;
    }
    // Totals above 1 are divided out instead: weights 1 and 0.5 are scaled by 1 / 1.5.
    sum.translation = sum.translation * (1.0f / total);
    sum.scale = sum.scale * (1.0f / total);
    const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (len > 0.0f) {
      for (int c = 0; c < 4; ++c) sum.rotation[c] = q[c] / len;
    }
    local[f] = PoseMatrix(sum);
  }
  // Parents before children; a parent link out of range or in a cycle
  // counts as top level.
  std::vector<uint8_t> state(n, 0);
  // state per frame: 0 unvisited, 1 on the chain being walked, 2 world matrix done.
  std::vector<int> chain;
  for (int start = 0; start < n; ++start) {
    chain.clear();
    int f = start;
    while (f >= 0 && f < n && state[f] == 0) {
      state[f] = 1;
      chain.push_back(f);
      f = base.frames[f].parent;
    }
    // Backwards means topmost first, so each child finds its parent at state 2. In a cycle A to B
    // to A started at A, the walk stops on A (state 1); B's parent is not done, so B counts as top
    // level and A then links to B.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const int parent = base.frames[*it].parent;
      const bool linked = parent >= 0 && parent < n && state[parent] == 2;
      (*world)[*it] = linked ? MultiplyMatrices(local[*it], (*world)[parent]) : local[*it];
      state[*it] = 2;
    }
  }
  // IK runs once every world matrix exists, and receives the local matrices alongside them.
  SolveModelIk(base, &local, world);
}

void BuildModelPalette(const ModelBase& base, const std::vector<Matrix4>& frameWorld, const Matrix4& instance,
                       std::vector<Matrix4>* palette) {
  const size_t frames = base.frames.size();
  // Frames fill the first base.frames.size() entries and bone b sits at frames + b.
  palette->resize(frames + base.skinBones.size());
  for (size_t f = 0; f < frames; ++f) {
    (*palette)[f] = f < frameWorld.size() ? MultiplyMatrices(frameWorld[f], instance) : instance;
  }
  // Each bone's offset is multiplied by its frame's palette entry, which already includes the
  // instance matrix.
  for (size_t b = 0; b < base.skinBones.size(); ++b) {
    const SkinBone& bone = base.skinBones[b];
    const bool valid = bone.frame >= 0 && static_cast<size_t>(bone.frame) < frames;
    (*palette)[frames + b] = valid ? MultiplyMatrices(bone.offset, (*palette)[bone.frame]) : instance;
  }
}
