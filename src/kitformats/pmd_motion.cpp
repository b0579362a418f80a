// VMD motions into a model's animation sets (see pmd_reader.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "kitformats/mv1_builder.h"
#include "kitformats/pmd_reader.h"

namespace {

// Model names are cut to this many bytes before lookup, so a longer bone or shape name still
// matches the motion's name.
constexpr size_t kVmdNameBytes = 15;

using Quat = std::array<float, 4>;

float Dot(const Quat& a, const Quat& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// Spherical interpolation from a to b (b already on a's side).
Quat Slerp(const Quat& a, const Quat& b, float t) {
  // The clamp keeps rounding from handing acos a value above 1. Above 0.9995 the plain linear
  // weights stand, since the sine divisor s would approach zero.
  const float d = std::min(1.0f, Dot(a, b));
  float wa = 1.0f - t;
  float wb = t;
  if (d < 0.9995f) {
    const float angle = std::acos(d);
    const float s = std::sin(angle);
    wa = std::sin((1.0f - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  Quat r{};
  for (int i = 0; i < 4; ++i) r[i] = wa * a[i] + wb * b[i];
  // Renormalising keeps the result unit length, which matters after the linear-weight path. A
  // near-zero length is left as it is.
  const float len = std::sqrt(Dot(r, r));
  if (len > 1e-12f) {
    for (float& c : r) c /= len;
  }
  return r;
}

// Key arrays of one bone's animation under construction.
struct Track {
  std::vector<float> times;
  std::vector<float> rotations;  // 4 per key
  std::vector<float> positions;  // 3 per key
  // The last pushed rotation after any sign flip. The next key is compared against it, and baked
  // segments start from it.
  Quat last{0.0f, 0.0f, 0.0f, 1.0f};

  void Push(float time, Quat q, Vector3 p) {
    // Consecutive keys on one side of the sphere, so any interpolation
    // between them takes the short way.
    if (!times.empty() && Dot(last, q) < 0.0f) {
      for (float& c : q) c = -c;
    }
    last = q;
    times.push_back(time);
    rotations.insert(rotations.end(), q.begin(), q.end());
    positions.insert(positions.end(), {p.x, p.y, p.z});
  }
};

// Maps (set, frame) to an animation index in a flat table of sets × frames entries, -1 where none.
// Animations with an out-of-range set or frame are skipped, and of two for one slot the later
// wins. With 50 frames, set 2 frame 7 is entry 107.
void RebuildLookup(ModelBase* m) {
  const size_t frames = m->frames.size();
  m->animationLookup.assign(m->animationSets.size() * frames, -1);
  for (size_t i = 0; i < m->animations.size(); ++i) {
    const ModelAnimation& a = m->animations[i];
    if (a.set >= 0 && static_cast<size_t>(a.set) < m->animationSets.size() && a.targetFrame >= 0 &&
        static_cast<size_t>(a.targetFrame) < frames) {
      m->animationLookup[static_cast<size_t>(a.set) * frames + a.targetFrame] = static_cast<int>(i);
    }
  }
}

// Expects one bone's keys sorted by frame, one per frame. Each key is pushed as stored, and a
// segment with a curved channel gets baked in-between keys first.
void AddTrack(ModelBase* m, int set, int frame, const std::vector<const VmdBoneKey*>& keys) {
  // Key positions are offsets from the bind pose, so every translation key adds the frame's bind
  // translation.
  const Vector3 bind = m->frames[frame].translation;
  Track track;
  bool moves = false;
  for (size_t k = 0; k < keys.size(); ++k) {
    const VmdBoneKey& key = *keys[k];
    Quat q = key.rotation;
    if (k > 0) {
      const VmdBoneKey& prev = *keys[k - 1];
      const uint32_t span = key.frame - prev.frame;
      bool curved = false;
      VmdCurve curves[4];
      for (int c = 0; c < 4; ++c) {
        curves[c] = VmdKeyCurve(key, c);
        curved = curved || !VmdCurveIsLinear(curves[c]);
      }
      // A linear segment has steps 1 and skips the loop. A curved one gets one key per frame up to
      // the cap: a 10-frame span gets 9 in-between keys, and a 90-frame span gets 29 keys 3 frames
      // apart.
      const uint32_t steps = curved ? std::min<uint32_t>(span, kVmdBakedStepsPerSegment) : 1;
      // Starting from the possibly flipped last rotation, with the target moved to its side, makes
      // the baked slerp take the short way.
      Quat from = track.last;
      Quat to = q;
      if (Dot(from, to) < 0.0f) {
        for (float& c : to) c = -c;
      }
      for (uint32_t j = 1; j < steps; ++j) {
        const float s = static_cast<float>(j) / static_cast<float>(steps);
        const float p[3] = {prev.position.x, prev.position.y, prev.position.z};
        const float n[3] = {key.position.x, key.position.y, key.position.z};
        float at[3];
        // Curve channels 0-2 ease x, y and z separately; rotation follows its own channel.
        for (int c = 0; c < 3; ++c) at[c] = p[c] + (n[c] - p[c]) * VmdCurveValue(curves[c], s);
        const float time = static_cast<float>(prev.frame) + static_cast<float>(span) * s;
        track.Push(time, Slerp(from, to, VmdCurveValue(curves[kVmdCurveRotation], s)),
                   Vector3{bind.x + at[0], bind.y + at[1], bind.z + at[2]});
      }
    }
    const Vector3& p = key.position;
    // Only the keys' own positions decide whether a translation set is written.
    moves = moves || p.x != 0.0f || p.y != 0.0f || p.z != 0.0f;
    track.Push(static_cast<float>(key.frame), q, Vector3{bind.x + p.x, bind.y + p.y, bind.z + p.z});
  }
  // The rotation set comes first, so the animation's sets run from first: one, or two with
  // translation.
  const int first = AddModelKeySet(m, static_cast<int>(ModelKeyKind::kQuaternion),
                                   static_cast<int>(ModelKeyTarget::kRotation), 0, track.times, track.rotations);
  if (moves) {
    AddModelKeySet(m, static_cast<int>(ModelKeyKind::kVector), static_cast<int>(ModelKeyTarget::kTranslation), 0,
                   track.times, track.positions);
  }
  AddModelAnimation(m, set, frame, first, moves ? 2 : 1);
}

// Morph keys of shapes the model has: one weight key set per keyed shape
// (targetWord the shape's number), all in one animation of the shapes'
// frame. Weights interpolate linearly.
void AddShapeKeys(ModelBase* m, int set, const VmdMotion& motion, uint32_t* length) {
  // Only shapes on the first shape's frame are matched, by name cut to 15 bytes. Of equal names
  // the first shape is kept.
  if (m->shapeFrames.empty()) return;
  const int frame = m->shapeFrames[0].frame;
  std::unordered_map<std::string, int> byName;
  for (size_t i = 0; i < m->shapeFrames.size(); ++i) {
    if (m->shapeFrames[i].frame == frame)
      byName.emplace(m->shapeFrames[i].name.substr(0, kVmdNameBytes), static_cast<int>(i));
  }
  struct Ref {
    int shape;
    uint32_t time;
    size_t order;
  };
  std::vector<Ref> refs;
  for (size_t i = 0; i < motion.morphKeys.size(); ++i) {
    const auto found = byName.find(motion.morphKeys[i].morph);
    if (found == byName.end()) continue;
    refs.push_back(Ref{found->second, motion.morphKeys[i].frame, i});
    *length = std::max(*length, motion.morphKeys[i].frame);
  }
  if (refs.empty()) return;
  // Sorting by shape, time, then file order groups each shape's keys and puts the later of two
  // same-frame keys last.
  std::sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) {
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.time != b.time) return a.time < b.time;
    return a.order < b.order;
  });
  // Each weight set below is appended, so the sets run consecutively from here.
  const int first = static_cast<int>(m->keySets.size());
  std::vector<float> times;
  std::vector<float> weights;
  for (size_t i = 0; i < refs.size(); ++i) {
    // Only the last key of a frame is kept: weights 0.2 then 0.8 at frame 5 keep 0.8.
    const bool lastOfTime =
        i + 1 == refs.size() || refs[i + 1].shape != refs[i].shape || refs[i + 1].time != refs[i].time;
    if (lastOfTime) {
      times.push_back(static_cast<float>(refs[i].time));
      weights.push_back(motion.morphKeys[refs[i].order].weight);
    }
    // At the end of a shape's run its keys become one set and the buffers are reset.
    if (i + 1 == refs.size() || refs[i + 1].shape != refs[i].shape) {
      const int k = AddModelKeySet(m, static_cast<int>(ModelKeyKind::kLinear), static_cast<int>(ModelKeyTarget::kShape),
                                   0, times, weights);
      // Numbers the shape within its frame's shapes.
      m->keySets[k].targetWord = refs[i].shape - m->frames[frame].firstShapeFrame;
      times.clear();
      weights.clear();
    }
  }
  AddModelAnimation(m, set, frame, first, static_cast<int>(m->keySets.size()) - first);
}

}  // namespace

// The lookup is rebuilt so its table covers the new set.
int PmdAddEmptyMotion(ModelBase* model, const std::string& name) {
  const int set = AddModelAnimationSet(model, name, 0.0f);
  RebuildLookup(model);
  return set;
}

int PmdAddMotion(ModelBase* model, const VmdMotion& motion, const std::string& name) {
  ModelBase& m = *model;
  // Bone frames by their name as a motion stores it (geometry frames hold
  // meshes and are not bones).
  std::unordered_map<std::string, int> byName;
  // Frames holding meshes are skipped. Of two bones whose first 15 bytes agree, the earlier is
  // kept.
  for (size_t i = 0; i < m.frames.size(); ++i) {
    if (m.frames[i].meshCount == 0) byName.emplace(m.frames[i].name.substr(0, kVmdNameBytes), static_cast<int>(i));
  }
  struct Ref {
    int frame;
    uint32_t time;
    size_t order;
  };
  std::vector<Ref> refs;
  refs.reserve(motion.boneKeys.size());
  uint32_t length = 0;
  for (size_t i = 0; i < motion.boneKeys.size(); ++i) {
    const auto found = byName.find(motion.boneKeys[i].bone);
    if (found == byName.end()) continue;
    refs.push_back(Ref{found->second, motion.boneKeys[i].frame, i});
    length = std::max(length, motion.boneKeys[i].frame);
  }
  // Same grouping as for morph keys, so AddTrack gets each bone's keys together, in frame order.
  std::sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.time != b.time) return a.time < b.time;
    return a.order < b.order;
  });
  const int set = AddModelAnimationSet(&m, name, static_cast<float>(length));
  std::vector<const VmdBoneKey*> keys;
  for (size_t i = 0; i < refs.size(); ++i) {
    // Only the last key of a frame reaches AddTrack, which needs distinct frames.
    const bool lastOfTime =
        i + 1 == refs.size() || refs[i + 1].frame != refs[i].frame || refs[i + 1].time != refs[i].time;
    if (lastOfTime) keys.push_back(&motion.boneKeys[refs[i].order]);
    if (i + 1 == refs.size() || refs[i + 1].frame != refs[i].frame) {
      AddTrack(&m, set, refs[i].frame, keys);
      keys.clear();
    }
  }
  // Morph keys may raise length, so the final value is written to the set and to each of its
  // animations afterwards.
  AddShapeKeys(&m, set, motion, &length);
  m.animationSets[set].length = static_cast<float>(length);
  for (ModelAnimation& a : m.animations) {
    if (a.set == set) a.length = static_cast<float>(length);
  }
  // Rebuilt last, so the table sees every animation added above.
  RebuildLookup(&m);
  return set;
}

std::string PmdMotionPath(const ModelBase& model, int number) {
  // Three padded digits cover only 0..999. Directory "d/", fileName "m" and number 7 give
  // "d/m007.vmd".
  if (number < 0 || number > 999) return std::string();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%03d.vmd", number);
  return model.directory + model.fileName + suffix;
}

int PmdLoadMotions(ModelBase* model, MotionFileReader readFile, void* context, std::vector<std::string>* messages) {
  int found = 0;
  std::vector<uint8_t> bytes;
  for (int n = 0; n <= 999; ++n) {
    const std::string path = PmdMotionPath(*model, n);
    // The first unreadable number ends the scan, so a gap hides all later motions.
    if (!readFile(context, path, &bytes)) break;
    ++found;
    // Drops the directory and the four bytes of ".vmd", so "d/m007.vmd" names the set "m007".
    const std::string name = path.substr(model->directory.size(), path.size() - model->directory.size() - 4);
    VmdMotion motion;
    const VmdResult r = VmdParse(bytes.data(), bytes.size(), &motion);
    if (r.status == VmdStatus::kOk) {
      PmdAddMotion(model, motion, name);
    } else {
      if (messages)
        messages->push_back(path + ": " + (r.status == VmdStatus::kNotVmd ? "not a VMD motion" : r.message));
      // An empty set keeps one set per motion file, so later files keep their positions.
      PmdAddEmptyMotion(model, name);
    }
  }
  return found;
}
