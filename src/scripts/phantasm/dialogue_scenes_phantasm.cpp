// The Phantasm stage's conversation scenes. They share the families' parts
// (arrival, sparkles, arming, the after-defeat start) but keep their own
// order of steps: the midboss entry turns the scene to night, the boss entry
// changes from the first boss track to the second and brings in a second
// character, and the after-defeat scene turns the night back and brings the
// characters back for the last talk.
#include "core/game_state.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "scripts/dialogue_scenes.h"
#include "scripts/script_helpers.h"
#include "scripts/stage_routines.h"

namespace {

constexpr int kNightDomeDecor = kStageModelCount + kNightDome;
constexpr Vector3 kLeftEntry{-150.0f, 150.0f, -175.0f};

// Boss entry: appearance, music and closing lines; the second character of
// group 2 comes on line 9 and leaves on line 34.
constexpr GroupLines kBossAppearance{{2, 2, 3}};
constexpr GroupLines kBossMusic{{14, 19, 34}};
constexpr GroupLines kBossClosing{{16, 22, 37}};
constexpr int kBossLifeBars = 7;
constexpr int kCompanionArrivalLine = 9;
constexpr int kCompanionLeaveLine = 34;

// Midboss entry.
constexpr GroupLines kMidbossMusic{{8, 12, 18}};
constexpr GroupLines kMidbossClosing{{14, 15, 23}};
constexpr int kMidbossAppearanceLine = 3;
constexpr int kMidbossLifeBars = 2;

// After-defeat scene: the dome fades on the line after the entry's closing
// line; then the characters come back.
constexpr GroupLines kDomeFade{{17, 23, 38}};
constexpr GroupLines kCompanionReturn{{19, 26, 39}};
constexpr GroupLines kBossReturn{{46, 39, 59}};
constexpr int kThirdCharacterLine = 31;  // group 1 only
constexpr GroupLines kAfterDefeatClosing{{52, 59, 87}};

int LineOf(const GroupLines& lines, int group) { return lines.byGroup[group]; }

void StartMusic(KitHandle music) { StartSound(music, 3, 1); }

}  // namespace

void PhantasmBossEntry(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet, StageWork&) {
  DialogueTable& talk = state.bossDialogue;
  Actor& boss = actors[1];
  const int group = SceneGroup(state.playerIndex);
  const int line = talk.line;
  const int t = talk.timer;

  if (line == LineOf(kBossAppearance, group)) {
    if (t == 2) {
      PlaceArrivingFighter(boss, static_cast<float>(state.bossAttackLife[1]));
      talk.nameFlag = 2;
      state.sequencePos = -1;
      state.barStartPos = 0;
      boss.moveTarget = BossMoveTarget(0);
      ShowActorModel(boss, 1);
      PlaceSparkles(boss, sprites);
    }
  } else if (line == LineOf(kBossMusic, group)) {
    CrossFadeVolumes(state, state.bossBgm, state.bossBgm2, t);
    if (t == 10) HaltSound(state.bossBgm);
    if (t == 2) StartMusic(state.bossBgm2);
  } else if (line == ClosingLine(talk, LineOf(kBossClosing, group))) {
    talk.boxState = kBoxClosing;
    if (t == 10) {
      ArmFromScene(state, boss, Fight::Boss, kBossLifeBars, 1);
      gBgmCaptionCounter = 0;
    }
  }

  if (group != 2 || t != 2) return;
  if (line == kCompanionArrivalLine) {
    BringInCharacter(actors[199], kLeftEntry, Vector3{-100.0f, 0.0f, -100.0f});
    talk.nameFlag = 0;
  }
  if (line == kCompanionLeaveLine) actors[199].moveTarget = Vector3{500.0f, 500.0f, -100.0f};
}

void PhantasmMidbossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  DialogueTable& talk = state.midbossDialogue;
  Actor& midboss = actors[1];
  const int group = SceneGroup(state.playerIndex);
  const int line = talk.line;
  const int t = talk.timer;

  if (line == 0) {
    gTargetHiddenActors = 0;
    if (t == 10) {
      for (std::int16_t& c : state.normalBackground) c = 0;
      SetFogRgb(0, 0, 0);
      ShowModel(state.arenaModel, 0);
      ShowDecorModel(state, kNightDomeDecor, 1);
      SetDecorOpacity(state, kNightDomeDecor, 1.0f);
    }
  }

  if (line == LineOf(kMidbossMusic, group)) {
    if (t == 2) StartMusic(state.bossBgm);
    CrossFadeVolumes(state, state.stageBgm, state.bossBgm, t);
    if (t == 10) {
      HaltSound(state.stageBgm);
      gBgmCaptionCounter = 0;
    }
  }

  if (!ActorModelShown(midboss) && line == kMidbossAppearanceLine && t == 2) {
    PlaceArrivingFighter(midboss, static_cast<float>(state.midbossAttackLife[1]));
    talk.nameFlag = 2;
    midboss.moveTarget = BossMoveTarget(1);  // overwritten below; its two draws still count
    state.sequencePos = -1;
    state.barStartPos = 0;
    midboss.moveTarget = BossMoveTarget(0);
    ShowActorModel(midboss, 1);
    ShowActorModel(actors[199], 1);
    gTargetHiddenActors = 1;
  }

  if (line == ClosingLine(talk, LineOf(kMidbossClosing, group))) {
    talk.boxState = kBoxClosing;
    SetSoundLevel(state.bossBgm, t * state.bgmVolume / 10);
    if (t == 10) {
      ArmFromScene(state, midboss, Fight::Midboss, kMidbossLifeBars, state.midbossSequence[0]);
      talk.boxState = 0;
    }
  }
}

void PhantasmBossAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  DialogueTable& talk = state.bossDialogue;
  Actor& boss = actors[1];
  const int group = SceneGroup(state.playerIndex);
  const int line = talk.line;
  const int t = talk.timer;

  ShowModel(state.arenaModel, 1);
  gTargetHiddenActors = 0;
  state.attackActive = 0;

  if (line == LineOf(kDomeFade, group)) {
    // A fade from full to nothing: a real tenth per frame.
    if (t >= 2 && t <= 9) SetDecorOpacity(state, kNightDomeDecor, static_cast<float>(10 - t) / 10.0f);
    if (t == 10) ShowDecorModel(state, kNightDomeDecor, 0);
  }

  const bool starting = state.attackCheckHold == 0 && t == 0;
  if (starting) {
    StartAfterDefeat(state, actors, sprites, sounds, work);
    state.normalBackground[0] = 254;
    state.normalBackground[1] = 182;
    state.normalBackground[2] = 123;
  }

  if (t == 2 && line == LineOf(kCompanionReturn, group)) {
    Actor& companion = actors[199];
    BringInCharacter(companion, kLeftEntry, Vector3{-100.0f, 0.0f, -100.0f});
    companion.velocity = Vector3{0.0f, 0.0f, 0.0f};
    companion.acceleration = Vector3{0.0f, 0.0f, 0.0f};
    companion.force = Vector3{0.0f, 0.0f, 0.0f};
  }
  if (t == 2 && line == LineOf(kBossReturn, group)) {
    BringInCharacter(boss, Vector3{0.0f, -170.0f, -130.0f}, Vector3{0.0f, 0.0f, -100.0f});
  }
  if (t == 2 && group == 1 && line == kThirdCharacterLine) {
    BringInCharacter(actors[198], Vector3{150.0f, 150.0f, -175.0f}, Vector3{100.0f, 0.0f, -100.0f});
  }

  if (!starting && AfterDefeatClosing(talk, line, LineOf(kAfterDefeatClosing, group))) {
    talk.boxState = kBoxClosing;
    if (t == 10) {
      ShowActorModel(boss, 0);
      state.attackCheckHold = 0;
      boss.life = 0.0f;
    }
  }
}
