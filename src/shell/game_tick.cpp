/*
 * Advances one frame of play around the stage routines. GameTick counts the clocks, resets the
 * forces of the live Actors and the boss, and lowers the banner timers. It then runs the miss and
 * game-over sequence, ages the bullets, checks the lock target, grants extends, guards the aim and
 * scrolls the decor. A set frameStop skips all of it except the reset of the camera step.
 * ContinuePrompt blocks inside its own draw loop until it is answered.
 */
#include "shell/game_tick.h"

#include <cmath>

#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "objects/model_visibility.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_input.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "shell/release_keys.h"
#include "stage/content_loader.h"

namespace {

constexpr int kSoundA = 1;
constexpr int kSoundB = 2;
constexpr int kSoundShift = 3;
constexpr int kSoundCountdown = 6;
constexpr int kSoundExtend = 15;

void PlayOnce(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

// Scrolls the decor as the stage's content says.
void ScrollDecor(GameState& state) {
  const StageContent* content = StageContentOf(state.stageIndex);
  // A stage that keeps its decor still for the boss stops scrolling in the boss section; a stage
  // with no content scrolls nothing.
  if (content == nullptr || (content->decorStillForBoss && state.section == kSectionBoss)) return;
  for (int r = 0; r < content->decorScrollCount; ++r) {
    const DecorScroll& d = content->decorScrolls[r];
    for (int i = d.first; i <= d.last; ++i) {
      const KitHandle model = state.stageModels[i];
      Vector3 p = ModelPosition(model);
      // Each model in the range moves 4 units along +z a frame and wraps back by `shift` once past
      // `threshold`. With threshold 400 and shift 800, 404 becomes -396.
      p.z += 4.0f;
      if (p.z > d.threshold) p.z -= d.shift;
      PlaceModel(model, p);
    }
  }
}

// Removes every live bullet of Actor 1 while the miss clears the field,
// except the groups that the stage's content keeps.
void ClearBossBullets(const GameState& state, Actor* actors) {
  ClearBossBulletsOnMiss(actors, KeptGroupsOf(state.stageIndex));
}

void MissSequence(GameState& state, const ConfigRecord& config, const SoundSet& sounds, Actor* actors) {
  Actor& player = actors[0];
  // Role 1 runs the miss. The hit is taken at timer 43, bullets are cleared from 29 down to 6, and
  // at 0 the player returns to role 0 with full bombs.
  if (player.role == 1) {
    player.timer -= 1.0f;
    // A bomb banner still running at 43 cancels this miss's loss, since the timer passes 43 only
    // once. Power falls by 16 but not below 0.
    if (player.timer == 43.0f && state.bombBannerTimer == 0) {
      player.life -= 1.0f;
      state.power = state.power - 16 < 0 ? 0 : state.power - 16;
      state.hitCounter = 1;
      SpawnMissItems(actors);
      if (player.life <= 0.0f) {
        player.timer = 10.0f;
        player.role = -1;
      }
    }
    if (player.timer > 5.0f && player.timer < 30.0f) ClearBossBullets(state, actors);
    // Role is tested again because the hit above may have switched it to -1 in this same call.
    if (player.role == 1 && player.timer == 0.0f) {
      player.role = 0;
      state.bombs = config.bombs;
    }
  } else if (player.role == -1) {
    player.timer -= 1.0f;
    if (player.timer > 5.0f && player.timer < 30.0f) ClearBossBullets(state, actors);
    if (player.timer == 0.0f) {
      // The prompt blocks until it is answered. A yes restores lives and bombs and sets power to
      // 128 but resets the score; anything else ends the game.
      if (ContinuePrompt(state, sounds)) {
        player.role = 0;
        player.life = static_cast<float>(config.lives);
        state.continuesUsed += 1;
        state.power = 128;
        state.score = 0;
        state.bombs = config.bombs;
      }
      if (player.role == -1) state.gameOutcome = kOutcomeGameOver;
    }
  }
}

void BombLook(GameState& state, Actor* actors, EffectSprite* sprites) {
  if (state.bombBannerTimer == 0) return;
  const int slot = actors[1].role;
  // While the bomb banner runs, the listed boss slots on stage 6 and the extra stage set a sprite
  // to size 80 and pass 0 to the boss's model visibility.
  if (state.stageIndex == kStage6 && (slot == 13 || slot == 14)) {
    sprites[5].size = 80;
    ShowActorModel(actors[1], 0);
  }
  if (state.stageIndex == kExtraStage && slot > 8 && slot != 17) {
    sprites[1].size = 80;
    ShowActorModel(actors[1], 0);
  }
}

void LowerTimers(GameState& state) {
  if (state.spellResultTimer > 0) {
    state.spellResultTimer -= 1;
    if (state.spellResultTimer == 0) {
      state.spellResultBonus = 0;
      state.spellResultCancel = 0;
    }
  }
  if (state.fullPowerTimer > 0) state.fullPowerTimer -= 1;
  // The banner timers stop at 1 rather than 0: 3 goes to 2, then to 1, then stays at 1. Only -1 is
  // turned into 0.
  for (int* timer : {&state.spellBannerTimer, &state.bombBannerTimer}) {
    if (*timer > 1) {
      *timer -= 1;
    } else if (*timer == -1) {
      *timer = 0;
    }
  }
}

void CheckLockTarget(const GameState& state, Actor* actors) {
  Actor& player = actors[0];
  const int t = player.lockTarget;
  if (t == -1) return;
  if (t < 0 || t >= kActorCount) {
    player.lockTarget = -1;
    return;
  }
  // A dead target loses the lock, except Actor 1 while its model is shown. Actor 1 also loses the
  // lock outside the midboss and boss sections.
  if (actors[t].life <= 0.0f && !(t == 1 && ActorModelShown(actors[1]))) player.lockTarget = -1;
  if (t == 1 && state.section != kSectionMidboss && state.section != kSectionBoss) player.lockTarget = -1;
}

void Extend(GameState& state, const SoundSet& sounds, Actor* actors) {
  if (PassesExtend(state.previousScore, state.score)) {
    actors[0].life += 1.0f;
    PlayOnce(sounds, kSoundExtend);
  }
  state.previousScore = state.score;
}

void GuardAim(GameState& state, const Actor* actors) {
  const Vector3 a = state.aimDirection;
  if (std::isnan(a.x) || std::isnan(a.y) || std::isnan(a.z)) {
    PrintToScreenLog("%s", QV_CP932("SIGNエラー：リプレイを同封して開発者に連絡してください！"));
    state.aimDirection = actors[0].forward;
  }
}

}  // namespace

bool PassesExtend(int previous, int score) {
  // Only the first threshold in table order that `previous` has not reached is tested. A jump
  // across two thresholds in one frame therefore grants one extend.
  for (int threshold : kExtendScores) {
    if (previous < threshold) return score >= threshold;
  }
  return false;
}

void SpawnMissItems(Actor* actors) {
  BulletSpawn spawn{};
  spawn.group = 6;
  spawn.positionMode = kPositionOffset;
  spawn.distance = 10.0f;
  spawn.angles[2] = kTagIsShooterMarker;
  spawn.velocityMode = kVelocityViaPoint;
  spawn.speed = 10.0f;
  spawn.jitter = 2.5f;
  spawn.lifetime = 1.0f;
  spawn.motion = &MotionAccelerateUntil;
  spawn.size = 1.0f;
  // Five items start 10 ahead of the player and move along -z, with params[4] from -1 to -5. A
  // sixth starts 20 behind and moves along +z, with -7 and 1.
  for (int k = 1; k <= 5; ++k) {
    spawn.offset = Vector3{0.0f, 0.0f, 10.0f};
    spawn.vector = Vector3{0.0f, 0.0f, -20.0f};
    const float params[6] = {0.0f, 0.0f, 0.4f, 30.0f, static_cast<float>(-k), 0.0f};
    for (int p = 0; p < 6; ++p) spawn.params[p] = params[p];
    SpawnBullet(actors, 0, spawn);
  }
  spawn.offset = Vector3{0.0f, 0.0f, -20.0f};
  spawn.vector = Vector3{0.0f, 0.0f, 10.0f};
  const float last[6] = {0.0f, 0.0f, 0.4f, 30.0f, -7.0f, 1.0f};
  for (int p = 0; p < 6; ++p) spawn.params[p] = last[p];
  SpawnBullet(actors, 0, spawn);
}

bool ContinuePrompt(GameState& state, const SoundSet& sounds) {
  SetVsyncWait(1);
  state.menuCursor = 0;
  bool continues = false;
  // There is no prompt after three continues, at or past kExtraStage, or outside normal play. In
  // those cases vsync is toggled and false is returned.
  if (state.continuesUsed < 3 && state.stageIndex < kExtraStage && state.playMode == kPlayGame) {
    ReleaseKeys keys = StartReleaseKeys(PadBits());
    while (PumpMessages() != -1) {
      state.livePadWord = PadBits();
      const int key = StepReleaseKeys(keys, state.livePadWord);
      bool done = false;
      if (state.keyRepeatDelay > 0) {
        state.keyRepeatDelay -= 1;
      } else {
        // Bit 0x10 answers with the cursor's choice and 0x20 declines; 0x08 and 0x01 move the
        // cursor to yes and to no. The answering frame is still drawn before the loop ends.
        if ((key & 0x10) != 0) {
          PlayOnce(sounds, kSoundA);
          continues = state.menuCursor == 0;
          done = true;
        } else if ((key & 0x20) != 0) {
          PlayOnce(sounds, kSoundB);
          done = true;
        }
        if ((key & 0x08) != 0) {
          PlayOnce(sounds, kSoundShift);
          state.menuCursor = 0;
        } else if ((key & 0x01) != 0) {
          PlayOnce(sounds, kSoundShift);
          state.menuCursor = 1;
        }
      }
      ClearTarget();
      BlitImage(0, 0, state.scoreImage, 1);
      DrawTextFormattedWithFont(250, 200, kShared.Red, state.popFont20, 0, QV_CP932("コンテニューしますか？(あと%d回)"),
                                3 - state.continuesUsed);
      DrawTextWithFont(340, 300, QV_CP932("はい"), state.menuCursor == 0 ? kShared.Red : kShared.White, state.popFont20,
                       0);
      DrawTextWithFont(340, 330, QV_CP932("いいえ"), state.menuCursor == 1 ? kShared.Red : kShared.White,
                       state.popFont20, 0);
      PresentFrame();
      if (done) break;
    }
  }
  SetVsyncWait(0);
  return continues;
}

void GameTick(StageWork& work, SoundSet& sounds, GameState& state, ConfigRecord stageConfig, CameraRecord& camera,
              EffectSprite* sprites, Actor* actors) {
  if (state.frameStop == 0) {
    state.tickCounter += 2;
    state.frameIndex += 1;
    for (int i = 0; i < kActorCount; ++i) {
      Actor& a = actors[i];
      // Actor 1 is reset even when down, so the boss starts each frame with no force and motion
      // code 13 whatever its life.
      if (a.life > 0.0f || i == 1) {
        a.force = Vector3{0.0f, 0.0f, 0.0f};
        a.motionCode = 13;
      }
    }
    float dummyClock = 0.0f;
    float& motionClock = work.records.empty() ? dummyClock : work.records[0].x;
    state.sectionFrame += 1;
    if (state.stageIndex == kStage5 && state.section < 0 && state.freeze == 0) motionClock += 1.0f;
    // The attack timer falls by one every 30 section frames, except under freeze. Each of its last
    // ten steps plays the countdown sound, from 10 to 9 down to 1 to 0.
    if (state.sectionFrame > 0 && state.sectionFrame % 30 == 0 && state.attackTimeLeft > 0 && state.freeze == 0) {
      state.attackTimeLeft -= 1;
      if (state.attackTimeLeft < 10) PlayOnce(sounds, kSoundCountdown);
    }
    // The timers are lowered before the miss sequence reads bombBannerTimer, so it sees this
    // frame's value.
    LowerTimers(state);
    MissSequence(state, stageConfig, sounds, actors);
    BombLook(state, actors, sprites);
    AgeAndMoveBullets(state, actors, motionClock);
    for (int i = 2; i < kActorCount; ++i) {
      if (actors[i].behaviourNumber > 0) actors[i].timer += 1.0f;
    }
    CheckLockTarget(state, actors);
    Extend(state, sounds, actors);
    GuardAim(state, actors);
    if (state.freeze == 0) ScrollDecor(state);
  }
  camera.eyeStep = Vector3{0.0f, 0.0f, 0.0f};
}
