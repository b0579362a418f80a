// Loading an MV1 model of about 50,000 triangles with a skinned, animated
// frame, from memory: the whole file (LZ expansion and parsing) and the
// decoded image alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"

namespace {

// A UV sphere of rings x segments quads (two triangles each).
MeshGeometry Sphere(float radius, int rings, int segments, bool weighted) {
  // The grid has (rings + 1) x (segments + 1) vertices; for 100 x 125 that is 12,726 vertices and
  // 25,000 triangles.
  MeshGeometry g;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float theta = v * 3.14159265f;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float phi = u * 6.28318531f;
      // theta runs from 0 to pi (pole to pole) and phi from 0 to 2 pi; the last column repeats the
      // first one's positions with u = 1.
      const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      g.positions.push_back(Vector3{n.x * radius, n.y * radius, n.z * radius});
      g.normals.push_back(n);
      g.uvs.push_back(u);
      g.uvs.push_back(v);
      // The two bone weights always sum to 1, shifting from bone 0 to bone 1 down the sphere; for
      // example, at v = 0.25 they are 0.75 and 0.25.
      if (weighted) g.weights.push_back({{0, 1.0f - v}, {1, v}});
    }
  }
  g.maxWeights = weighted ? 2 : 0;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = r * (segments + 1) + s;
      const uint32_t b = a + segments + 1;
      // For each quad, a is its corner on this ring and b the same column on the next ring; for
      // example, r = 0, s = 0 gives triangles (0, 126, 1) and (1, 126, 127).
      g.indices.insert(g.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return g;
}

ModelBase BenchModel() {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  // body is a child of root, the frame with parent -1.
  const int body = AddModelFrame(&m, "body", root);
  const int tex = AddModelTexture(&m, "skin", "skin.png");
  const int mat = AddModelMaterial(&m, "skin", ColorF{1.0f, 1.0f, 1.0f, 1.0f});
  m.materials[mat].layers[0].push_back(MaterialLayer{tex, 0});
  AddModelMesh(&m, root, mat, Sphere(1.0f, 100, 125, false));  // 25,000 triangles
  AddModelMesh(&m, body, mat, Sphere(0.5f, 100, 125, true));   // 25,000 triangles, skinned
  m.frames[root].vertexFormat |= kFramePositionsQuantised;
  m.frames[body].vertexFormat = 2u | (2u << 16);
  // The two skin bones point at root and body, and body's bone-list count covers both entries of
  // boneList.
  m.skinBones.resize(2);
  m.skinBones[0].frame = root;
  m.skinBones[1].frame = body;
  m.boneList = {0, 1};
  m.frames[body].boneListCount = 2;
  const int set = AddModelAnimationSet(&m, "idle", 600.0f);
  for (int f : {root, body}) {
    std::vector<float> times;
    std::vector<float> rotation;
    std::vector<float> translation;
    for (int k = 0; k < 600; ++k) {
      times.push_back(static_cast<float>(k));
      // Each rotation has unit length because sin² + cos² = 1, and the translation climbs 0.01 in
      // y per key, reaching 5.99 at key 599.
      rotation.insert(rotation.end(), {0.0f, std::sin(k * 0.01f), 0.0f, std::cos(k * 0.01f)});
      translation.insert(translation.end(), {0.0f, 0.01f * k, 0.0f});
    }
    const int first =
        AddModelKeySet(&m, 0, 0, kKeyCountU16 | kKeyUniform | kKeyStartZero | kKeyValuesQuantised, times, rotation);
    AddModelKeySet(&m, 1, 10, kKeyCountU16, times, translation);
    AddModelAnimation(&m, set, f, first, 2);
  }
  FinishModel(&m);
  return m;
}

void BM_Mv1LoadFile(benchmark::State& state) {
  // The file is built and written once, outside the loop, so only reading is timed.
  const std::vector<uint8_t> file = Mv1WriteFile(BenchModel());
  ModelReadRequest request;
  request.image = file.data();
  request.size = file.size();
  for (auto _ : state) {
    // A fresh ModelBase for each iteration, so every read starts from empty.
    ModelBase model;
    const Mv1ReadResult r = Mv1Reader(request, &model);
    if (r.status != Mv1Status::kOk) state.SkipWithError(r.message.c_str());
    // Keeps the parsed faces alive, so the read cannot be dropped as unused.
    benchmark::DoNotOptimize(model.faces.data());
  }
  // The throughput is counted in file bytes; comparing it with BM_Mv1ParseImage's image bytes
  // separates the cost of expansion from that of parsing.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_Mv1LoadFile)->Unit(benchmark::kMillisecond);

void BM_Mv1ParseImage(benchmark::State& state) {
  const std::vector<uint8_t> image = Mv1WriteImage(BenchModel());
  ModelReadRequest request;
  for (auto _ : state) {
    ModelBase model;
    // The same default request is passed, but the bytes come from the already expanded image.
    const Mv1ReadResult r = Mv1ReadImage(image.data(), image.size(), request, &model);
    if (r.status != Mv1Status::kOk) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(model.faces.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
  state.counters["image_bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_Mv1ParseImage)->Unit(benchmark::kMillisecond);

}  // namespace
