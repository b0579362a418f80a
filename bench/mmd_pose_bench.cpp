// Posing PMD characters as the default model setting draws them: 3
// characters of 120 bones, each with two leg chains (knee and thigh, 40
// iterations) and two toe chains (one link, 3 iterations), under a motion
// that keys every bone and moves the IK bones, posed (keys, blend, IK) once
// per frame each. The second benchmark gives each character 10,000 skinned
// vertices and 24 morphs of 400 vertices, 6 of them keyed by the motion,
// and adds the morph weights and the morphed vertex offsets (the work the
// collision refresh does before skinning) to the pose. The figure to watch
// is the time per iteration (one frame of all three).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "kitformats/pmd_reader.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_format.h"
#include "platform/kit_model_morph.h"
#include "platform/kit_model_pose.h"

namespace {

constexpr int kCharacters = 3;
constexpr int kBones = 120;
constexpr int kMotionFrames = 60;
constexpr int kGridSide = 100;  // 100 x 100 vertices
constexpr int kMorphs = 24;
constexpr int kMorphVertices = 400;
constexpr int kKeyedMorphs = 6;

PmdBone Bone(const std::string& name, uint16_t parent, Vector3 at) {
  PmdBone b;
  b.name = name;
  b.parent = parent;
  b.position = at;
  return b;
}

// Centre, two legs (thigh, knee, ankle, toe, leg IK, toe IK) and a spine
// and arms filling the rest of the 120 bones as chains of 4.
PmdFile Character() {
  PmdFile f;
  f.name = "bench";
  f.bones.push_back(Bone("centre", kPmdNoBone, {0.0f, 10.0f, 0.0f}));
  const char* const knees[2] = {"\x8d\xb6\x82\xd0\x82\xb4", "\x89\x45\x82\xd0\x82\xb4"};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 1.0f : -1.0f;
    const uint16_t thigh = static_cast<uint16_t>(f.bones.size());
    const std::string s = std::to_string(side);
    f.bones.push_back(Bone("thigh" + s, 0, {x, 10.0f, 0.0f}));
    f.bones.push_back(Bone(knees[side], thigh, {x, 5.0f, 0.0f}));
    f.bones.push_back(Bone("ankle" + s, thigh + 1, {x, 0.5f, 0.0f}));
    f.bones.push_back(Bone("toe" + s, thigh + 2, {x, 0.0f, -1.0f}));
    f.bones.push_back(Bone("legIK" + s, kPmdNoBone, {x, 0.5f, 0.0f}));
    f.bones.push_back(Bone("toeIK" + s, static_cast<uint16_t>(thigh + 4), {x, 0.0f, -1.0f}));
    PmdIkChain leg;
    leg.bone = static_cast<uint16_t>(thigh + 4);
    leg.target = static_cast<uint16_t>(thigh + 2);
    leg.iterations = 40;
    leg.limit = 0.5f;
    leg.links = {static_cast<uint16_t>(thigh + 1), thigh};
    PmdIkChain toe;
    toe.bone = static_cast<uint16_t>(thigh + 5);
    toe.target = static_cast<uint16_t>(thigh + 3);
    toe.iterations = 3;
    toe.limit = 1.0f;
    toe.links = {static_cast<uint16_t>(thigh + 2)};
    f.ikChains.push_back(leg);
    f.ikChains.push_back(toe);
  }
  uint16_t parent = 0;
  while (f.bones.size() < kBones) {
    const uint16_t index = static_cast<uint16_t>(f.bones.size());
    const float y = 10.0f + static_cast<float>(index % 4);
    const std::string name = std::string("spine") + std::to_string(index);
    f.bones.push_back(Bone(name, parent, {static_cast<float>(index % 7) * 0.1f, y, 0.0f}));
    parent = index % 4 == 3 ? 0 : index;
  }
  return f;
}

// Every bone turning a little about x and y; the leg IK bones stepping.
VmdMotion Motion(const PmdFile& f) {
  VmdMotion m;
  for (int frame = 0; frame <= kMotionFrames; frame += 10) {
    const float t = static_cast<float>(frame) / kMotionFrames * 6.2831853f;
    for (const PmdBone& b : f.bones) {
      VmdBoneKey k;
      k.bone = b.name;
      k.frame = static_cast<uint32_t>(frame);
      const float half = 0.1f * std::sin(t);
      k.rotation = {std::sin(half), 0.5f * std::sin(half), 0.0f, std::cos(half)};
      if (b.name.rfind("legIK", 0) == 0) k.position = Vector3{0.0f, 2.0f * std::sin(t) + 2.0f, -2.0f * std::cos(t)};
      VmdSetLinear(&k);
      m.boneKeys.push_back(k);
    }
  }
  return m;
}

// A 100 x 100 sheet of vertices skinned to pairs of bones, one material,
// and morphs over its first rows: a base morph of the first
// kMorphs x kMorphVertices / 2 vertices (morphs overlap by half) and the
// morphs named "morph0", "morph1", ...
void AddSkinAndMorphs(PmdFile* f) {
  for (int z = 0; z < kGridSide; ++z) {
    for (int x = 0; x < kGridSide; ++x) {
      PmdVertex v;
      v.position = Vector3{static_cast<float>(x) * 0.1f, static_cast<float>(z) * 0.2f, 0.0f};
      const int i = z * kGridSide + x;
      v.bones = {static_cast<uint16_t>(i % kBones), static_cast<uint16_t>((i / 7) % kBones)};
      v.weight = static_cast<uint8_t>(i % 101);
      f->vertices.push_back(v);
    }
  }
  for (int z = 0; z + 1 < kGridSide; ++z) {
    for (int x = 0; x + 1 < kGridSide; ++x) {
      const uint16_t a = static_cast<uint16_t>(z * kGridSide + x);
      const uint16_t b = static_cast<uint16_t>(a + kGridSide);
      for (uint16_t k :
           {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1)}) {
        f->indices.push_back(k);
      }
    }
  }
  PmdMaterial m;
  m.indexCount = static_cast<uint32_t>(f->indices.size());
  f->materials.push_back(m);
  PmdMorph base;
  base.name = "base";
  const uint32_t baseCount = kMorphs * kMorphVertices / 2 + kMorphVertices / 2;
  for (uint32_t v = 0; v < baseCount; ++v) base.vertices.push_back(PmdMorphVertex{v, f->vertices[v].position});
  f->morphs.push_back(base);
  for (int k = 0; k < kMorphs; ++k) {
    PmdMorph morph;
    morph.name = "morph" + std::to_string(k);
    morph.type = 4;
    for (int j = 0; j < kMorphVertices; ++j) {
      const uint32_t index = static_cast<uint32_t>(k * kMorphVertices / 2 + j);
      morph.vertices.push_back(PmdMorphVertex{index, {0.01f * static_cast<float>(j % 5), 0.02f, -0.01f}});
    }
    f->morphs.push_back(morph);
  }
}

// Face keys for the first kKeyedMorphs morphs, rising and falling.
void AddFaceKeys(VmdMotion* m) {
  for (int frame = 0; frame <= kMotionFrames; frame += 5) {
    for (int k = 0; k < kKeyedMorphs; ++k) {
      VmdMorphKey key;
      key.morph = "morph" + std::to_string(k);
      key.frame = static_cast<uint32_t>(frame);
      key.weight = 0.5f + 0.5f * std::sin(static_cast<float>(frame + 10 * k) * 0.1f);
      m->morphKeys.push_back(key);
    }
  }
}

void BM_PoseThreeCharacters(benchmark::State& state) {
  const PmdFile file = Character();
  ModelReadRequest request;
  ModelBase model;
  if (PmdBuildModel(file, request, &model).status != PmdStatus::kOk) {
    state.SkipWithError("model did not build");
    return;
  }
  PmdAddMotion(&model, Motion(file), "bench");
  std::vector<Matrix4> world[kCharacters];
  float time = 0.0f;
  for (auto _ : state) {
    for (int c = 0; c < kCharacters; ++c) {
      PoseModelFrames(model, {AnimationAttachment{0, 1.0f, time + 7.0f * static_cast<float>(c)}}, &world[c]);
      benchmark::DoNotOptimize(world[c].data());
    }
    time = std::fmod(time + 0.5f, static_cast<float>(kMotionFrames));
  }
}
BENCHMARK(BM_PoseThreeCharacters)->Unit(benchmark::kMicrosecond);

void BM_PoseAndMorphThreeCharacters(benchmark::State& state) {
  PmdFile file = Character();
  AddSkinAndMorphs(&file);
  // The loader sizes what morphs may take by the file's size.
  const std::vector<uint8_t> bytes = PmdWriteFile(file);
  ModelReadRequest request;
  request.image = bytes.data();
  request.size = bytes.size();
  ModelBase model;
  if (PmdBuildModel(file, request, &model).status != PmdStatus::kOk) {
    state.SkipWithError("model did not build");
    return;
  }
  VmdMotion motion = Motion(file);
  AddFaceKeys(&motion);
  PmdAddMotion(&model, motion, "bench");
  std::vector<Matrix4> world[kCharacters];
  std::vector<float> weights[kCharacters];
  std::vector<Vector3> offsets[kCharacters];
  float time = 0.0f;
  for (auto _ : state) {
    for (int c = 0; c < kCharacters; ++c) {
      const std::vector<AnimationAttachment> attached = {
          AnimationAttachment{0, 1.0f, time + 7.0f * static_cast<float>(c)}};
      PoseModelFrames(model, attached, &world[c]);
      if (BlendShapeWeights(model, attached, &weights[c])) MorphOffsets(model, weights[c], &offsets[c]);
      benchmark::DoNotOptimize(world[c].data());
      benchmark::DoNotOptimize(offsets[c].data());
    }
    time = std::fmod(time + 0.5f, static_cast<float>(kMotionFrames));
  }
  state.counters["vertices"] = static_cast<double>(model.meshVertices.size());
  state.counters["shapes"] = static_cast<double>(model.shapeFrames.size());
}
BENCHMARK(BM_PoseAndMorphThreeCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
