/*
 * Drives the fight conversations frame by frame. Each Run function copies the conversation's line
 * and timer once at the start, so every branch in one call sees the same values even after a step
 * changes the timer or the box state. The entry scenes place and show Actor 1, cross-fade the
 * music and, on the closing line at timer 10, hand over to ArmFromScene. The after-defeat scene
 * runs StartAfterDefeat once and then ends the fight on its closing line. All closing lines pass
 * through ClosingLine first, so a shorter loaded conversation still reaches its end.
 */
#include "scripts/dialogue_scenes.h"

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_sound.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"

namespace {

constexpr int kSparkleCount = 4;
constexpr int kLargeSpriteSize = 80;
constexpr Vector3 kArrivalPoint{-150.0f, 150.0f, -175.0f};
constexpr Vector3 kFarAway{1000.0f, 1000.0f, 1000.0f};

// There is no bounds check on group; every caller passes the result of SceneGroup, which is only
// 0, 1 or 2.
int LineOf(const GroupLines& lines, int group) { return lines.byGroup[group]; }

void StartMusic(KitHandle music) { StartSound(music, 3, 1); }

}  // namespace

// Negative indices also give 0, and any index above 3 gives 2; for example, 3 gives 1 and 7 gives
// 2.
int SceneGroup(int playerIndex) {
  if (playerIndex <= 1) return 0;
  if (playerIndex <= 3) return 1;
  return 2;
}

int ClosingLine(const DialogueTable& table, int line) {
  if (table.entryCount > 0 && line > table.entryCount - 1) return table.entryCount - 1;
  return line;
}

// The test is >= rather than ==, so a line already past the capped closing line still counts. With
// closingLine 66 and entryCount 55, ClosingLine gives 54, and any line from 54 up qualifies.
bool AfterDefeatClosing(const DialogueTable& table, int line, int closingLine) {
  return line >= ClosingLine(table, closingLine);
}

void PlaceArrivingFighter(Actor& fighter, float life) {
  fighter.position = kArrivalPoint;
  fighter.life = life;
}

void BringInCharacter(Actor& character, Vector3 position, Vector3 moveTarget) {
  character.position = position;
  character.life = 1000.0f;
  character.behaviourNumber = 0;
  character.moveTarget = moveTarget;
  ShowActorModel(character, 1);
}

// slot only goes into fighter.role; the attack time and life always come from index 1 of the boss
// or midboss arrays. The conversation timer is zeroed here, but callers keep their own copy t, so
// the rest of their call still acts as if t were 10.
void ArmFromScene(GameState& state, Actor& fighter, Fight fight, int lifeBars, int slot) {
  const bool boss = fight == Fight::Boss;
  state.attackCheckHold = 0;
  state.lifeBarsLeft = lifeBars;
  state.attackTimeLeft = boss ? state.bossAttackTime[1] : state.midbossAttackTime[1];
  state.sectionFrame = -50;
  fighter.life = static_cast<float>(boss ? state.bossAttackLife[1] : state.midbossAttackLife[1]);
  fighter.role = static_cast<int16_t>(slot);
  state.sequencePos = 0;
  (boss ? state.bossDialogue : state.midbossDialogue).timer = 0;
}

// The arithmetic is integer: with bgmVolume 255 and t 3, from gets 7 * 255 / 10 = 178 and to gets
// 3 * 255 / 10 = 76, so the two levels need not add up to the volume. At t 10, from is 0 and to is
// the full volume.
void CrossFadeVolumes(const GameState& state, KitHandle from, KitHandle to, int t) {
  const int v = state.bgmVolume;
  SetSoundLevel(from, (10 - t) * v / 10);
  SetSoundLevel(to, t * v / 10);
}

// RunAfterDefeat calls this when attackCheckHold is 0 and the timer is 0. Raising attackCheckHold
// here keeps it from running again while the hold stays up.
void StartAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds, StageWork& work) {
  DialogueTable& talk = state.bossDialogue;
  PlaySe(sounds, kSoundClear);
  state.attackActive = 0;
  state.attackCheckHold = 1;
  state.sectionFrame = 0;
  if (Vector3* clock = StageWorkRecord(work, 0)) clock->y = 0.0f;
  actors[1].position = kFarAway;
  actors[0].lockTarget = -1;
  ShowActorModel(actors[1], 0);
  for (int i = 0; i < kSparkleCount; ++i) sprites[i].size = -1;
  talk.nameFlag = 0;
  talk.boxState = kBoxOpening;
  // Any line except 99 moves on by one, so the reopened box starts on the entry after the one the
  // scene was on.
  if (talk.line != 99) talk.line += 1;
}

void RunBossEntry(const BossEntryScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                  const SoundSet& sounds) {
  DialogueTable& talk = state.bossDialogue;
  Actor& boss = actors[1];
  const int group = SceneGroup(state.playerIndex);
  const int line = talk.line;
  const int t = talk.timer;
  const unsigned traits = scene.traits;

  // This runs only while the boss model is hidden. ShowActorModel below shows the model, so the
  // block runs in a single frame even though the line stays the same for many frames.
  if (!ActorModelShown(boss) && line == LineOf(scene.appearance, group)) {
    PlaceArrivingFighter(boss, static_cast<float>(state.bossAttackLife[1]));
    talk.nameFlag = 2;
    actors[0].moveTarget = BossMoveTarget(1);
    if (traits & kKiraOnAppearance) PlaySe(sounds, kSoundKira);
    state.sequencePos = -1;
    state.barStartPos = 0;
    boss.moveTarget = BossMoveTarget(0);
    ShowActorModel(boss, 1);
    if (traits & kSingleLargeSprite) {
      sprites[0].size = kLargeSpriteSize;
      sprites[0].position = boss.position;
    } else {
      PlaceSparkles(boss, sprites);
      if (traits & kLargeSprite) {
        sprites[4].size = kLargeSpriteSize;
        sprites[4].position = boss.position;
      }
    }
    if (traits & kReturnAfterAppearance) return;
  }

  if (line == LineOf(scene.music, group)) {
    if ((traits & kMusicStartsFirst) && t == 2) StartMusic(state.bossBgm);
    CrossFadeVolumes(state, state.stageBgm, state.bossBgm, t);
    if (t == 10) {
      HaltSound(state.stageBgm);
      if (traits & kCaptionWithMusicStop) gBgmCaptionCounter = 0;
    }
    if (!(traits & kMusicStartsFirst) && t == 2) StartMusic(state.bossBgm);
  }

  if (line == ClosingLine(talk, LineOf(scene.closing, group))) {
    talk.boxState = kBoxClosing;
    if (t == 10) {
      ArmFromScene(state, boss, Fight::Boss, scene.lifeBars, 1);
      // The caption counter restarts either here or at the music stop, as chosen by the same
      // trait, and never in both places.
      if (!(traits & kCaptionWithMusicStop)) gBgmCaptionCounter = 0;
      if (traits & kArmingClearsBox) talk.boxState = 0;
    }
  }
}

void RunMidbossEntry(const MidbossEntryScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                     const SoundSet& sounds) {
  DialogueTable& talk = state.midbossDialogue;
  Actor& midboss = actors[1];
  const int line = talk.line;
  const int t = talk.timer;

  if (!ActorModelShown(midboss) && line == 0) {
    PlaceArrivingFighter(midboss, static_cast<float>(state.midbossAttackLife[1]));
    if (scene.kira) PlaySe(sounds, kSoundKira);
    state.sequencePos = -1;
    state.barStartPos = 0;
    midboss.moveTarget = BossMoveTarget(0);
    ShowActorModel(midboss, 1);
    if (scene.secondModel) ShowActorModel(actors[199], 1);
    if (scene.sparkles) {
      PlaceSparkles(midboss, sprites);
      sprites[4].size = kLargeSpriteSize;
      sprites[4].position = midboss.position;
    } else {
      sprites[0].size = kLargeSpriteSize;
      sprites[0].position = midboss.position;
    }
    if (scene.targetHidden) gTargetHiddenActors = 1;
  }

  if (line == ClosingLine(talk, scene.closingLine)) {
    SetSoundLevel(state.bossBgm, t * state.bgmVolume / 10);
    talk.boxState = kBoxClosing;
    if (t == 10) {
      ArmFromScene(state, midboss, Fight::Midboss, scene.lifeBars, 1);
      talk.boxState = 0;
    }
  }
}

void RunAfterDefeat(const AfterDefeatScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                    const SoundSet& sounds, StageWork& work) {
  DialogueTable& talk = state.bossDialogue;
  Actor& boss = actors[1];
  const int group = SceneGroup(state.playerIndex);
  const int line = talk.line;
  const int t = talk.timer;

  // This is computed before StartAfterDefeat raises the hold, so on the start frame the closing
  // check below is skipped even when the line already reaches the closing line.
  const bool starting = state.attackCheckHold == 0 && t == 0;
  if (starting) {
    StartAfterDefeat(state, actors, sprites, sounds, work);
    if (scene.startMovesTarget) boss.moveTarget = kFarAway;
  }

  // Difficulty 0 picks the Easy row; for example, stage 5 group 2 closes at 33 on Easy and at 31
  // otherwise.
  const GroupLines& closing = state.difficulty == 0 ? scene.closingOnEasy : scene.closing;
  if (!starting && AfterDefeatClosing(talk, line, LineOf(closing, group))) {
    talk.boxState = kBoxClosing;
    if (t == 10) {
      ShowActorModel(boss, 0);
      state.attackCheckHold = 0;
      boss.life = 0.0f;
      if (scene.endAimsAtPlayer) boss.lockTarget = 0;
      if (scene.endClearsBox) talk.boxState = 0;
    }
  }
}
