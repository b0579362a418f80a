// A stage's records for the tests of the game tick and the input frame: 200
// Actors with the player's item group and a few boss groups, a GameState, a
// StageWork, the camera, the effect sprites and the stage's settings. Actors
// without a model are sprite enemies (model -2) so they count as shown.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_motions.h"
#include "objects/camera_record.h"
#include "objects/lock_on.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"
#include "shell/game_tick.h"
#include "shell/input_frame.h"

struct TickWorld {
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::vector<std::vector<Bullet>> pools;
  std::unique_ptr<Bullet> spare = std::make_unique<Bullet>();
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<ReplayInputBuffer> buffer = std::make_unique<ReplayInputBuffer>();
  StageWork work;
  SoundSet sounds{};
  CameraRecord camera{};
  EffectSprite sprites[kEffectSpriteCount]{};
  ConfigRecord config{};
  ConfigRecord live{};
  int firstIndex = 0;

  TickWorld() {
    gTutorialLevel = kTutorialLevelAll;
    ClearVirtualButtons();
    gTargetHiddenActors = 0;
    ResetGameState(*state);
    state->playMode = kPlayGame;
    state->stageIndex = 0;
    state->attackActive = 1;
    state->aimDirection = Vector3{0.0f, 0.0f, -1.0f};
    work.records.assign(12, Vector3{0.0f, 0.0f, 0.0f});
    for (KitHandle& s : sounds.entries) s = kNoHandle;
    spare->age = kFreedAge;
    spare->lifeLimit = kFreedAge;
    for (Actor& a : actors) {
      a.model = -1;
      a.portraitImage = -1;
      a.lockTarget = -1;
      a.motionCode = 13;
      a.forward = Vector3{0.0f, 0.0f, 1.0f};
      a.up = Vector3{0.0f, 1.0f, 0.0f};
      a.position = Vector3{500.0f, 500.0f, 500.0f};
      for (Bullet*& g : a.groupBullets) g = spare.get();
    }
    actors[0].life = 3.0f;
    actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
    actors[0].forward = Vector3{0.0f, 0.0f, -1.0f};
    actors[1].position = Vector3{0.0f, 0.0f, 0.0f};
    SetGroup(0, 6, 8);
    SetGroup(1, 0, 4);
    camera.cameraTarget = 0;
    camera.vectorsFromActor = 1;
    camera.cameraDistance = 60.0f;
    std::memset(buffer.get(), 0, sizeof(ReplayInputBuffer));
  }

  void SetGroup(int actor, int group, int capacity, int type = kGroupImages) {
    pools.emplace_back(static_cast<std::size_t>(capacity));
    for (Bullet& b : pools.back()) {
      b = Bullet{};
      b.handle = -1;
      b.tag = -1;
      b.age = kFreedAge;
      b.lifeLimit = kFreedAge;
      b.motion = &MotionConstant;
    }
    actors[actor].groupBullets[group] = pools.back().data();
    actors[actor].groupCapacity[group] = static_cast<int16_t>(capacity);
    actors[actor].groupType[group] = static_cast<int16_t>(type);
    actors[actor].groupRadius[group] = 5.0f;
  }

  // A record the test fills by hand; like every record the game fills, it
  // is walked by the bullet passes from now on.
  Bullet& At(int actor, int group, int index) {
    NoteRecordUsed(actors[actor], group, index);
    return actors[actor].groupBullets[group][index];
  }

  // An enemy drawn as a sprite at `p`, alive.
  void Enemy(int slot, Vector3 p) {
    actors[slot].model = -2;
    actors[slot].life = 10.0f;
    actors[slot].position = p;
  }

  void Tick() { GameTick(work, sounds, *state, config, camera, sprites, actors.data()); }

  InputFrameArgs Args() {
    return InputFrameArgs{&work,   state.get(), firstIndex,   &config,      &live,
                          &sounds, &camera,     buffer.get(), actors.data()};
  }
  int Input() { return InputFrame(Args()); }
};
