// A stage's play objects for tests and benchmarks: 200 Actors set up as the
// player set-up leaves them, bullet pools per group, the EffectSprites, a
// DrawList, a camera and a GameState; plus the bullet pass of the game tick
// (ageing, motion calls, expiry) so whole ticks can be run.
#pragma once

#include <memory>
#include <vector>

#include "core/game_state.h"
#include "objects/actor_update.h"
#include "objects/bullet_motions.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct Arena {
  std::vector<Actor> actors = std::vector<Actor>(kActorCount);
  std::vector<std::vector<Bullet>> pools;
  // On the heap, so the group references stay valid when an Arena is moved.
  std::unique_ptr<Bullet> spare = std::make_unique<Bullet>();
  EffectSprite sprites[kEffectSpriteCount]{};
  std::unique_ptr<DrawList> drawList = std::make_unique<DrawList>();
  CameraRecord camera{};
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  SoundSet sounds{};
  float motionClock = 0.0f;

  Arena() {
    spare->age = kFreedAge;
    spare->lifeLimit = kFreedAge;
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[i];
      a.model = -1;
      a.portraitImage = -1;
      a.life = -1.0f;
      a.kind = -1;
      a.mass = 30.0f;
      a.motionCode = 13;
      a.forward = Vector3{0.0f, 0.0f, 1.0f};
      a.up = Vector3{0.0f, 1.0f, 0.0f};
      a.position = Vector3{500.0f, 500.0f, 500.0f};
      for (int g = 0; g < kGroupCount; ++g) {
        a.groupBullets[g] = spare.get();
        a.groupDrawScale[g] = 1.5f;
      }
    }
    actors[0].life = 3.0f;
    actors[0].modelShown = 1;  // the player set-up gives the player its model
    actors[0].kind = 0;
    actors[0].mass = 46.0f;
    actors[0].lockTarget = -1;
    actors[0].position = Vector3{0.0f, 0.0f, 150.0f};
    actors[0].forward = Vector3{0.0f, 0.0f, -1.0f};
    actors[1].kind = 1;
    actors[1].life = 0.0f;
    actors[1].position = Vector3{0.0f, 0.0f, 0.0f};
    for (EffectSprite& s : sprites) {
      s.image = -1;
      s.size = -1;
      s.target = 1;
      s.motion = &EffectToTarget;
    }
    // Third-person camera behind the player looking at the boss.
    camera.eye = Vector3{0.0f, 6.0f, 210.0f};
    camera.lookAt = Vector3{0.0f, 0.0f, 0.0f};
    camera.cameraTarget = 0;
    state->stageIndex = 0;
    for (KitHandle& h : state->stageModels) h = -1;
    drawList->count = 0;
  }

  // Gives Actor `actor`'s group a fresh pool of free records.
  void SetGroup(int actor, int group, int capacity, int type = kGroupImages, float radius = 5.0f,
                float drawScale = 1.5f) {
    pools.emplace_back(static_cast<size_t>(capacity > 0 ? capacity : 1));
    for (Bullet& b : pools.back()) {
      b = Bullet{};
      b.handle = -1;
      b.tag = -1;
      b.age = kFreedAge;
      b.lifeLimit = kFreedAge;
      b.forward = Vector3{0.0f, 0.0f, -1.0f};
      b.up = Vector3{0.0f, 1.0f, 0.0f};
      b.motion = &MotionConstant;
    }
    Actor& a = actors[actor];
    a.groupBullets[group] = pools.back().data();
    a.groupCapacity[group] = static_cast<int16_t>(capacity);
    a.groupType[group] = static_cast<int16_t>(type);
    a.groupRadius[group] = radius;
    a.groupDrawScale[group] = drawScale;
  }

  Bullet& At(int actor, int group, int index) { return actors[actor].groupBullets[group][index]; }

  // The bullet pass of the game tick for Actors 0 and 1.
  void RunMotions() {
    Actor* a = actors.data();
    for (int actor = 0; actor < 2; ++actor) {
      for (int g = 0; g < kGroupCount; ++g) {
        for (int i = 0; i < a[actor].groupCapacity[g]; ++i) {
          Bullet& b = a[actor].groupBullets[g][i];
          if (b.age < 0.0f) continue;
          BulletRef ref{actor, g, i};
          if (!state->freeze) b.age += 1.0f;
          b.step = b.motion(a, ref, b.age, b.tag, b.params, b.step, b.velocity, b.forward, b.up, motionClock);
          if (b.age > b.lifeLimit) {
            b.age = kFreedAge;
            b.lifeLimit = kFreedAge;
          }
        }
      }
    }
  }

  void Update() { ActorUpdate(*state, sprites, actors.data(), *drawList, DrawListing::kWhole, camera, &sounds); }

  // One tick: the bullet pass, then the actor update.
  void Tick() {
    RunMotions();
    Update();
  }
};
