// A field for calling the Phantasm stage's routines one frame at a time: the
// stage 6 field set up for stage index 7 at difficulty 4, with the enemy pool
// as the stage's loader lays it out, the stage's 400 StageWork records, and,
// for tests that show, hide or fade the scenery, stand-in models of our own
// in the arena and in every decor slot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_writer.h"
#include "objects/model_visibility.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "scripts/stage6/stage6_fixture.h"

// Slot runs: 2-5 boss copies drawn as sprites (kind 100), 6-36 kind 7,
// 37-59 kind 4, 60-109 kind 5, 110-129 kind 6, 130-194 kind 7 again; 195-199
// end the spawnable slots (-1). Slot 0 is the player (0), slot 1 the boss (1).
inline int16_t PhantasmPoolKind(int slot) {
  struct Run {
    int first;
    int last;
    int16_t kind;
  };
  constexpr Run kRuns[] = {{2, 5, 100}, {6, 36, 7}, {37, 59, 4}, {60, 109, 5}, {110, 129, 6}, {130, 194, 7}};
  for (const Run& r : kRuns) {
    if (slot >= r.first && slot <= r.last) return r.kind;
  }
  return slot < 2 ? static_cast<int16_t>(slot) : int16_t{-1};
}

// The decor index of the night-sky dome (phantasmModels entry 9).
inline constexpr int kNightDomeDecor = kStageModelCount + kNightDome;

class PhantasmField : public Stage6Field {
 public:
  void SetUp() override {
    Stage6Field::SetUp();
    ResetNullBackend();
    state->stageIndex = 7;
    state->difficulty = 4;
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = PhantasmPoolKind(i);
    work.records.assign(static_cast<std::size_t>(StageWorkSize(7)), Vector3{0.0f, 0.0f, 0.0f});
  }
  void TearDown() override {
    for (KitHandle h : loadedModels) DestroyModel(h);
    loadedModels.clear();
    ResetNullBackend();
    Stage6Field::TearDown();
  }

  // Loads a one-quad model of our own into the arena and every decor slot
  // (stageModels, then phantasmModels), each shown at opacity 1, as the
  // stage's loader leaves loaded models.
  void LoadStandInScenery() {
    const char* path = "standin.mv1";
    WriteQuadModel(path);
    state->arenaModel = LoadModel(path);
    for (int i = 0; i < kDecorModelCount; ++i) PutDecorModel(*state, i, LoadModel(path));
  }

  // A one-quad MV1 model file written by our own writer.
  static void WriteQuadModel(const char* path) {
    ModelBase m;
    const int root = AddModelFrame(&m, "root", -1);
    const int mat = AddModelMaterial(&m, "plain", ColorF{1.0f, 1.0f, 1.0f, 1.0f});
    MeshGeometry g;
    g.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    g.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    g.indices = {0, 1, 2, 0, 2, 3};
    AddModelMesh(&m, root, mat, g);
    const std::vector<std::uint8_t> bytes = Mv1WriteFile(m);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::vector<KitHandle> loadedModels;

 private:
  KitHandle LoadModel(const char* path) {
    const KitHandle h = ModelLoad(path);
    EXPECT_GT(h, 0) << path;
    loadedModels.push_back(h);
    return h;
  }
};
