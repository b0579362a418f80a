// Seeds of mv1_reader_fuzz: whole files and decoded images of small models
// made by our own writer, in several codings.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/kitformats/mv1_fixture.h"

// Writes four seeds: the full fixture model and a packed variant, each as a decoded image and then
// as a whole file.
inline void WriteMv1Seeds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<ModelBase> models;
  models.push_back(mv1test::FullModel());
  ModelBase packed = mv1test::FullModel();
  for (ModelFrame& f : packed.frames)
    f.vertexFormat = 1u | kFramePositionsQuantised | kFrameWeightIndexU16 | (uint32_t(f.maxWeights) << 16);
  for (ModelMesh& m : packed.meshes) m.vertexFlags = 1u | (2u << kMeshNormalIndexShift) | kMeshUvU16 | kMeshToonEdge;
  // The three key sets added to the packed model use different count, time and value codings.
  AddModelKeySet(&packed, 0, 0, kKeyCountU8 | kKeyTimesQuantised | kKeyValuesQuantised, {0, 1, 2},
                 {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0});
  AddModelKeySet(&packed, 5, 18, kKeySingle | kKeyValuesQuantised | kKeyValuesSignedAngle, {0}, {0.5f});
  AddModelKeySet(&packed, 1, 10, kKeyCountU16 | kKeyUniform | kKeyStartU16 | kKeyStepU16, {2, 4}, {0, 0, 0, 1, 1, 1});
  packed.frames[0].computeNormals = true;
  // Runs after every change to the packed model, so the writer sees a model that has been
  // finished.
  FinishModel(&packed);
  models.push_back(packed);
  int n = 0;
  for (const ModelBase& m : models) {
    // false comes first, so even seed numbers are images and odd ones are whole files.
    for (bool file : {false, true}) {
      const std::vector<uint8_t> bytes = file ? Mv1WriteFile(m) : Mv1WriteImage(m);
      const std::string path = (dir / ("seed" + std::to_string(n++))).string();
      if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
  }
}
