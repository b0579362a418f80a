// A small stage scene for the 3D drawing tests and the frame benchmark: a
// GameState, 200 Actors with bullet storage of their own, the EffectSprites,
// the StageWork, a camera looking down +z at the origin and a DrawList that
// the test fills with entries.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "platform/kit_draw2d.h"
#include "scripts/stage_script.h"

struct RenderScene {
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::vector<std::vector<Bullet>> storage = std::vector<std::vector<Bullet>>(kActorCount * kGroupCount);
  Bullet spare{};
  EffectSprite sprites[kEffectSpriteCount]{};
  StageWork work;
  CameraRecord camera{};
  ConfigRecord stageConfig{};
  ConfigRecord live{};

  RenderScene() {
    ResetGameState(*state);
    state->playMode = kPlayGame;
    state->cameraVector = Vector3{0.0f, 1.0f, 0.0f};
    state->playerOpacity = 255;
    spare.age = kFreedAge;
    for (Actor& a : actors) {
      std::memset(&a, 0, sizeof a);
      a.model = -1;
      a.portraitImage = -1;
      a.forward = Vector3{0.0f, 0.0f, 1.0f};
      a.up = Vector3{0.0f, 1.0f, 0.0f};
      for (Bullet*& g : a.groupBullets) g = &spare;
    }
    for (EffectSprite& s : sprites) s.image = -1;
    work.records.assign(200, Vector3{0.0f, 0.0f, 0.0f});
    camera.eye = Vector3{0.0f, 0.0f, -300.0f};
    camera.lookAt = Vector3{0.0f, 0.0f, 0.0f};
    camera.cameraTarget = -1;
    list->count = 0;
  }

  // Gives group g of Actor o `count` free bullet records of the given type,
  // radius and draw scale; returns the group's records.
  Bullet* MakeGroup(int o, int g, int count, GroupType type, float radius, float drawScale) {
    std::vector<Bullet>& records = storage[static_cast<size_t>(o * kGroupCount + g)];
    records.assign(static_cast<size_t>(count), Bullet{});
    for (Bullet& b : records) {
      b.handle = -1;
      b.age = kFreedAge;
      b.lifeLimit = kUnlimitedLife;
      b.sizeFactor = 1.0f;
      b.forward = Vector3{0.0f, 0.0f, 1.0f};
      b.up = Vector3{0.0f, 1.0f, 0.0f};
    }
    Actor& a = actors[static_cast<size_t>(o)];
    a.groupCapacity[g] = static_cast<int16_t>(count);
    a.groupType[g] = type;
    a.groupRadius[g] = radius;
    a.groupDrawScale[g] = drawScale;
    a.groupBullets[g] = records.data();
    return records.data();
  }

  void AddBullet(int o, int g, int b, float depth, int extra = 0, Vector3 position = {}) {
    AppendDrawListEntry(
        *list, DrawListEntry{&actors[static_cast<size_t>(o)].groupBullets[g][b], depth, o, g, b, position, extra});
  }
  void AddActor(int o, float depth) {
    AppendDrawListEntry(
        *list, DrawListEntry{&actors[static_cast<size_t>(o)].model, depth, o, kDrawKindActor, 0, Vector3{}, 0});
  }
  void AddEffectSprite(int index, float depth) {
    AppendDrawListEntry(*list, DrawListEntry{&sprites[index], depth, 1, kDrawKindEffectSprite, index, Vector3{}, 0});
  }
  void AddDecorPoint(int decor, int level, float size, float depth) {
    AppendDrawListEntry(*list, DrawListEntry{&state->stageModels[4], depth, kDrawOwnerWallSprite, decor, 0,
                                             Vector3{size, 0.0f, 0.0f}, level});
  }
};

// The four 800 x 600 render screens of a stage frame, made as alpha targets
// in the order the stage set-up makes them (entries 0, 2, 1, 3).
inline void MakeRenderScreens(GameState& st) {
  SetCreateAsTarget(1);
  SetCreateTargetAlpha(1);
  for (int entry : {0, 2, 1, 3}) st.renderScreens[entry] = MakeRenderTarget(800, 600);
  SetCreateAsTarget(0);
  SetCreateTargetAlpha(0);
}
