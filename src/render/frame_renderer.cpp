#include "render/frame_renderer.h"

#include <cstring>

#include "core/game_state.h"
#include "core/stage_index.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_input.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_system.h"
#include "render/banners.h"
#include "render/dialogue_display.h"
#include "render/drawlist_drawing.h"
#include "render/hud.h"
#include "render/walls.h"
#include "render/world_scenery.h"

int gHideWorldFlag = 0;

namespace {

constexpr int kKeyO = 24;
constexpr int kKeyU = 22;

// The player's model alone, for blitting with its opacity at its place in
// the depth order. Skipped while the time stop holds the picture (unless the
// replay's frame-stop is on), at full opacity, with the slow translucency
// off in a replay, or where no one observes the drawing.
void DrawPlayerLayer(const RenderView& v) {
  const GameState& s = v.state;
  if (!(s.freeze == 0 || s.frameStop == 1)) return;
  if (!(s.playerOpacity < 255) || !SlowTranslucentOn(s, v.liveConfig)) return;
  if (!IsDrawingObserved()) return;
  SelectDrawTarget(s.renderScreens[v.pass]);
  SetUpPassCamera(v.state, v.liveConfig, v.camera, v.actors, EyeShift(v.liveConfig, v.pass), true);
  ClearTarget();
  RenderModelOrLog(v.actors[0].model);
}

// The world of one eye pass into its WorldLayer. Returns false when the
// world is hidden (the viewer's O key), which ends the eye passes. Where no
// one observes the drawing (a headless run) the scenery, the DrawList and
// the walls are left out: they change no game state.
bool DrawWorldLayer(const RenderView& v, const DrawList& list, bool stereo) {
  GameState& s = v.state;
  SelectDrawTarget(s.renderScreens[2 + v.pass]);
  SetUpPassCamera(s, v.liveConfig, v.camera, v.actors, EyeShift(v.liveConfig, v.pass), true);
  if (IsKeyDown(kKeyO)) gHideWorldFlag = 1;
  if (IsKeyDown(kKeyU)) gHideWorldFlag = 0;
  ClearTarget();
  if (gHideWorldFlag != 0) return false;
  if (IsDrawingObserved()) {
    DrawScenery(v);
    DrawDrawList(v, list);
    BoundaryWalls(s, v.actors[0]);
  }
  if (stereo) {
    SelectBlendMode(kBlendAdd, 255);
    BlitImage(0, 0, s.stereoImages[v.pass], 0);
    SelectBlendMode(kBlendNone, 0);
  }
  return true;
}

// The bomb objects drawn over the composed world: player index 1's first
// four bullets of group 2 while the bomb banner runs, player index 3's first.
void DrawBombObjects(const GameState& s, const Actor& player) {
  const int count = s.playerIndex == 1 ? (s.bombBannerTimer != 0 ? 4 : 0) : (s.playerIndex == 3 ? 1 : 0);
  const int capacity = player.groupBullets[2] != nullptr ? player.groupCapacity[2] : 0;
  for (int i = 0; i < count && i < capacity; ++i) RenderModel(player.groupBullets[2][i].handle);
}

// Row of the phase names of the running slot: boss rows in the boss
// section, midboss rows otherwise.
const char* RunningPhaseName(GameState& state, const Actor* actors) {
  const int slot = actors[1].role;
  const int entry = state.section == kSectionBoss ? slot : kBossSlots + slot;
  if (slot < 0) return nullptr;
  if (state.section != kSectionBoss && slot >= kMidbossSlots) return nullptr;
  return AttackNameEntry(state, entry);
}

int Width(const char* text, std::size_t bound) {
  if (text == nullptr) return 0;
  return TextWidth(text, static_cast<int>(strnlen(text, bound)));
}

// Dialogue requests: 2 restarts the entry timer, 1 advances the line, 0
// draws (the window's opening step turns into open at timer 8). Every
// request then counts the timer up to 10.
void DialogueRequest(DialogueTable& table, int request) {
  if (request == 2) {
    table.timer = 0;
  } else if (request == 1) {
    if (table.line < kDialogueEntries - 1) table.line += 1;
    table.timer = 0;
  } else if (table.boxState == kBoxOpening && table.timer == 8) {
    table.boxState = kBoxOpen;
  }
  if (table.timer < 10) table.timer += 1;
}

}  // namespace

bool SkipHeld(const ConfigRecord& config, int padWord, int extraWord) {
  if (config.skipDevice == kDevicePad) return (padWord & config.skipKey) != 0;
  if (config.skipDevice == kDeviceMouse) return (extraWord & config.skipKey) != 0;
  return true;
}

void DriveDialogue(StageWork& work, GameState& state, const ConfigRecord& stageConfig) {
  if (!(state.section < 0 && state.attackCheckHold == 1)) return;
  DialogueTable& table = state.section == kSectionBoss ? state.bossDialogue : state.midbossDialogue;
  Vector3* clock = StageWorkRecord(work, 0);
  float unusedClock = 0.0f;
  float& last = clock != nullptr ? clock->y : unusedClock;
  const int f = state.sectionFrame;
  if (f == 0) {
    DialogueRequest(table, 2);
    last = 0.0f;
  }
  const float sinceAdvance = static_cast<float>(f) - last;
  if (state.dialogueKeyLatch == 0 && SkipHeld(stageConfig, state.padWord, state.extraWord) && sinceAdvance > 10.0f) {
    state.dialogueKeyLatch = 1;
  } else {
    const bool advance = (state.dialogueAutoAdvance == 1 && (state.dialogueKeyLatch == 1 || sinceAdvance >= 450.0f)) ||
                         (state.dialogueAutoAdvance == 0 && state.dialogueKeyLatch == 1);
    if (advance) {
      last = static_cast<float>(f);
      DialogueRequest(table, 1);
    }
    state.dialogueKeyLatch = 0;
  }
  DrawDialogue(state, table);
  DialogueRequest(table, 0);
}

void DriveTutorialPage(StageWork& work, GameState& state, const ConfigRecord& stageConfig) {
  if (state.stageIndex != kTutorialStage) return;
  Vector3* pageState = StageWorkRecord(work, 3);
  Vector3* pageNumber = StageWorkRecord(work, 4);
  if (pageState == nullptr || pageNumber == nullptr) return;
  float& p = pageState->z;
  if (!(p >= -2.0f)) return;
  const bool skip = SkipHeld(stageConfig, state.padWord, state.extraWord);
  if ((skip || state.dialogueAutoAdvance == 1) && state.dialogueAutoAdvance != -1) p = -2.0f;
  if (!skip && p == -2.0f) p = -1.0f;
  if (p == -1.0f) {
    pageNumber->x += 1.0f;
    state.dialogueAutoAdvance = 0;
    p = 0.0f;
  }
}

int FrameMilliseconds(const GameState& state, const ConfigRecord& liveConfig) {
  if (state.playMode < 0) return 34;
  switch (liveConfig.replaySpeed) {
    case 1:
      return 67;
    case 2:
    case 3:
      return 0;
    default:
      return 34;
  }
}

void PaceAndPresent(GameState& state, const ConfigRecord& liveConfig) {
  const int frame = FrameMilliseconds(state, liveConfig);
  const int elapsed = MillisecondsBetween(state.lastFrameTime, Milliseconds());
  if (elapsed < frame) WaitMilliseconds(frame - elapsed);
  state.lastFrameTime = Milliseconds();
  SetDepthWrite3D(1);
  PresentFrame();
}

bool StereoOn(const ConfigRecord& liveConfig) { return liveConfig.parallax > 0.05f; }

float EyeShift(const ConfigRecord& liveConfig, int pass) {
  if (!StereoOn(liveConfig)) return 0.0f;
  return pass == 0 ? 1.0f : -1.0f;
}

void SetUpPassCamera(const GameState& state, const ConfigRecord& liveConfig, const CameraRecord& camera,
                     const Actor* actors, float eyeShift, bool setClipPlanes) {
  const Vector3 p = camera.eye;
  const Vector3 t = camera.lookAt;
  const Vector3 u = state.cameraVector;
  const Vector3 d = Normalize3(t - p);
  const Vector3 r = Cross3(u, d);
  const float ox = camera.smoothOffsetX;
  const float oy = camera.smoothOffsetY;
  const float k = liveConfig.parallax;
  if (setClipPlanes) SetClipPlanes(2.0f, 20000.0f);
  SetViewCentre(400.0f - 120.0f * ox, 300.0f - 120.0f * oy);
  SetPerspective(liveConfig.fieldOfView * kPi / 180.0f);
  Vector3 eye = p + 30.0f * oy * u + 20.0f * ox * r;
  if (liveConfig.viewpoint == 1 && camera.cameraTarget >= 0 && camera.cameraTarget < kActorCount) {
    eye = actors[camera.cameraTarget].position;
  }
  eye = eye + eyeShift * k * r;
  AimCamera(eye, t, u);
  AimDefaultLight(t - p);
}

void FrameRenderer(StageWork& work, EffectSprite* sprites, GameState& state, DrawList& drawList,
                   const ConfigRecord& stageConfig, ConfigRecord& liveConfig, CameraRecord& camera, Actor* actors) {
  DrawFrame(work, sprites, state, drawList, stageConfig, liveConfig, camera, actors);
  PaceAndPresent(state, liveConfig);
}

void DrawFrame(StageWork& work, EffectSprite* sprites, GameState& state, DrawList& drawList,
               const ConfigRecord& stageConfig, ConfigRecord& liveConfig, CameraRecord& camera, Actor* actors) {
  if (state.spellBannerTimer == 40) {
    state.spellNameWidth = Width(RunningPhaseName(state, actors), kPhaseNameSize);
    state.spellBonusValid = 1;
  }
  if (state.bombBannerTimer == 40) state.bombNameWidth = Width(state.bombName, sizeof state.bombName);
  DefeatFlashesFollowAge(drawList, actors);
  const bool stereo = StereoOn(liveConfig);
  bool worldShown = true;
  for (int pass = 0; pass < (stereo ? 2 : 1) && worldShown; ++pass) {
    const RenderView view{state, work, sprites, stageConfig, liveConfig, camera, actors, pass};
    DrawPlayerLayer(view);
    worldShown = DrawWorldLayer(view, drawList, stereo);
    if (worldShown) PumpMessages();
  }
  if (worldShown) {
    const RenderView view{state, work, sprites, stageConfig, liveConfig, camera, actors, 0};
    SelectDrawTarget(kBackBuffer);
    SetUpPassCamera(state, liveConfig, camera, actors, 0.0f, false);
    BlitImage(0, 0, state.renderScreens[2], 0);
    if (stereo) {
      SelectBlendMode(kBlendMultiply, 255);
      BlitImage(0, 0, state.renderScreens[3], 0);
      SelectBlendMode(kBlendNone, 0);
    }
    DrawBombObjects(state, actors[0]);
    DrawSpellBanner(state, actors);
    DrawBombBanner(state, actors);
    DrawAimFrame(view);
  } else {
    // The world is hidden: the 2D overlays still go to the screen, over the
    // last composed picture the back buffer holds.
    SelectDrawTarget(kBackBuffer);
    SetUpPassCamera(state, liveConfig, camera, actors, 0.0f, false);
  }
  const bool captions = CaptionRuleOn(state, liveConfig);
  if (captions) DrawResultsAndPanel(state, actors);
  DrawReplayCaptions(state, liveConfig, camera);
  DriveDialogue(work, state, stageConfig);
  DriveTutorialPage(work, state, stageConfig);
  DrawTutorialPage(work, state);
  DrawReticle(state, actors, camera);
  StageTitleCard(state);
  BgmCaption(state);
  if (gBgmCaptionCounter < 150) gBgmCaptionCounter += 1;
  if (captions) DrawViewTexts(liveConfig);
  DrawMissFlash(actors);
}
