/*
 * Builds a stage's resources. It records the replay's starting values and loads fonts, sounds,
 * images and models. It allocates the stage's bullet arrays, then the boss's arrays sized from
 * bulletPoolSizes, and then runs PlayerSetup and StageContentLoader. PrepareActor runs after those
 * and reads each actor's group types, capacities, radii and bullet handles as they leave them. The
 * per-stage effect sprites, control-panel images, model animations and outlines follow, and
 * finally the saved highest stage is raised when this one is higher.
 */
#include "stage/stage_setup.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/save_records.h"
#include "core/stage_index.h"
#include "objects/actor_update.h"
#include "objects/bullet_motions.h"
#include "objects/player_setup.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "stage/content_loader.h"

// Sounds are loaded, and later given their level, in these orders rather than by index; each of
// the entries appears once in each table.
const int kSoundLoadOrder[kSoundSetSize] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 16, 14, 5};
const int kSoundVolumeOrder[kSoundSetSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 16, 14};

namespace {

// Indexed by sound entry; SoundSetFile replaces entry 5 for player 3 and entry 9 on the phantasm
// stage.
constexpr const char* kSoundFiles[kSoundSetSize] = {
    "Se/pichu.wav",        "Se/A.wav",     "Se/B.wav",       "Se/shift.wav",  "Se/spell.wav",        "Se/bom.wav",
    "Se/CD.wav",           "Se/clear.wav", "Se/shot1.wav",   "Se/shot2.wav",  "Se/laser.wav",        "Se/graze.wav",
    "Se/enemy_damage.wav", "Se/pw.wav",    "Se/powerup.wav", "Se/extend.wav", "Se/enemy_vanish.wav", "Se/kira.wav"};

constexpr const char* kPanelNames[11] = {"front", "back", "shot", "bomb", "slow", "lock",
                                         "pause", "zoom", "skip", "mae",  "plus"};
constexpr const char* kReplayPanelNames[6] = {"speed", "frame", "subtitles", "alpha", "camera", "quit"};

// Bullet arrays the stage set-up owns, in allocation order, with their sizes.
constexpr int kStageArrays[][2] = {{2, 100},
                                   {8, 100},
                                   {9, 3500},
                                   {10, 100},
                                   {11, 2},
                                   {12, 2},
                                   {13, 300},
                                   {15, 300},
                                   {14, 300},
                                   {16, 200},
                                   {kSpareBulletArray, 1}};

constexpr int kDefaultThickness = -1;

KitHandle LoadLogo(const char* name, const char* suffix) {
  char path[64];
  // snprintf cuts a path longer than the 64-byte buffer.
  std::snprintf(path, sizeof path, "image/logo/%s%s.png", name, suffix);
  return LoadImageFile(path);
}

void RecordReplayStart(GameState& state, ReplayHeader& header) {
  // Only a negative playMode records anything. Difficulty and player are stored even when the
  // stage index has no record slot.
  if (state.playMode >= 0) return;
  header.difficulty = state.difficulty;
  header.playerIndex = state.playerIndex;
  if (state.stageIndex < 0 || state.stageIndex >= kReplayStageCount) return;
  ReplayStageRecord& record = header.stageRecords[state.stageIndex];
  record.seed = state.stageSeed;
  record.lives = state.startLives;
  record.bombs = state.bombs;
}

void MakeFonts(GameState& state) {
  // The banner fonts shrink by 2 per step, from size 34 at index 0 to 16 at index 9.
  for (int i = 0; i < 10; ++i) state.bannerFonts[i] = MakeFont(nullptr, 34 - 2 * i, 1, 2);
  state.font14 = MakeFont(nullptr, 14, kDefaultThickness, 3);
  state.bossDialogue.font = MakeFont(nullptr, 24, kDefaultThickness, 3);
  state.midbossDialogue.font = MakeFont(nullptr, 24, kDefaultThickness, 3);
}

void MakeScreens(GameState& state) {
  SetCreateAsTarget(1);
  SetCreateTargetAlpha(1);
  // The four targets are made in the order 0, 2, 1, 3. The target and alpha creation modes are
  // switched on only for these and the two images, then switched off.
  for (int entry : {0, 2, 1, 3}) state.renderScreens[entry] = MakeRenderTarget(800, 600);
  state.stereoImages[0] = LoadImageFile("image/Red.png");
  state.stereoImages[1] = LoadImageFile("image/Cyan.png");
  SetCreateAsTarget(0);
  SetCreateTargetAlpha(0);
}

// Which record a model group's record i (1 and above) is cloned from, or -1
// when the record keeps the model it has: the player's group 2 keeps every
// record's own model; in stage index 7 the boss's group 22 keeps records 1-2
// and clones record i mod 3, its group 20 keeps records 1-2 and clones record 2.
int CloneSource(int actorIndex, int group, int i, int stageIndex) {
  if (actorIndex == 0 && group == 2) return -1;
  if (actorIndex == 1 && stageIndex == kPhantasmStage && group == 22) return i <= 2 ? -1 : i % 3;
  if (actorIndex == 1 && stageIndex == kPhantasmStage && group == 20) return i <= 2 ? -1 : 2;
  // Every other group clones record 0. For example, in the phantasm stage's group 22, record 5
  // clones record 2 and record 3 clones record 0.
  return 0;
}

void PrepareActor(Actor& actor, int actorIndex, const GameState& state) {
  SetModelAmbientScale(actor.model, MakeColorF(0.2f, 0.2f, 0.2f, 0.0f));
  for (int g = 0; g < kGroupCount; ++g) {
    const int capacity = actor.groupCapacity[g];
    const int type = actor.groupType[g];
    for (int i = 0; i < capacity; ++i) {
      Bullet& b = actor.groupBullets[g][i];
      if (type == kGroupModelBeams || type == kGroupModels) {
        // Record 0, and any record with source -1, keeps the model it already has.
        const int source = i >= 1 ? CloneSource(actorIndex, g, i, state.stageIndex) : -1;
        if (source >= 0) b.handle = CloneModel(actor.groupBullets[g][source].handle);
        // The radius is scaled by 1/100; for example, a radius of 3.5 gives a scale of 0.035 on
        // each axis.
        const float s = actor.groupRadius[g] / 100.0f;
        ScaleModel(b.handle, Vector3{s, s, s});
        if (type == kGroupModels) BuildModelCollision(b.handle, -1, 8, 8, 8);
        ShowModel(b.handle, 0);
        SetModelDepthTest(b.handle, 1);
        SetModelDepthWrite(b.handle, 1);
      }
      // With player 2, every record of the player's group 1 is drawn at opacity 0.2, whatever the
      // group type.
      if (actorIndex == 0 && g == 1 && state.playerIndex == 2) SetModelOpacity(b.handle, 0.2f);
      b.motion = &MotionConstant;
    }
  }
}

void SetSprite(EffectSprite& s, const char* image, int size, EffectMotion motion) {
  s.image = LoadImageFile(image);
  s.size = static_cast<int16_t>(size);
  s.target = 1;
  s.velocity = Vector3{0.0f, 0.0f, 0.0f};
  s.motion = motion;
}

// Each sprite that is set gets its image, size, target 1, zero velocity and motion. Size -1 leaves
// it hidden and 80 shows it. On stage 5 the aura sprites start at 5, while stage 6 starts them at
// 6 because sprite 5 holds the bat image.
void StageSprites(EffectSprite* sprites, int stageIndex) {
  if (stageIndex != kExtraStage) {
    for (int i = 0; i < 4; ++i) SetSprite(sprites[i], "image/enemy/MC4.png", -1, EffectSteer);
  }
  if (stageIndex == kStage4) SetSprite(sprites[4], "image/enemy/MC6.png", -1, EffectSteer);
  if (stageIndex == kExtraStage) {
    SetSprite(sprites[0], "image/enemy/MC6.png", 80, EffectToTarget);
    SetSprite(sprites[1], "shot/other/bat.png", -1, EffectToTarget);
    for (int i = 2; i < kEffectSpriteCount; ++i) {
      SetSprite(sprites[i], "image/enemy/aura.png", -1, EffectSteer);
      sprites[i].position = Vector3{0.0f, 0.0f, 0.0f};
    }
  }
  if (stageIndex == kStage5 || stageIndex == kStage6) {
    SetSprite(sprites[4], "image/enemy/MC6.png", 80, EffectToTarget);
    if (stageIndex == kStage6) SetSprite(sprites[5], "shot/other/bat.png", -1, EffectToTarget);
    for (int i = stageIndex == kStage5 ? 5 : 6; i < kEffectSpriteCount; ++i) {
      SetSprite(sprites[i], "image/enemy/aura.png", -1, EffectSteer);
      sprites[i].position = Vector3{0.0f, 0.0f, 0.0f};
    }
  }
}

void AnimateAndOutline(Actor& actor, int actorIndex) {
  // Slots 2 and up without a model are skipped; the player and the boss are always processed.
  if (actorIndex >= 2 && actor.model < 0) return;
  for (int k = 0; k < 5; ++k) actor.animAttach[k] = AttachModelAnimation(actor.model, k);
  // Five animations are attached, but only animation 0 gets weight 1.
  for (int k = 0; k < 5; ++k) SetAnimationWeight(actor.model, actor.animAttach[k], k == 0 ? 1.0f : 0.0f);
  const int materials = ModelMaterialCount(actor.model);
  for (int m = 0; m < materials; ++m) {
    SetOutlineWidth(actor.model, m, 0.0f);
    SetOutlineDotWidth(actor.model, m, 0.0f);
  }
}

void RaiseHighestStage(const GameState& state) {
  // Nothing is raised for a non-negative playMode, when cheatFlag is set, or on the tutorial. The
  // file is written only when the stored value actually rises.
  if (state.playMode >= 0 || state.cheatFlag != 0 || state.stageIndex == kTutorialStage) return;
  const int index = HighestStageIndex(state.playerIndex, state.difficulty);
  if (index < 0) return;
  if (gGlobalScoreBlock.HighestStage[index] < state.stageIndex) {
    gGlobalScoreBlock.HighestStage[index] = state.stageIndex;
    WriteScoreFile();
  }
}

}  // namespace

const char* SoundSetFile(int entry, int playerIndex, int stageIndex) {
  // An entry outside the set gives an empty path.
  if (entry < 0 || entry >= kSoundSetSize) return "";
  if (entry == 5 && playerIndex == 3) return "Se/vb.wav";
  if (entry == 9 && stageIndex == kPhantasmStage) return "Se/HANABI.mp3";
  return kSoundFiles[entry];
}

void LoadSoundSet(SoundSet& sounds, const GameState& state) {
  for (int entry : kSoundLoadOrder) {
    sounds.entries[entry] = LoadSoundFile(SoundSetFile(entry, state.playerIndex, state.stageIndex), 3);
  }
  for (int entry : kSoundVolumeOrder) SetSoundLevel(sounds.entries[entry], state.seVolume);
}

void StageSetup(GameState& state, const std::int32_t (&bulletPoolSizes)[kGroupCount], BulletArrayTable& table,
                ReplayHeader& header, SoundSet& sounds, EffectSprite* sprites, Actor* actors) {
  SetVsyncWait(0);
  RecordReplayStart(state, header);
  // Worked example: playMode -5 gives card 2, while any playMode above -3 gives -1.
  state.currentSpellCard = state.playMode <= -3 ? -3 - state.playMode : -1;
  // A negative score is raised to 0 before it becomes the stage's start score, which StageRestart
  // restores on every attempt.
  if (state.score < 0) state.score = 0;
  state.stageStartScore = state.score;
  state.forcedSkip = 0;

  state.scoreImage = LoadImageFile("image/score.png");
  MouseWheelDelta();
  MakeFonts(state);
  LoadSoundSet(sounds, state);

  for (int i = 0; i < 6; ++i) state.replayPanelImages[i] = LoadLogo(kReplayPanelNames[i], "");
  for (int i = 0; i < 6; ++i) state.replayPanelOnImages[i] = LoadLogo(kReplayPanelNames[i], "_on");
  state.spellImage = LoadImageFile("image/spell.png");
  state.bombImage = LoadImageFile("image/bom.png");

  state.ballModel = ModelLoad("image/ball.mv1");
  ScaleModel(state.ballModel, Vector3{0.01f, 0.01f, 0.01f});

  state.windowImage = LoadImageFile("image/window.png");
  state.catchImage = LoadImageFile("image/catch.png");
  state.lockImage = LoadImageFile("image/lock.png");
  // Both dialogues point at state.windowImage, so they share that one handle for as long as state
  // lives.
  state.bossDialogue.windowImage = &state.windowImage;
  state.midbossDialogue.windowImage = &state.windowImage;

  for (const auto& a : kStageArrays) AllocateBulletArray(table, a[0], a[1]);
  // The boss's arrays follow the stage's, numbered kBossBulletArrayFirst + g with group g's size
  // from bulletPoolSizes.
  for (int g = 0; g < kGroupCount; ++g) AllocateBulletArray(table, kBossBulletArrayFirst + g, bulletPoolSizes[g]);

  for (int g = 3; g <= 10; ++g) state.shotDamage[g] = 0.0f;

  MakeScreens(state);

  state.wallModels[0] = ModelLoad("image/wall.mv1");
  state.wallModels[1] = CloneModel(state.wallModels[0]);
  state.wallModels[2] = CloneModel(state.wallModels[0]);
  state.enemyAuraImage = LoadImageFile("image/enemy/MC6.png");
  for (KitHandle wall : state.wallModels) ScaleModel(wall, Vector3{0.2f, 0.2f, 0.2f});

  PlayerSetup(state, actors, table, bulletPoolSizes);

  // Every sprite gets these defaults before StageSprites overrides the ones its stage uses.
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    EffectSprite& s = sprites[i];
    s.image = kNoHandle;
    s.size = 4;
    s.target = 1;
    s.position = Vector3{0.0f, 0.0f, 0.0f};
    s.velocity = Vector3{0.0f, 0.0f, 0.0f};
    s.motion = EffectToTarget;
  }

  StageContentLoader(state, actors);

  for (int i = 0; i < kActorCount; ++i) PrepareActor(actors[i], i, state);

  StageSprites(sprites, state.stageIndex);

  if (state.stageIndex == kTutorialStage) {
    for (int i = 0; i < 11; ++i) state.controlPanelOnImages[i] = LoadLogo(kPanelNames[i], "_on");
  }
  for (int i = 0; i < 11; ++i) state.controlPanelImages[i] = LoadLogo(kPanelNames[i], "");
  state.controlPanelS = LoadImageFile("image/logo/S.png");

  for (int i = 0; i < kActorCount; ++i) AnimateAndOutline(actors[i], i);
  // The near and far clip planes are set at 2 and 20000 for the stage.
  SetClipPlanes(2.0f, 20000.0f);
  RaiseHighestStage(state);
}
