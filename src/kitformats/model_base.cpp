/*
 * Matrix and path helpers behind the model layout. FrameLocalMatrix composes the Euler axis
 * rotations in the frame's order, the quaternion, the scale and the translation from small
 * row-vector matrices. ComputeBindPose chains these local matrices up the parent links so that
 * each parent's world matrix exists before a child uses it. The path functions join or resolve
 * stored texture paths against the model directory while keeping code page 932 double-byte
 * characters whole, so a trail byte equal to '\' is never taken for a separator.
 */
#include "kitformats/model_base.h"

#include <cmath>

namespace {

Matrix4 Identity() {
  Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// Right-handed rotation of row vectors about one coordinate axis.
Matrix4 AxisRotation(int axis, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  Matrix4 r = Identity();
  // These are the two axes other than the turning one. For example, axis 0 gives a = 1 and b = 2,
  // so a point's y and z become y c − z s and y s + z c.
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  r.m[a][a] = c;
  r.m[a][b] = s;
  r.m[b][a] = -s;
  r.m[b][b] = c;
  return r;
}

Matrix4 QuaternionMatrix(const std::array<float, 4>& q) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  Matrix4 r = Identity();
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

// Axis order (first turned first) of each rotation order code.
constexpr int kOrderAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int ModelKeyValueCount(int keyKind) {
  switch (keyKind) {
    case 0:
    case 7:
      return 4;
    case 1:
      return 3;
    case 5:
      return 1;
    default:
      return 0;
  }
}

Matrix4 FrameLocalMatrix(const ModelFrame& frame) {
  // The loop multiplies the three axis rotations in the order's sequence, each taking the angle of
  // its own axis rather than of its position, and then the quaternion; order 3, for example, gives
  // Ry × Rz × Rx × Q.
  const int order = (frame.rotationOrder >= 0 && frame.rotationOrder < 6) ? frame.rotationOrder : 0;
  const float angles[3] = {frame.rotation.x, frame.rotation.y, frame.rotation.z};
  Matrix4 r = Identity();
  for (int axis : kOrderAxes[order]) r = Multiply(r, AxisRotation(axis, angles[axis]));
  r = Multiply(r, QuaternionMatrix(frame.quaternion));
  const float s[3] = {frame.scale.x, frame.scale.y, frame.scale.z};
  // Scaling row i by s[i] is S × R for a diagonal S. For example, scale (2, 1, 1) with no rotation
  // turns row 0 into (2, 0, 0).
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.m[i][j] *= s[i];
  }
  r.m[3][0] = frame.translation.x;
  r.m[3][1] = frame.translation.y;
  r.m[3][2] = frame.translation.z;
  return r;
}

bool ComputeBindPose(ModelBase* model) {
  const int n = static_cast<int>(model->frames.size());
  // 0 not done, 1 in progress, 2 done: an in-progress parent is a cycle.
  std::vector<uint8_t> state(n, 0);
  std::vector<int> chain;
  // Each start climbs its parent links, marking frames in progress, until it reaches -1 or a frame
  // already done. The chain is then filled from the top down. For example, if frame 1's parent is
  // 2 and frame 2's parent is 0, starting at 1 builds the chain [1, 2], stops at done frame 0, and
  // fills 2 and then 1.
  for (int start = 0; start < n; ++start) {
    chain.clear();
    int f = start;
    while (f >= 0 && state[f] == 0) {
      state[f] = 1;
      chain.push_back(f);
      const int parent = model->frames[f].parent;
      if (parent < -1 || parent >= n) return false;
      f = parent;
    }
    // Meeting an in-progress frame means the climb came back onto its own chain. For example,
    // frame 0 with parent 1 and frame 1 with parent 0 gives the chain [0, 1] and then frame 0
    // again. Frames filled by earlier starts keep their matrices.
    if (f >= 0 && state[f] == 1) return false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      ModelFrame& frame = model->frames[*it];
      frame.localMatrix = FrameLocalMatrix(frame);
      frame.worldMatrix =
          frame.parent < 0 ? frame.localMatrix : Multiply(frame.localMatrix, model->frames[frame.parent].worldMatrix);
      state[*it] = 2;
    }
  }
  return true;
}

int FindFrameAnimation(const ModelBase& model, int set, int frame) {
  const int frames = static_cast<int>(model.frames.size());
  if (set < 0 || frame < 0 || frame >= frames || set >= static_cast<int>(model.animationSets.size())) return -1;
  // For example, with 3 frames, set 2 and frame 1 read entry 7, and a lookup shorter than that
  // yields -1.
  const size_t at = static_cast<size_t>(set) * frames + frame;
  return at < model.animationLookup.size() ? model.animationLookup[at] : -1;
}

std::string ModelRelativePath(const std::string& directory, const std::string& stored) {
  if (stored.empty()) return std::string();
  std::string path = directory;
  for (size_t i = 0; i < stored.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(stored[i]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // A code page 932 lead byte with a byte after it is copied as a pair, so a trail byte equal to
    // '\' is kept as it is. A lead byte at the very end is treated as an ordinary byte.
    if (lead && i + 1 < stored.size()) {
      path += stored[i];
      path += stored[++i];
    } else {
      path += c == '\\' ? '/' : stored[i];
    }
  }
  return path;
}

bool IsContainedRelativePath(const std::string& stored) {
  if (stored.empty()) return true;
  if (IsSeparator(stored[0])) return false;
  if (stored.size() >= 2 && stored[1] == ':') return false;
  // Walk the components (code page 932 aware: a trail byte may equal '\').
  size_t start = 0;
  // Running to size inclusive treats the end of the string as one more separator, so the last
  // component is checked too.
  for (size_t i = 0; i <= stored.size(); ++i) {
    if (i < stored.size()) {
      const unsigned char c = static_cast<unsigned char>(stored[i]);
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      if (lead) {
        ++i;
        continue;
      }
      if (!IsSeparator(stored[i])) continue;
    }
    if (i - start == 2 && stored[start] == '.' && stored[start + 1] == '.') return false;
    start = i + 1;
  }
  return true;
}

namespace {

bool Cp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Splits a path into its components (separators "/" and "\" outside
// double-byte characters), folding "." away and ".." onto the one before.
// False when a ".." has nothing left to fold onto.
bool FoldComponents(const std::string& path, std::vector<std::string>* parts) {
  std::string part;
  // Empty components and "." vanish, so repeated separators are harmless. A ".." with nothing
  // before it makes the whole fold fail.
  auto flush = [&]() {
    if (part == "..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    part.clear();
    return true;
  };
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (Cp932Lead(c) && i + 1 < path.size()) {
      part += path[i];
      part += path[++i];
    } else if (IsSeparator(path[i])) {
      if (!flush()) return false;
    } else {
      part += path[i];
    }
  }
  return flush();
}

}  // namespace

bool ResolveModelPath(const std::string& directory, const std::string& stored, std::string* path) {
  path->clear();
  if (stored.empty()) return true;
  if (IsSeparator(stored[0]) || (stored.size() >= 2 && stored[1] == ':')) return false;
  const bool absolute =
      !directory.empty() && (IsSeparator(directory[0]) || (directory.size() >= 2 && directory[1] == ':'));
  if (absolute) {
    // Outside the data directory already: only a path without ".." is kept.
    if (!IsContainedRelativePath(stored)) return false;
    *path = ModelRelativePath(directory, stored);
    return true;
  }
  std::vector<std::string> parts;
  // For example, "chara/" with "../tex/a.png" folds "chara//../tex/a.png" to "tex/a.png". With an
  // empty directory, a leading ".." fails, and so does a path that folds to nothing, such as ".".
  if (!FoldComponents(directory + "/" + stored, &parts) || parts.empty()) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) *path += '/';
    *path += parts[i];
  }
  return true;
}
