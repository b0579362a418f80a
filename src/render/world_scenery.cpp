/*
 * Draws one eye pass's stage scenery and, later in the frame, the aim frame. DrawScenery renders
 * the arena, then the stage's decor models under its fog, then the box edges and line figures with
 * fog off. It leaves fog set per option at end 800 (Phantasm) or 500, with depth writing on. Which
 * decor is drawn depends on the stage index, whether a spell card runs and the section.
 * DrawAimFrame turns the depth test off while drawing two yellow squares along the aim, then turns
 * it back on and turns depth writing off.
 */
#include "render/world_scenery.h"

#include <cmath>

#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "render/line_figures.h"

namespace {

// Fog ends for the far decor band and for the nearer decor models drawn after it.
constexpr float kFarFog = 1500.0f;
constexpr float kNearFog = 800.0f;

void FogColour(const std::int16_t (&rgb)[3]) { SetFogRgb(rgb[0], rgb[1], rgb[2]); }

// The stage's fog colour: the spell background while a card runs.
void StageFogColour(const GameState& s) { FogColour(SpellCardRuns(s) ? s.spellBackground : s.normalBackground); }

// Fog end, fog on per option, fog colour: the start of most rows.
void OpenFogBand(const RenderView& v, float end) {
  // The fog is switched on only per option, so in a replay with fog off the end and colour are set
  // but unused.
  SetFogEnd(end);
  FogPerOption(v.state, v.liveConfig);
  StageFogColour(v.state);
}

// A missing slot gives handle -1, which is then passed on to RenderModel.
KitHandle DecorHandle(GameState& s, int index) {
  const KitHandle* slot = DecorModelSlot(s, index);
  return slot != nullptr ? *slot : -1;
}

// The image in decor slot 3 turned about the screen centre by a x pi / 128.
void ClockImage(GameState& s, float a) {
  SelectBlendMode(kBlendAlpha, 60);
  // Drawn at 60/255 alpha and scale 4. The angle is a pi/128, so a=64 is a quarter turn and a=256
  // is a full turn.
  BlitImageRotated(400, 300, 4.0, a * kPi / 128.0f, DecorHandle(s, 3), 1, 0);
  SelectBlendMode(kBlendNone, 0);
}

// Gives 0 when record k is absent. Stage 5's spell card uses record 0's x as the clock angle.
float StageWorkX(StageWork& work, int k) {
  const Vector3* r = StageWorkRecord(work, k);
  return r != nullptr ? r->x : 0.0f;
}

// Stages 1 to 3, the tutorial and Phantasm draw the arena with fog off; Phantasm also draws decor
// 30 to 39. Stage 6 draws its arena in DrawStageDecor instead.
void DrawArena(const RenderView& v) {
  GameState& s = v.state;
  switch (s.stageIndex) {
    case kStage1:
    case kStage2:
    case kStage3:
    case kTutorialStage:
      EnableFog(0);
      RenderModel(s.arenaModel);
      break;
    case kPhantasmStage:
      EnableFog(0);
      RenderModel(s.arenaModel);
      DrawDecorModels(s, 30, 39);
      break;
    default:
      break;
  }
}

void DrawStageDecor(const RenderView& v) {
  GameState& s = v.state;
  const bool spell = SpellCardRuns(s);
  switch (s.stageIndex) {
    case kStage3:
    case kPhantasmStage:
      // Phantasm boss spell cards shorten the first fog end to 300 while PhantasmShortFog holds.
      // The near models always use 800.
      OpenFogBand(v, s.stageIndex == kPhantasmStage && PhantasmShortFog(s, v.actors) ? 300.0f : kFarFog);
      DrawDecorModels(s, 0, 2);
      if (s.stageIndex == kPhantasmStage) DrawDecorModels(s, 40, 40);
      SetFogEnd(kNearFog);
      DrawDecorModels(s, 5, 29);
      break;
    case kTutorialStage:
      OpenFogBand(v, kFarFog);
      DrawDecorModels(s, 0, 1);
      break;
    case kStage4:
      OpenFogBand(v, kFarFog);
      // During a stage 4 spell card only decor 27 to 29 is drawn, at the far fog. Otherwise 24 to
      // 26 are drawn far and 0 to 23 near.
      if (spell) {
        DrawDecorModels(s, 27, 29);
      } else {
        DrawDecorModels(s, 24, 26);
        SetFogEnd(kNearFog);
        DrawDecorModels(s, 0, 23);
      }
      break;
    case kStage2:
    case kStage5:
    case kExtraStage:
      OpenFogBand(v, kFarFog);
      if (s.stageIndex == kExtraStage && spell && s.section == kSectionMidboss) {
        DrawDecorModels(s, 27, 29);
      } else {
        DrawDecorModels(s, 0, 2);
      }
      if (spell && s.stageIndex == kStage5) {
        // Stage 5's spell cards show the rotating clock. The boss spell cards of stage 2 and the
        // extra stage lay decor 3 over the whole screen at alpha 170.
        ClockImage(s, StageWorkX(v.work, 0));
      } else if (spell && s.section == kSectionBoss) {
        SelectBlendMode(kBlendAlpha, 170);
        BlitImage(0, 0, DecorHandle(s, 3), 1);
        SelectBlendMode(kBlendNone, 0);
      }
      break;
    case kStage1:
      OpenFogBand(v, kFarFog);
      DrawDecorModels(s, 0, 2);
      SetFogEnd(kNearFog);
      DrawDecorModels(s, 3, 29);
      break;
    case kStage6:
      // The boss spell card drops the arena and draws decor 4 with fog off. The fog is set up
      // after that, so it only affects what is drawn later.
      if (spell && s.section == kSectionBoss) {
        EnableFog(0);
        DrawDecorModels(s, 4, 4);
        SetFogEnd(kFarFog);
        FogColour(s.spellBackground);
        FogPerOption(s, v.liveConfig);
      } else {
        EnableFog(0);
        RenderModel(s.arenaModel);
        SetFogEnd(kFarFog);
        FogPerOption(s, v.liveConfig);
        FogColour(s.normalBackground);
        DrawDecorModels(s, 0, 2);
        DrawDecorModels(s, 5, 5);
      }
      // The clock turns once every 256 section frames.
      if (spell && s.section == kSectionMidboss) ClockImage(s, static_cast<float>(s.sectionFrame));
      break;
    default:
      break;
  }
}

}  // namespace

void FogPerOption(const GameState& s, const ConfigRecord& live) { EnableFog(FogOptionOn(s, live) ? 1 : 0); }

void SetFogEnd(float end) { SetFogRange(0.0f, end); }

// False outside a running Phantasm boss spell card. It is also false when actor 1 is in role 12
// with its first parameter exactly 1.0.
bool PhantasmShortFog(const GameState& s, const Actor* actors) {
  if (s.stageIndex != kPhantasmStage || s.section != kSectionBoss || !SpellCardRuns(s)) return false;
  return !(actors[1].role == 12 && actors[1].params[0] == 1.0f);
}

void DrawDecorModels(GameState& s, int first, int last) {
  for (int i = first; i <= last; ++i) RenderModel(DecorHandle(s, i));
}

const Vector3* PlayBoxCorners(const GameState& s) {
  return s.stageIndex == kPhantasmStage ? kShared.PhantasmBoxCorners : kShared.BoxCorners;
}

// Fog is off for the box edges and line figures. It is then reset per option with end 800 or 500
// for the DrawList drawn next.
void DrawScenery(const RenderView& v) {
  DrawArena(v);
  DrawStageDecor(v);
  EnableFog(0);
  if (StageFrameShown(v.state, v.liveConfig)) DrawBoxEdges(PlayBoxCorners(v.state), 1.0f);
  DrawLineFigures(v);
  FogPerOption(v.state, v.liveConfig);
  SetFogEnd(v.state.stageIndex == kPhantasmStage ? 800.0f : 500.0f);
  SetDepthWrite3D(1);
}

void AimFrameSquare(Vector3 centre, Vector3 reference, Vector3 axis, float scale) {
  const Matrix4 quarter = RotationAboutAxis(axis, kPi / 2.0f);
  Vector3 c[4];
  c[0] = scale * TransformDirection(reference, RotationAboutAxis(axis, kPi / 4.0f));
  for (int i = 1; i < 4; ++i) c[i] = TransformDirection(c[i - 1], quarter);
  // (i + 1) % 4 joins corner 3 back to corner 0, closing the square.
  for (int i = 0; i < 4; ++i) DrawSegment3D(centre + c[i], centre + c[(i + 1) % 4], kShared.Yellow);
}

void DrawAimFrame(const RenderView& v) {
  SetDepthTest3D(0);
  const Actor& player = v.actors[0];
  if (StageFrameShown(v.state, v.liveConfig) && ActorModelShown(player)) {
    const Vector3 aim = v.state.aimDirection;
    // The reference is the player's up turned by the rotation that takes forward onto the aim, so
    // both squares keep the ship's roll about the aim. Their corners lie 5 times the reference's
    // length from centres 10 and 50 units along the aim.
    const Matrix4 m = RotationBetween(player.forward, aim);
    const Vector3 reference = TransformDirection(player.up, m);
    AimFrameSquare(player.position + 10.0f * aim, reference, aim, 5.0f);
    AimFrameSquare(player.position + 50.0f * aim, reference, aim, 5.0f);
  }
  SetDepthTest3D(1);
  SetDepthWrite3D(0);
}
