/*
 * Puts a stage back to the state each attempt starts from. StageRestart seeds the random generator
 * with the stage seed and then draws its two numbers. It restores score, bombs and power from the
 * stage start and the replay header, and resets every counter. It then resets the actors, bullets,
 * enemy slots, effect sprites and camera, and applies the stage's look. In spell practice it
 * finishes by calling StartSpellPractice, which overwrites the section, the boss's slot, life and
 * time, and the clock with those of the chosen card. The order matters: positions are placed
 * before the camera reads them, and the look runs before the boss is hidden and its role cleared.
 */
#include "stage/stage_restart.h"

#include <cstdlib>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/save_records.h"
#include "core/stage_index.h"
#include "objects/bullet_motions.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_image.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "scripts/spell_cards.h"

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
// Slots 2 and up are parked at this point, away from the field.
constexpr Vector3 kFar{500.0f, 500.0f, 500.0f};
constexpr Vector3 kPlayerStart{0.0f, 0.0f, 150.0f};
// Spell practice puts the boss, and for some midboss cards Actor 199, at this point.
constexpr Vector3 kPracticePoint{0.0f, 0.0f, -150.0f};

void SpritesOff(EffectSprite* sprites, int first, int last) {
  for (int i = first; i <= last; ++i) sprites[i].size = -1;
}

// The old portrait is released first; a null path leaves the boss with kNoHandle.
void ReplacePortrait(Actor& boss, const char* path) {
  ReleaseImage(boss.portraitImage);
  boss.portraitImage = path != nullptr ? LoadImageFile(path) : kNoHandle;
}

// The phantasm models are numbered after the stage models in the decor index, so model i is decor
// kStageModelCount + i.
void ShowPhantasmModels(GameState& state, int visible) {
  for (int i = 0; i < kPhantasmModelCount; ++i) ShowDecorModel(state, kStageModelCount + i, visible);
}

void SetBackground(std::int16_t (&colour)[3], int r, int g, int b) {
  colour[0] = static_cast<std::int16_t>(r);
  colour[1] = static_cast<std::int16_t>(g);
  colour[2] = static_cast<std::int16_t>(b);
}

// Every actor, including the player and the boss, gets these values. The player faces -z and all
// others face +z, and each role goes back to 0. Life and position are not touched here.
void ResetActors(Actor* actors) {
  for (int i = 0; i < kActorCount; ++i) {
    Actor& a = actors[i];
    a.forward = i == 0 ? Vector3{0.0f, 0.0f, -1.0f} : Vector3{0.0f, 0.0f, 1.0f};
    a.timer = 0.0f;
    a.sideBlend = 0.0f;
    a.forwardBlend = 0.0f;
    a.role = 0;
    a.motionCode = 13;
    a.velocity = kZero;
    a.acceleration = kZero;
    a.force = kZero;
    a.up = Vector3{0.0f, 1.0f, 0.0f};
  }
}

// Every bullet record goes back to the free record a freshly set-up stage
// holds (allocated zero-filled, given the constant motion, then marked free
// with these axes), keeping only its graphic. Scripts read free records too
// (a fuse search looks at the params and position of every record of its
// group; the time stop revives records without setting their params, size
// or blending), so anything an earlier attempt left in them would play on
// in a retry but not in its replay, which plays back from a fresh stage.
void ResetBullets(Actor* actors) {
  for (int i = 0; i < kActorCount; ++i) {
    Actor& a = actors[i];
    for (int g = 0; g < kGroupCount; ++g) {
      const int type = a.groupType[g];
      for (int k = 0; k < a.groupCapacity[g]; ++k) {
        Bullet& b = a.groupBullets[g][k];
        // The model records keep their handle through the reset, so the model is hidden first;
        // otherwise it would stay on screen for a record now marked free.
        if (type == kGroupModelBeams || type == kGroupImageBeams || type == kGroupModels) ShowModel(b.handle, 0);
        const KitHandle handle = b.handle;
        // The record is value-initialised and then given back its own handle, so its graphic
        // survives the reset.
        b = Bullet{};
        b.handle = handle;
        b.motion = &MotionConstant;
        b.tag = -1;
        b.forward = Vector3{0.0f, 0.0f, -1.0f};
        b.up = Vector3{0.0f, 1.0f, 0.0f};
        b.age = kFreedAge;
        b.lifeLimit = kFreedAge;
      }
    }
  }
}

// The enemies and familiars of the last attempt leave with it: every slot
// from 2 up goes back to the empty state the stage set-up gives it (a free
// slot of its kind, no behaviour, no parameters), so a retry starts from the
// same field as a freshly set-up stage, which is what its replay plays back
// from. Only moving them away would leave them alive into the next frame,
// and a free slot that kept its behaviour number would keep counting its
// timer.
// Kinds, models, sizes and groups stay for the stage.
void EmptyEnemySlots(Actor* actors) {
  for (int i = 2; i < kActorCount; ++i) {
    Actor& a = actors[i];
    // Slots of kind -1 get life -1, so ClearEnemies, which leaves negative lives alone, never
    // revives them; the other slots become free with life 0.
    a.life = a.kind == -1 ? -1.0f : 0.0f;
    a.behaviourNumber = 0;
    a.lockTarget = 0;
    a.variant = 0;
    a.dropKind = 0;
    a.tilt = 0.0f;
    a.moveTarget = kZero;
    for (float& p : a.params) p = 0.0f;
  }
}

// The camera reads the player's and the boss's positions, which is why StageRestart places them
// before calling this. A viewpoint of 0 uses a fixed eye instead of the player's position. A
// nonzero initialCamera tilts the view offset and its smoothing up by 0.7.
void ResetCamera(CameraRecord& camera, const Actor* actors, const ConfigRecord& config) {
  camera.reserved0 = 100.0f;
  camera.eye = config.viewpoint == 0 ? Vector3{0.0f, 6.0f, 210.0f} : actors[0].position;
  camera.reservedVectors[0] = kZero;
  camera.reservedVectors[1] = kZero;
  camera.eyeStep = kZero;
  camera.lookAt = actors[1].position;
  camera.localEye = Vector3{0.0f, 0.0f, -1.0f};
  camera.localUp = Vector3{0.0f, 1.0f, 0.0f};
  camera.smoothOffsetX = 0.0f;
  if (config.initialCamera == 0) {
    camera.viewOffset = Vector3{0.0f, 0.0f, -1.0f};
    camera.smoothOffsetY = 0.0f;
  } else {
    camera.viewOffset = Vector3{0.0f, 0.7f, -1.0f};
    camera.smoothOffsetY = 0.7f;
  }
  camera.cameraDistance = 60.0f;
  camera.cameraTarget = 0;
  camera.vectorsFromActor = 1;
  camera.lockCandidate = -1;
}

// The stage's starting look and its life bars.
void StageLook(GameState& state, Actor* actors, EffectSprite* sprites) {
  // The life bars per stage are: stages 1-2 one, stages 3-5 two, stage 6 four, and the extra and
  // phantasm stages nine. On stage 6, decor 0-2 are shown and 4-5 hidden; StartSpellPractice swaps
  // these for boss cards.
  Actor& boss = actors[1];
  switch (state.stageIndex) {
    case kStage1:
    case kStage2:
      state.lifeBarsLeft = 1;
      break;
    case kStage3:
    case kStage4:
      state.lifeBarsLeft = 2;
      break;
    case kStage5:
      state.lifeBarsLeft = 2;
      SpritesOff(sprites, 5, 19);
      break;
    case kStage6:
      state.lifeBarsLeft = 4;
      for (int i = 0; i <= 2; ++i) {
        ShowDecorModel(state, i, 1);
        SetDecorOpacity(state, i, 1.0f);
      }
      ShowDecorModel(state, 4, 0);
      ShowDecorModel(state, 5, 0);
      RotateModelEuler(state.arenaModel, Vector3{7.0f * kPi / 16.0f, kPi, 0.0f});
      SetBackground(state.spellBackground, 0, 0, 0);
      ReplacePortrait(boss, "image/norwen.png");
      SpritesOff(sprites, 6, 19);
      break;
    case kExtraStage:
      state.lifeBarsLeft = 9;
      ReplacePortrait(boss, "image/verdra.png");
      boss.groupRadius[5] = 3.5f;
      SpritesOff(sprites, 2, 19);
      break;
    case kPhantasmStage:
      state.lifeBarsLeft = 9;
      ReleaseImage(boss.portraitImage);
      ShowPhantasmModels(state, 0);
      ShowModel(state.arenaModel, 1);
      boss.portraitImage = LoadImageFile("image/dorise.png");
      SetBackground(state.normalBackground, 254, 182, 123);
      SetModelOpacity(state.arenaModel, 1.0f);
      HaltSound(state.bossBgm2);
      SetFogRgb(254, 182, 123);
      SpritesOff(sprites, 2, 19);
      break;
    default:
      break;
  }
}

// Both dialogues go back to their first line with the box opening.
void ResetDialogue(DialogueTable& table) {
  table.boxState = kBoxOpening;
  table.line = 0;
  table.timer = 0;
  table.nameFlag = 3;
}

}  // namespace

// The absolute value is compared because a negative entry marks the start of a life bar. For
// example, in {1, -2, 3}, slot 2 is found at position 1.
int FindSequencePosition(const std::int32_t* sequence, int length, int slot) {
  for (int k = 0; k < length; ++k) {
    if (std::abs(sequence[k]) == slot) return k;
  }
  return -1;
}

// The midboss branch reads the tables at kBossSlots + slot, the same split that AttackTableEntry
// uses in the controller. StageController ends a practice after this one attack, so the found
// sequence position is not stepped on.
bool StartSpellPractice(GameState& state, Actor* actors, int card) {
  if (card < 0 || card >= kSpellCardCount) return false;
  Actor& boss = actors[1];
  const int slot = SpellCardSlot[card];
  boss.role = static_cast<int16_t>(slot);
  if (IsMidbossSpellCard(card)) {
    state.section = kSectionMidboss;
    // For cards 40 and 51 and above, Actor 199 is also shown and placed at the practice point next
    // to the boss.
    if (card == 40 || card >= 51) {
      ShowActorModel(actors[199], 1);
      actors[199].position = kPracticePoint;
      actors[199].moveTarget = kPracticePoint;
    }
    ShowActorModel(boss, 1);
    state.lifeBarsLeft = 0;
    state.sequencePos = FindSequencePosition(state.midbossSequence, kMidbossSlots, slot);
    boss.life = static_cast<float>(*AttackLifeEntry(state, kBossSlots + slot));
    state.attackTimeLeft = *AttackTimeEntry(state, kBossSlots + slot);
  } else {
    state.lifeBarsLeft = 0;
    state.sequencePos = FindSequencePosition(state.bossSequence, kBossSlots, slot);
    boss.life = static_cast<float>(*AttackLifeEntry(state, slot));
    state.attackTimeLeft = *AttackTimeEntry(state, slot);
    state.section = kSectionBoss;
    ShowActorModel(boss, 1);
  }
  boss.position = kPracticePoint;
  boss.moveTarget = kPracticePoint;
  // -50 is the same clock value NextAttack gives the start of each attack.
  state.sectionFrame = -50;
  const bool bossCard = !IsMidbossSpellCard(card);
  // A stage 6 boss card turns the arena and swaps the decor models: 4-5 are shown and 0-2 hidden,
  // the reverse of what StageLook set.
  if (state.stageIndex == kStage6 && bossCard) {
    RotateModelEuler(state.arenaModel, Vector3{-kPi / 16.0f, kPi, 0.0f});
    RotateModelEuler(state.stageModels[5], kZero);
    ShowDecorModel(state, 4, 1);
    ShowDecorModel(state, 5, 1);
    for (int i = 0; i <= 2; ++i) ShowDecorModel(state, i, 0);
    ReplacePortrait(boss, "image/morvyn.png");
  }
  if (state.stageIndex == kExtraStage && bossCard) {
    ReplacePortrait(boss, "image/ilvane.png");
    boss.groupRadius[5] = 3.5f;
  }
  // The phantasm stage sets nine life bars here, overriding the 0 set above. Only boss cards get a
  // portrait.
  if (state.stageIndex == kPhantasmStage) {
    state.lifeBarsLeft = 9;
    ReleaseImage(boss.portraitImage);
    ShowPhantasmModels(state, 0);
    ShowModel(state.arenaModel, 1);
    boss.portraitImage = bossCard ? LoadImageFile("image/exlurra.png") : kNoHandle;
    SetBackground(state.normalBackground, 0, 0, 0);
    SetModelOpacity(state.arenaModel, 1.0f);
    // The arena's opacity is set while it is shown; it is then hidden, with the night dome shown
    // in its place.
    ShowModel(state.arenaModel, 0);
    ShowDecorModel(state, kStageModelCount + kNightDome, 1);
    SetFogRgb(0, 0, 0);
  }
  return true;
}

void StageRestart(EffectSprite* sprites, CameraRecord& camera, GameState& state, ReplayHeader& header, StageWork& work,
                  Actor* actors, ConfigRecord& liveConfig) {
  // Every later random draw of the attempt follows from this seed, so it comes before anything
  // else that draws.
  SeedRandom(state.stageSeed);

  // Bombs and power come from the replay header's record only for stages inside its table; other
  // stages keep their current values.
  if (state.stageIndex >= 0 && state.stageIndex < kReplayStageCount) {
    const ReplayStageRecord& record = header.stageRecords[state.stageIndex];
    state.bombs = record.bombs;
    state.power = record.power;
  }
  state.continuesUsed = header.continuesUsed;
  // The score goes back to the value StageSetup recorded at the stage's start, undoing whatever an
  // earlier attempt scored.
  state.score = state.stageStartScore;
  state.previousScore = state.stageStartScore;
  state.moveSpeedFactor = 1.2f;
  gGravityDown = 1;
  gTargetHiddenActors = 0;

  state.sectionFrame = 0;
  state.pointItems = 0;
  state.attackCheckHold = 0;
  state.dialogueAutoAdvance = 1;
  state.attackActive = 1;
  state.allowDuringSuspend = 0;
  state.shotCycleTimer = 0;
  state.gameOutcome = kOutcomeRunning;
  state.shotFlag = 1;
  state.attackTimeLeft = 0;
  state.spellBonusValid = 0;
  state.graze = 0;
  state.spellBannerTimer = 0;
  state.bombBannerTimer = 0;
  state.menuCursor = 0;
  state.spellResultTimer = 50;
  state.spellResultBonus = 0;
  state.spellResultCancel = 0;
  state.hitCounter = 1;

  Actor& player = actors[0];
  Actor& boss = actors[1];
  // The tutorial starts with the player's model hidden, shooting off and gTutorialLevel 0; every
  // other stage gets kTutorialLevelAll.
  if (state.stageIndex == kTutorialStage) {
    player.moveTarget = kPlayerStart;
    gTutorialLevel = 0;
    ShowActorModel(player, 0);
    state.shotFlag = 0;
  } else {
    gTutorialLevel = kTutorialLevelAll;
  }

  state.aimAngle = 0.0f;
  state.section = kSectionFirstRoad;
  state.fullPowerTimer = 0;
  state.frameIndex = 0;
  state.keyRepeatDelay = 0;
  state.tickCounter = 0;

  // Always these two draws, in this order, right after the seeding.
  state.dropIndex = RandomUpTo(7);
  state.dropCounter = RandomUpTo(2);

  state.playerOpacity = 255;
  state.padWord = 0;
  state.livePadWord = 0;
  state.extraWord = 0;
  state.liveExtraWord = 0;
  state.freeze = 0;
  state.frameStop = 0;
  // -1, so that StageController's first step reads sequence position 0.
  state.sequencePos = -1;
  state.barStartPos = 0;

  // ResetActors does not touch life, so the player's starting lives set here survive it.
  player.life = static_cast<float>(state.startLives);
  ResetActors(actors);

  SetSoundLevel(state.stageBgm, state.bgmVolume);
  SetSoundLevel(state.bossBgm, state.bgmVolume);
  SetSoundLevel(state.bossBgm2, state.bgmVolume);
  // Only the boss music is halted; the stage music keeps playing at the restored level.
  HaltSound(state.bossBgm);

  // After ResetActors this is the player's fresh forward, (0, 0, -1).
  state.aimDirection = player.forward;
  ResetBullets(actors);

  player.position = kPlayerStart;
  PlaceModel(player.model, player.position);
  boss.moveTarget = kZero;
  boss.position = kZero;
  PlaceModel(boss.model, boss.position);
  // Slots 2 and up, and their models, are moved to kFar before EmptyEnemySlots frees them.
  for (int i = 2; i < kActorCount; ++i) {
    actors[i].position = kFar;
    PlaceModel(actors[i].model, kFar);
  }
  EmptyEnemySlots(actors);

  // The extra stage keeps sprites 0-3; of these, only sprite 0 is hidden further down.
  if (state.stageIndex != kExtraStage) SpritesOff(sprites, 0, 3);
  if (state.stageIndex == kStage5 || state.stageIndex == kStage6) {
    sprites[4].position = boss.position;
    sprites[4].size = -1;
    for (int i = 5; i < kEffectSpriteCount; ++i) sprites[i].position = kZero;
  }
  if (state.stageIndex == kStage6) sprites[1].size = -1;
  if (state.stageIndex == kExtraStage) sprites[0].size = -1;

  ResetCamera(camera, actors, liveConfig);

  state.lastFrameTime = Milliseconds();
  state.viewerLockHeld = 0;
  state.zoomHeld = 0;
  state.lockHeld = 0;
  state.dialogueKeyLatch = 0;
  state.viewerZoomHeld = 0;
  boss.thrust = 24.0f;

  // StageLook may replace the boss's portrait and reset the life bar count, so it runs after the
  // shared resets and before the boss is hidden.
  StageLook(state, actors, sprites);

  // The boss starts each attempt hidden, with life 0, slot 0 and at the origin; a fight gives it
  // its attack later.
  boss.life = 0.0f;
  player.lockTarget = -1;
  ShowActorModel(boss, 0);
  ShowActorModel(actors[199], 0);
  boss.position = kZero;
  boss.role = 0;

  ResetDialogue(state.bossDialogue);
  ResetDialogue(state.midbossDialogue);
  gBgmCaptionCounter = 0;

  // This ends any spell card still running from the previous attempt.
  EndSpellCard(state);

  if (state.stageIndex == kTutorialStage) {
    // StageWorkRecord may return null, so each tutorial work record is set only when it exists.
    if (Vector3* r3 = StageWorkRecord(work, 3)) r3->z = -5.0f;
    if (Vector3* r4 = StageWorkRecord(work, 4)) r4->x = 0.0f;
  }

  // A card outside 0-76 is refused, and the attempt then starts in the first road.
  if (state.playMode <= -3) StartSpellPractice(state, actors, -3 - state.playMode);

  // Extra lights from the previous attempt are removed, and the default light and a full white
  // ambient are restored.
  DeleteExtraLights();
  EnableDefaultLight(1);
  SetLightAmbient(MakeColorF(1.0f, 1.0f, 1.0f, 1.0f));
}
