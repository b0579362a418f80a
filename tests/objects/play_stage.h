// A stage of play objects as the player's control sees it: the player set-up
// run for real on freshly allocated Bullet arrays, then the values of a
// stage's restart for the player, the boss, the free slots and the camera.
// Tick() runs the frame's steps that move Actors: the game tick's force and
// movement-code reset, the player's control, the actor update and the
// camera controller.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "objects/actor_update.h"
#include "objects/bullet_arrays.h"
#include "objects/bullet_motions.h"
#include "objects/camera_controller.h"
#include "objects/camera_record.h"
#include "objects/lock_on.h"
#include "objects/play_records.h"
#include "objects/player_control.h"
#include "objects/player_setup.h"
#include "objects/sound_set.h"

// Builds a stage in its restart state and runs player control on it frame by frame. The
// constructor sets the tutorial level, the virtual buttons and the game state, and fills
// poolSizes. It then allocates the stage's bullet arrays into table, runs PlayerSetup over actors,
// and calls Restart. Restart writes starting values into every actor, into each bullet record the
// set-up gave capacity for, and into the camera. Control clears steering and runs PlayerControl
// only; Tick follows it with ActorUpdate and then CameraController.
struct PlayStage {
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::unique_ptr<BulletArrayTable> table = std::make_unique<BulletArrayTable>();
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<DrawList> drawList = std::make_unique<DrawList>();
  EffectSprite sprites[kEffectSpriteCount]{};
  CameraRecord camera{};
  ConfigRecord config{};
  ConfigRecord liveConfig{};
  SoundSet sounds{};
  std::int32_t poolSizes[kGroupCount]{};

  explicit PlayStage(int playerIndex = 0, int stageIndex = 0, int modelQuality = 0) {
    gTutorialLevel = kTutorialLevelAll;
    ClearVirtualButtons();
    gTargetHiddenActors = 0;
    ResetGameState(*state);
    state->playerIndex = playerIndex;
    state->stageIndex = stageIndex;
    state->modelQuality = modelQuality;
    state->playMode = kPlayGame;
    // Groups whose index divides by 3 get a pool of 1 and the others get 20 + g: group 4 gets 24
    // and group 6 gets 1.
    for (int g = 0; g < kGroupCount; ++g) poolSizes[g] = (g % 3 == 0) ? 1 : 20 + g;
    // Overrides the loop's 1 for group 39 with 0.
    poolSizes[39] = 0;
    // This call must follow the poolSizes loop, because AllocateStageArrays sizes the per-group
    // arrays from poolSizes. It must also come before PlayerSetup, which is given the filled
    // table.
    AllocateStageArrays();
    PlayerSetup(*state, actors.data(), *table, poolSizes);
    Restart();
  }

  // The entries the stage set-up allocates before the player set-up.
  void AllocateStageArrays() {
    // Each pair is {array index, entry count}.
    const int entries[][2] = {{2, 100},  {8, 100},  {9, 3500}, {10, 100}, {11, 2}, {12, 2},
                              {13, 300}, {15, 300}, {14, 300}, {16, 200}, {17, 1}};
    for (const auto& e : entries) AllocateBulletArray(*table, e[0], e[1]);
    // One array per group, numbered on from kBossBulletArrayFirst and sized from poolSizes.
    for (int g = 0; g < kGroupCount; ++g) AllocateBulletArray(*table, kBossBulletArrayFirst + g, poolSizes[g]);
  }

  void Restart() {
    GameState& s = *state;
    s.moveSpeedFactor = 1.2f;
    s.aimAngle = 0.0f;
    s.playerOpacity = 255;
    s.attackActive = 1;
    s.section = 0;
    s.freeze = 0;
    s.frameStop = 0;
    s.padWord = s.extraWord = s.livePadWord = s.liveExtraWord = 0;
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[i];
      // Actor 0 starts facing -z; every other actor faces +z.
      a.forward = i == 0 ? Vector3{0, 0, -1} : Vector3{0, 0, 1};
      a.up = Vector3{0, 1, 0};
      a.timer = a.sideBlend = a.forwardBlend = a.tilt = 0.0f;
      a.role = 0;
      a.motionCode = 13;
      a.velocity = a.acceleration = a.force = Vector3{0, 0, 0};
      a.position = Vector3{500, 500, 500};
      for (int g = 0; g < kGroupCount; ++g) {
        // The loop walks only the records below groupCapacity, so records past the capacity keep
        // whatever they held.
        for (int r = 0; r < a.groupCapacity[g]; ++r) {
          Bullet& b = a.groupBullets[g][r];
          // A tag of -1 and an age and life limit of kFreedAge leave the record marked as free.
          b.tag = -1;
          b.age = b.lifeLimit = kFreedAge;
          b.forward = Vector3{0, 0, -1};
          b.up = Vector3{0, 1, 0};
          b.motion = &MotionConstant;
        }
      }
    }
    // The player starts with 3 life at z = 150 with no lock. The boss starts with 0 life at the
    // origin.
    actors[0].life = 3.0f;
    actors[0].position = Vector3{0, 0, 150};
    actors[0].lockTarget = -1;
    actors[1].life = 0.0f;
    actors[1].position = actors[1].moveTarget = Vector3{0, 0, 0};
    s.aimDirection = actors[0].forward;
    camera = CameraRecord{};
    camera.reserved0 = 100.0f;
    camera.eye = Vector3{0, 6, 210};
    // The camera looks at the boss's position, which is the origin after Restart.
    camera.lookAt = actors[1].position;
    camera.localEye = Vector3{0, 0, -1};
    camera.localUp = Vector3{0, 1, 0};
    camera.viewOffset = Vector3{0, 0.7f, -1};
    camera.smoothOffsetY = 0.7f;
    camera.cameraDistance = 60.0f;
    camera.cameraTarget = 0;
    camera.vectorsFromActor = 1;
    camera.lockCandidate = -1;
  }

  Actor& player() { return actors[0]; }
  Actor* a() { return actors.data(); }

  // An enemy in slot `slot` at `position`, alive, default physics.
  Actor& PlaceEnemy(int slot, Vector3 position, KitHandle model = -2, int16_t kind = 3) {
    Actor& e = actors[slot];
    e.kind = kind;
    e.model = model;
    e.life = 10.0f;
    e.behaviourNumber = 0;
    e.position = position;
    e.moveTarget = position;
    e.lockTarget = 0;
    return e;
  }

  // The game tick's reset of the steering request.
  void ResetSteering() {
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[i];
      // Actors that IsActorLive rejects are skipped, except slot 1, so the boss is reset even with
      // no life.
      if (!IsActorLive(a) && i != 1) continue;
      a.force = Vector3{0, 0, 0};
      // Resets to 13, the same motion code that Restart gives every actor.
      a.motionCode = 13;
    }
  }

  void Control(int padWord = 0, int extraWord = 0) {
    state->padWord = padWord;
    state->extraWord = extraWord;
    // The reset runs before PlayerControl, so the force PlayerControl writes starts from zero and
    // not from last frame's value.
    ResetSteering();
    PlayerControl(camera, actors.data(), *state, config, sounds);
  }

  void Tick(int padWord = 0, int extraWord = 0) {
    Control(padWord, extraWord);
    ActorUpdate(*state, sprites, actors.data(), *drawList, DrawListing::kWhole, camera, &sounds);
    // The camera runs after ActorUpdate, so it reads the positions this frame's update moved.
    CameraController(*state, camera, config, liveConfig, actors.data());
  }
};
